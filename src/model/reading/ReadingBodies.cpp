#include "model/reading/ReadingBodies.h"

#include <cstring>

#include "base/strings/CharTables.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/EntryContainers.h"
#include "model/rules/RuleLanguageNumbers.h"

namespace {
// A character that is its own upper-case form: a capital, a character
// without case, or the end of an empty text.
bool IsOwnUpperCase(char c) {
  const uint8_t u = static_cast<uint8_t>(c);
  return ToUpperChar(u) == u;
}

// Byte for byte: case and accents count. Texts that share their data are
// equal without a look at it.
bool SameBodyOrText(const CRefString& a, const CRefString& b) {
  if (a.GetBody() == b.GetBody()) return true;
  const uint32_t length = a.GetLength();
  return length == b.GetLength() && std::memcmp(a.GetText(), b.GetText(), length) == 0;
}

// The same bits, the same status, and a body in both or in neither (a set
// without a body reads as zeros but reports no size).
bool SameBits(const CBitSet& a, const CBitSet& b) {
  return a.IsNull() == b.IsNull() && a.GetStatus() == b.GetStatus() && a.IsEqual(b);
}

// English verbs take their main forms from lemma and surface.
bool TakesVerbForms(int32_t language, uint8_t category) {
  return language == kLanguageEnglish && category == 3;
}

// The form bits a literal reading of each language starts with.
void OrLiteralFormBits(int32_t language, CFeatureVector& features, CFeatureVector& agreement,
                       CFeatureVector& person) {
  switch (language) {
    case kLanguageEnglish:
      features.OrMask(1, 3);
      agreement.OrMask(1, 3);
      break;
    case kLanguageGerman:
      for (uint32_t pos = 1; pos <= 8; ++pos) features.OrMask(pos, 15);
      for (uint32_t pos = 1; pos <= 4; ++pos) agreement.OrMask(pos, 15);
      break;
    case kLanguageSpanish:
    case kLanguageFrench:
    case kLanguageItalian:
    case kLanguagePortuguese:
      features.OrMask(1, 15);
      agreement.OrMask(1, 15);
      break;
    default:
      return;  // no grammar: no default forms, no person either
  }
  person.OrMask(1, 36);
}
}  // namespace

// ---------------------------------------------------------------------------
// CWordInfoBody

CInfoBody* CWordInfoBody::Clone() const { return NewBody<CWordInfoBody>(*this); }

CWordInfoBody::~CWordInfoBody() = default;

bool CWordInfoBody::SameReadingMembers(const CWordInfoBody& other) const {
  // Readings of one entry differ most often in string 2: it is asked
  // first; the feature specs, dearest to compare, last.
  return category_ == other.category_ && mark_ == other.mark_ && index_ == other.index_ &&
         featureSpecs_.GetStatus() == 0 && other.featureSpecs_.GetStatus() == 0 &&
         SameBodyOrText(string2_, other.string2_) && SameBodyOrText(text_, other.text_) &&
         SameBodyOrText(entryText_, other.entryText_) && SameBits(features_, other.features_) &&
         SameBits(attributes_, other.attributes_) &&
         featureSpecs_.IsIdenticalTo(other.featureSpecs_);
}

// ---------------------------------------------------------------------------
// CTransInfoBody

CInfoBody* CTransInfoBody::Clone() const { return NewBody<CTransInfoBody>(*this); }

CTransInfoBody::~CTransInfoBody() = default;

void CTransInfoBody::AssignFrom(const CRefString&, CInfoBody* other, uint8_t flag,
                                int32_t language) {
  if (other != nullptr) {
    AssignFromBody(*other, flag, language);
    return;
  }
  // A reading without a body gives what an empty reading holds; only then
  // is one made.
  CWordInfoBody emptyReading;
  AssignFromBody(emptyReading, flag, language);
}

void CTransInfoBody::AssignFromBody(CInfoBody& from, uint8_t flag, int32_t language) {
  if (flag != 0) {
    AssignWholeReading(from, language);
  } else {
    entryText_ = from.GetExtraText();
    text_ = entryText_;
    category_ = from.CategoryRef();
    language_ = language;
  }
  // Slot 0 keeps a capitalised text only where the dictionary form is
  // capitalised too (a sentence-initial capital is not the word's own).
  CRefString slotText = from.TextRef();
  if (IsOwnUpperCase(slotText.GetAt(0)) && !IsOwnUpperCase(entryText_.GetAt(0))) {
    slotText.MakeLower();
  }
  slotTable_.SetSlot(kSlotWord, CTaggedValue(slotText));
}

void CTransInfoBody::AssignWholeReading(CInfoBody& from, int32_t language) {
  text_ = from.TextRef();
  entryText_ = from.EntryTextRef();
  mark_ = from.MarkRef();
  category_ = from.CategoryRef();
  features_ = from.FeaturesRef();
  if (TakesVerbForms(language, category_)) {
    features_.SetEnglishVerbForms(entryText_, BeSurfaceOf(from, text_));
  }
  language_ = language;
  featureSpecs_ = from.FeatureSpecsRef();
  attributes_ = from.AttributesRef();
  string2_ = from.GetString2();
  index_ = from.GetIndex();
  agreement_ = features_;
  agreement_.MakeAgreementVector(language, category_, attributes_);
  person_ = features_;
  person_.MakePersonVector(language, category_, attributes_, agreement_);
}

const CRefString& CTransInfoBody::BeSurfaceOf(const CInfoBody& from, const CRefString& text) {
  // A form of be is told by the surface it was recognised as (is, were),
  // which the reading's first matched form holds; its text is be.
  const CCodedTextArray* forms = from.FindCodedTexts();
  const bool recognised = forms != nullptr && forms->GetCount() != 0;
  return recognised ? forms->GetAt(0).text : text;
}

// AssignWholeReading takes the members SameReadingMembers compares (and
// AssignFromBody derives slot 0 from text and entry text); the agreement
// and person vectors follow from them. English verbs also read a surface.
bool CTransInfoBody::TakesSameWholeReading(const CInfoBody& a, const CInfoBody& b,
                                           int32_t language) {
  if (&a == &b) return true;
  const CWordInfoBody* first = a.FindWordInfo();
  const CWordInfoBody* second = b.FindWordInfo();
  if (first == nullptr || second == nullptr || !first->SameReadingMembers(*second)) return false;
  return !TakesVerbForms(language, first->Category()) ||
         SameBodyOrText(BeSurfaceOf(a, first->Text()), BeSurfaceOf(b, second->Text()));
}

void CTransInfoBody::SetLiteral(const CRefString& text, uint8_t category, int32_t flag,
                                int32_t language) {
  text_ = text;
  entryText_ = text;
  mark_ = 255;
  category_ = category;
  if (category == 1) {
    constexpr uint32_t kProperBit = 20;
    if (flag != 0) attributes_.SetBit(kProperBit, true);
    const CRefString literal("Literal");
    if (featureSpecs_.Contains(literal)) {
      featureSpecs_.SetValues(CFeatureSpec(literal, CTaggedValueArray()));
    }
  }
  slotTable_.SetSlot(kSlotWord, CTaggedValue(text));
  language_ = language;
  OrLiteralFormBits(language, features_, agreement_, person_);
}

void CTransInfoBody::AddEntryTextTo(CStringList& list) const { list.Add(entryText_); }

CRefString CTransInfoBody::GetFormNames() const {
  return features_.GetFormNames(category_, language_);
}
