#include "morphology/LanguageInflectors.h"

#include <new>

#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/FormCounts.h"
#include "morphology/MorphologyText.h"

// --- MakeInflector ------------------------------------------------------------

CInflector* MakeInflector(CLanguageTableProvider* provider, CDictionaryTable* host,
                          int32_t language) {
  if (inflector_detail::TakeInjectedFailure()) return nullptr;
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

}  // namespace

CFrenchInflector::CFrenchInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
    : CInflector(provider, host, kLanguageFrench) {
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
  for (uint8_t r = 0; r < result.GetReadingCount(); ++r) {
    if (result.GetReadingCategory(r, false) != kPosVerb) continue;
    CEntryInfoHandle reading = result.GetReading(r);
    const CCodedTextArray& forms = reading.GetFormCodes();
    if (forms.GetCount() == 0) continue;
    const CCodedText first = forms.GetAt(0);
    if (first.formGroup != kParticipleGroup || first.formNumber < kFirstPastParticiple ||
        first.formNumber > kLastPastParticiple) {
      continue;
    }
    // The adjective's headword is the masculine singular participle, made
    // from the verb itself so that irregular participles come out right.
    CRefString headword = reading.GetEntryText();
    CRefString prefix;
    bool generated = false;
    GenerateForm(headword, reading, kParticipleGroup, kFirstPastParticiple, generated, prefix);
    if (!generated || headword.IsEmpty()) {
      headword = first.text;
      headword.DropRight(first.formNumber == kLastPastParticiple    ? 2
                         : first.formNumber == kFirstPastParticiple ? 0
                                                                    : 1);
    }
    if (reading.MakeUnique() == nullptr) continue;
    reading.EntryTextRef() = headword;
    reading.CategoryRef() = kPosAdjective;
    reading.MarkRef() = 1;
    reading.AttributesRef() = CAttributeSet();
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+FrenAdjFromPastPart+TPofS=Verb"));
    reading.TextRef() = first.text;
    reading.FeaturesRef() = GetDerivedAdjectiveVector(first.formNumber);
    CCodedTextArray adjectiveForms;
    adjectiveForms.Append(CCodedText{0, 1, static_cast<uint8_t>(first.formNumber - 1), first.text});
    reading.CodedTextsRef() = adjectiveForms;
    result.SetReading(r, reading);
    word.SetText(headword);
  }
  return true;
}
