#include "morphology/LanguageInflectors.h"

#include <new>

#include "base/strings/CharTables.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/FormCounts.h"
#include "morphology/MorphologyText.h"

// --- MakeInflector ------------------------------------------------------------

CInflector* MakeInflector(CLanguageTableProvider* provider, CDictionaryTable* host,
                          int32_t language) {
  if (ShouldFailAllocation(kInflectorAllocations)) return nullptr;
  switch (language) {
    case kLanguageEnglish: return new (std::nothrow) CEnglishInflector(provider, host, language);
    case kLanguageSpanish: return new (std::nothrow) CSpanishInflector(provider, host);
    case kLanguageGerman: return new (std::nothrow) CGermanInflector(provider, host);
    case kLanguageFrench: return new (std::nothrow) CFrenchInflector(provider, host);
    case kLanguageItalian: return new (std::nothrow) CItalianInflector(provider, host);
    case kLanguagePortuguese: return new (std::nothrow) CPortugueseInflector(provider, host);
    default: return new (std::nothrow) CEnglishInflector(provider, host, kLanguageNone);
  }
}

// --- Form counts ------------------------------------------------------------------

uint8_t CEnglishInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguageEnglish, partOfSpeech);
}
uint8_t CEnglishInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguageEnglish, partOfSpeech, group);
}
uint8_t CSpanishInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguageSpanish, partOfSpeech);
}
uint8_t CSpanishInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguageSpanish, partOfSpeech, group);
}
uint8_t CFrenchInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguageFrench, partOfSpeech);
}
uint8_t CFrenchInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguageFrench, partOfSpeech, group);
}
uint8_t CItalianInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguageItalian, partOfSpeech);
}
uint8_t CItalianInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguageItalian, partOfSpeech, group);
}
uint8_t CPortugueseInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguagePortuguese, partOfSpeech);
}
uint8_t CPortugueseInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguagePortuguese, partOfSpeech, group);
}

// --- Spanish ----------------------------------------------------------------------

void CSpanishInflector::AdjustStem(CLangString& form, CLangString& stemToken,
                                   CLangString& endingToken) {
  CRefString text = form.GetText();
  uint32_t vowels = 0;
  for (uint32_t i = text.GetLength(); i-- > 0;) {
    const char c = text.GetAt(i);
    if (c != 'a' && c != 'e' && c != 'i' && c != 'o' && c != 'u') continue;
    if (++vowels < 2) continue;
    // Each class of the accent string starts with its plain vowel, followed
    // by the accented one.
    const CRefString classes = GetLanguageAccentClasses(kLanguageSpanish);
    uint16_t at = 0;
    if (classes.FindChar(c, at, 0, 0) && at + 1u < classes.GetLength()) {
      text.SetAt(i, classes.GetAt(at + 1u));
    }
    break;
  }
  form.SetText(text);
  endingToken.SetText(endingToken.GetText().Mid(1, 0xFFFF));
  form = ApplyEndingPattern(form, stemToken, endingToken);
}

// --- Portuguese -----------------------------------------------------------------------

// Portuguese data marks no ending with the grave accent; such a token is
// left unapplied.
void CPortugueseInflector::AdjustStem(CLangString&, CLangString&, CLangString&) {}

// --- French -----------------------------------------------------------------------------

namespace {

constexpr uint8_t kParticipleGroup = 1;
constexpr uint8_t kFirstPastParticiple = 2;
constexpr uint8_t kLastPastParticiple = 5;

bool IsPastParticiple(const CCodedText& form) {
  return form.formGroup == kParticipleGroup && form.formNumber >= kFirstPastParticiple &&
         form.formNumber <= kLastPastParticiple;
}

// The matched forms that the surface word is. Recognition compares folded
// spellings, so "trouve" has matched the participle "trouvé" as well as
// the present. A surface in the folded spelling (plain capitals, as
// recognition receives it) cannot tell them apart and is every form; a
// surface that shows how it is written is the forms spelled like it, case
// aside, or every form when none is (a wrong or missing accent).
// The surface as FormsSpelledAs reads it, made once per word and only for
// a word with a verb reading to read.
class CWrittenSurface {
 public:
  explicit CWrittenSurface(const CRefString& surface) : surface_(surface) {}
  // In the folded spelling: every form.
  bool IsFolded() {
    Read();
    return folded_;
  }
  // Otherwise, upper-cased.
  const CRefString& Upper() {
    Read();
    return upper_;
  }

 private:
  void Read() {
    if (read_) return;
    read_ = true;
    folded_ = SameText(FoldUpper(surface_, kLanguageFrench), surface_);
    if (!folded_) upper_ = surface_.GetUpper();
  }
  CRefString surface_;
  bool read_ = false;
  bool folded_ = false;
  CRefString upper_;
};

// Whether the text upper-cased is the upper-cased surface.
bool IsSpelledAs(const CRefString& text, const CRefString& upper) {
  const uint32_t length = text.GetLength();
  if (length != upper.GetLength()) return false;
  const char* characters = text.GetText();
  const char* wanted = upper.GetText();
  for (uint32_t i = 0; i < length; ++i) {
    if (UpperCaseTable[static_cast<uint8_t>(characters[i])] != static_cast<uint8_t>(wanted[i])) {
      return false;
    }
  }
  return true;
}

CCodedTextArray FormsSpelledAs(const CCodedTextArray& forms, CWrittenSurface& surface) {
  if (surface.IsFolded()) return forms;
  const CRefString& upper = surface.Upper();
  CCodedTextArray spelled;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    if (IsSpelledAs(forms.GetAt(i).text, upper)) spelled.Append(forms.GetAt(i));
  }
  return spelled.GetCount() != 0 ? spelled : forms;
}

bool HasPastParticiple(const CCodedTextArray& forms) {
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    if (IsPastParticiple(forms.GetAt(i))) return true;
  }
  return false;
}

// The first past participle of the forms, or null. Good while `forms`
// lives unchanged.
const CCodedText* FirstParticiple(const CCodedTextArray& forms) {
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    if (IsPastParticiple(forms.GetAt(i))) return &forms.GetAt(i);
  }
  return nullptr;
}

}  // namespace

namespace {

constexpr char kFrenchAdjectiveSpecs[] = "+FrenAdjFromPastPart+TPofS=Verb";

}  // namespace

CFrenchInflector::CFrenchInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
    : CInflector(provider, host, kLanguageFrench),
      adjectiveSpecs_(CRefString(kFrenchAdjectiveSpecs)) {
  // Adjective forms 1 to 4 (masculine singular, feminine singular,
  // masculine plural, feminine plural) as bits of byte 1.
  for (uint8_t i = 0; i < 4; ++i) adjectiveVectors_[i].SetByte(1, static_cast<uint8_t>(1u << i));
}

const CFeatureVector& CFrenchInflector::GetDerivedAdjectiveVector(uint8_t participleForm) const {
  if (participleForm < kFirstPastParticiple || participleForm > kLastPastParticiple)
    return zeroVector_;
  return adjectiveVectors_[participleForm - kFirstPastParticiple];
}

bool CFrenchInflector::AddDerivedEntries(CLangString& word, CWordHandle& result, bool& ok) {
  if (!ok || result.HasCategory(kPosAdjective)) return true;
  // The caller's text changes to each headword made; the forms are
  // compared with the surface word as it came.
  CWrittenSurface surface(word.GetText());
  const uint8_t count = result.GetReadingCount();
  for (uint8_t r = 0; r < count; ++r) {
    if (result.GetReadingCategory(r, false) != kPosVerb) continue;
    const CCodedTextArray& matched = result.GetReading(r).GetFormCodes();
    if (matched.GetCount() == 0) continue;
    // A folded surface is every form: without a participle among them
    // there is nothing to change.
    if (surface.IsFolded() && !HasPastParticiple(matched)) continue;
    const CCodedTextArray spelled = FormsSpelledAs(matched, surface);
    // A surface written otherwise keeps only the forms spelled like it.
    if (spelled.GetCount() != matched.GetCount()) SetReadingForms(result, r, spelled);
    const CCodedText* participle = FirstParticiple(spelled);
    if (participle == nullptr) continue;
    CEntryInfoHandle adjective = result.GetReading(r);
    CRefString headword;
    if (!MakeDerivedAdjective(adjective, *participle, headword)) continue;
    // The verb reading stays beside the adjective with every form the
    // surface is, its participle among them: after an auxiliary the
    // participle is the verb's (il a pu, elle est venue), and only the
    // verb carries the infinitive and the class that the perfect of the
    // target is made from.
    result.AppendReading(adjective);
    word.SetText(headword);
  }
  return true;
}

void CFrenchInflector::SetReadingForms(CWordHandle& result, uint8_t index,
                                       const CCodedTextArray& forms) {
  CEntryInfoHandle reading = result.GetReading(index);
  if (reading.MakeUnique() == nullptr) return;
  reading.CodedTextsRef() = forms;
  result.SetReading(index, reading);
}

bool CFrenchInflector::MakeDerivedAdjective(CEntryInfoHandle& reading,
                                            const CCodedText& participle, CRefString& headword) {
  // The adjective's headword is the masculine singular participle, made
  // from the verb itself so that irregular participles come out right.
  headword = reading.GetEntryText();
  CRefString prefix;
  bool generated = false;
  GenerateForm(headword, reading, kParticipleGroup, kFirstPastParticiple, generated, prefix);
  if (!generated || headword.IsEmpty()) {
    headword = participle.text;
    headword.DropRight(participle.formNumber == kLastPastParticiple    ? 2
                       : participle.formNumber == kFirstPastParticiple ? 0
                                                                       : 1);
  }
  if (reading.MakeUnique() == nullptr) return false;
  reading.EntryTextRef() = headword;
  reading.CategoryRef() = kPosAdjective;
  reading.MarkRef() = 1;
  reading.AttributesRef() = CAttributeSet();
  if (adjectiveSpecs_.GetStatus() == 0) {
    reading.FeatureSpecsRef() = adjectiveSpecs_;
  } else {
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(kFrenchAdjectiveSpecs));
  }
  reading.TextRef() = participle.text;
  reading.FeaturesRef() = GetDerivedAdjectiveVector(participle.formNumber);
  CCodedTextArray adjectiveForms;
  adjectiveForms.Append(
      CCodedText{0, 1, static_cast<uint8_t>(participle.formNumber - 1), participle.text});
  reading.CodedTextsRef() = adjectiveForms;
  return true;
}
