// The reading operations as a pairing side answers them.
#include "model/reading/ReadingOp.h"

#include "base/strings/ExactText.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingBodies.h"

namespace {

// The forms whose absence from the main features takes them out of the
// agreement and person vectors, for the parts of speech that agree.
constexpr int32_t kAgreementForms[] = {
    kFormPlural,   kFormSingular,       kFormNominative,    kFormAccusative,  kFormDative,
    kFormGenitive, kFormMasculineMorph, kFormFeminineMorph, kFormNeuterMorph,
};

// The parts of speech whose agreement vector is kept in step with the main forms; for others
// ApplyOp clears only the form it was given.
bool AgreesInCaseNumberGender(uint8_t category) {
  return category == kPosNoun || category == kPosAdjective || category == kPosDemonstrative ||
         category == kPosArticle || category == kPosQuantifier;
}
// Verbs are added here only, so removing a verb form can clear further person forms but no further
// agreement forms.
bool AgreesInPerson(uint8_t category) {
  return category == kPosVerb || AgreesInCaseNumberGender(category);
}
}  // namespace

bool CTransInfoBody::TestOp(const CReadingOp& op) const {
  // An operation category of 0 makes this true for whatever the reading is, since CategoryFor then
  // hands back category_ itself.
  const bool sameCategory = category_ == op.CategoryFor(category_);
  switch (op.GetKind()) {
    case ReadingOpCategory:
      return sameCategory;
    case ReadingOpAttribute: {
      if (!sameCategory) return false;
      const int32_t n = op.GetNumber();
      // The attribute set is asked first; the row name is only formatted when the bit is not set.
      return attributes_.TestBit(static_cast<uint32_t>(n)) || AttributeRowNamesSpec(n);
    }
    case ReadingOpFeatureSpec:
      return sameCategory && featureSpecs_.Contains(op.GetOperand().GetText());
    case ReadingOpEntryText:
      return sameCategory && SameText(entryText_, op.GetOperand().GetText());
    case ReadingOpVectorForm:
      // Here the category byte chooses a vector and is not a part of speech: 1 asks agreement_,
      // any other value, 0 included, asks person_.
      return op.GetCategory() == 1 ? agreement_.HasAgreementForm(op.GetNumber(), language_)
                                   : person_.HasPersonForm(op.GetNumber(), language_);
    case ReadingOpSlotValue:
      // The slot is picked by the reading's own category; the operation's category is ignored.
      return slotTable_.GetSlot(category_).Equals(op.GetOperand());
    case ReadingOpForm:
      return sameCategory && features_.HasForm(category_, op.GetNumber(), language_);
    default:
      return false;
  }
}

bool CTransInfoBody::AttributeRowNamesSpec(int32_t bit) const {
  // Only bits of the 32-bit set have rows; a wider shift has no meaning.
  // Without specs there is nothing to find, and the names need not be made.
  if (bit < 0 || bit > 31 || featureSpecs_.IsEmpty()) return false;
  // The formatter takes a mask, so bit 5 is passed as 32.
  CRefString names = FormatAttributeNames(category_, 1u << bit);
  names.TrimLeft(' ');
  names.TrimRight(' ');
  // A lone "+" is refused, as nothing would be left to look up; "+Name" goes on as "Name".
  if (names.GetAt(0) != '+' || names.GetLength() < 2) return false;
  names.Delete(0, 1);
  return featureSpecs_.Contains(names);
}

bool CTransInfoBody::ApplyOp(const CReadingOp& op) {
  // Kind 148 applies whatever its category byte, and clears the form from all three vectors, not
  // just the one TestOp would ask.
  const bool applies = op.GetKind() == ReadingOpVectorForm ||
                       (op.GetKind() == ReadingOpForm && op.GetCategory() == category_);
  if (!applies) return false;
  const int32_t n = op.GetNumber();
  // Must come before the two ClearUnbacked calls, which read features_ to decide what still
  // stands.
  const bool emptied = features_.ClearForm(category_, n, language_);
  agreement_.ClearAgreementForm(n, language_);
  ClearUnbackedAgreementForms();
  person_.ClearPersonForm(n, language_);
  ClearUnbackedPersonForms();
  return emptied;
}

void CTransInfoBody::ClearUnbackedAgreementForms() {
  if (!AgreesInCaseNumberGender(category_)) return;
  for (int32_t form : kAgreementForms) {
    // Only takes forms away: a noun left without any plural main form loses plural agreement,
    // while a form still backed is left as it is.
    if (!features_.HasForm(category_, form, language_)) {
      agreement_.ClearAgreementForm(form, language_);
    }
  }
}

void CTransInfoBody::ClearUnbackedPersonForms() {
  if (!AgreesInPerson(category_)) return;
  // Counts through the codes, so the person forms must stay consecutive from first singular to
  // third plural.
  for (int32_t form = kFormFirstSingular; form <= kFormThirdPlural; ++form) {
    if (!features_.HasForm(category_, form, language_)) person_.ClearPersonForm(form, language_);
  }
}
