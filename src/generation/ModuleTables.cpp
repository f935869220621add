/*
 * Looks up constant rows that the caller passes in, so no state is kept between calls and the
 * order of rows within a table is part of its meaning. A pronoun request is read from a node,
 * reduced to small row numbers and matched row by row until one fits. Feature rows work as a set
 * instead: a test succeeds on one matching row, while narrowing first merges the matching rows
 * into one mask and then cuts the word's readings down to it. Modal lookups return a field of the
 * first row with the code.
 */
#include "generation/ModuleTables.h"

#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"

namespace {

constexpr uint8_t kEveryByte = 255;

// For a row that covers every byte, one byte passing the mask test is enough; a vector of size 0
// gives false.
bool RowHolds(const CModuleFeatureRow& row, const CFeatureVector& vector) {
  if (row.byteIndex != kEveryByte) return vector.TestMask(row.byteIndex, row.mask);
  for (uint32_t i = 0; i < vector.GetSize(); ++i) {
    if (vector.TestMask(i, row.mask)) return true;
  }
  return false;
}

// Null marks a case without a column, so the caller must check it before building a text.
const char* ColumnOf(const CPronounForms& row, int32_t caseCode) {
  switch (caseCode) {
    case kValueCaseNominative: return row.subject;
    case kValueCaseAccusative: return row.directObject;
    case kValueCaseDative: return row.indirectObject;
    case kValueCaseReflexive: return row.reflexive;
    case kValueCaseObjOfPrep: return row.prepositional;
    default: return nullptr;
  }
}

}  // namespace

// --- Pronouns ------------------------------------------------------------------------

SPronounRequest SPronounRequest::FromNode(const CObjectRef& node) {
  const CObjectPath self;
  SPronounRequest request;
  request.person = node.GetSlotValueAt(self, kSlotPerson).GetNumber();
  request.number = node.GetSlotValueAt(self, kSlotNumber).GetNumber();
  request.gender = node.GetSlotValueAt(self, kSlotGender).GetNumber();
  request.addressFamiliar = node.GetSlotValueAt(self, kSlotAddressFamiliar).GetNumber();
  request.caseCode = node.GetSlotValueAt(self, kSlotCase).GetNumber();
  return request;
}

// Person codes other than first and second count as third, and plural adds 3: second person plural
// gives 2 + 3 = 5.
uint8_t PronounPersonNumber(const SPronounRequest& request) {
  uint8_t person = 3;
  if (request.person == kValueFirstPerson) person = 1;
  if (request.person == kValueSecondPerson) person = 2;
  return request.number == kValueNumPlural ? static_cast<uint8_t>(person + 3) : person;
}

CRefString FindPronounForm(std::span<const CPronounForms> rows, const SPronounRequest& request,
                           bool useAddressForm) {
  const uint8_t personNumber = PronounPersonNumber(request);
  const uint8_t gender = request.gender == kValueGenFeminine ? 2 : 1;
  const uint8_t addressForm = request.addressFamiliar == kValueTrue ? 2 : 1;
  for (const CPronounForms& row : rows) {
    if (row.personNumber != personNumber) continue;
    if (row.gender != 0 && row.gender != gender) continue;
    if (useAddressForm && row.addressForm != 3 && row.addressForm != addressForm) continue;
    // The first fitting row ends the search even when its column is empty or the case has none, so
    // a specific row must stand before a general one that also fits.
    const char* text = ColumnOf(row, request.caseCode);
    return text != nullptr ? CRefString(text) : CRefString();
  }
  return CRefString();
}

// --- Features --------------------------------------------------------------------------

bool HasFeatureRow(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech, uint8_t key) {
  for (const CModuleFeatureRow& row : rows) {
    if (row.partOfSpeech == partOfSpeech && row.key == key) return true;
  }
  return false;
}

bool VectorHasFeature(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech, uint8_t key,
                      const CFeatureVector& vector) {
  for (const CModuleFeatureRow& row : rows) {
    if (row.partOfSpeech == partOfSpeech && row.key == key && RowHolds(row, vector)) return true;
  }
  return false;
}

bool WordHasFeature(std::span<const CModuleFeatureRow> rows, const CWordHandle& word,
                    uint8_t partOfSpeech, uint8_t key) {
  // A selection decides alone: when it lacks the feature, the other readings are not tried.
  if (word.HasSelection()) {
    const CEntryInfoHandle selected = word.GetSelectedReading();
    return selected.GetCategory() == partOfSpeech &&
           VectorHasFeature(rows, partOfSpeech, key, selected.GetFeatures());
  }
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    if (word.GetReadingCategory(r, false) != partOfSpeech) continue;
    if (VectorHasFeature(rows, partOfSpeech, key, word.GetReadingFeatures(r))) return true;
  }
  return false;
}

CFeatureVector BuildFeatureMask(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech,
                                uint8_t key) {
  CFeatureVector mask;
  for (const CModuleFeatureRow& row : rows) {
    if (row.partOfSpeech != partOfSpeech || row.key != key) continue;
    if (row.byteIndex != kEveryByte) {
      // Merging with OR keeps the bits of earlier rows for the same byte: masks 1 and 4 give 5.
      mask.SetByte(row.byteIndex, static_cast<uint8_t>(mask.GetByte(row.byteIndex) | row.mask));
      continue;
    }
    for (uint32_t i = 0; i < CFeatureVector::kFormBytes; ++i) {
      mask.SetByte(i, static_cast<uint8_t>(mask.GetByte(i) | row.mask));
    }
  }
  return mask;
}

bool NarrowToFeature(std::span<const CModuleFeatureRow> rows, CWordHandle& word,
                     uint8_t partOfSpeech, uint8_t key) {
  // Without a row the mask would stay empty, and intersecting with it would wipe the features of
  // the readings.
  if (!HasFeatureRow(rows, partOfSpeech, key)) return false;
  const CFeatureVector mask = BuildFeatureMask(rows, partOfSpeech, key);
  const CEntryInfoHandle selected =
      word.HasSelection() ? word.GetSelectedReading() : CEntryInfoHandle();
  // A selection of another part of speech does not restrict the loop, so every reading of the
  // requested part of speech is narrowed.
  const bool selectionOnly = !selected.IsNull() && selected.GetCategory() == partOfSpeech;
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    if (word.GetReadingCategory(r, false) != partOfSpeech) continue;
    // The selection is the reading whose body it shares.
    if (selectionOnly && word.GetReading(r).GetBody() != selected.GetBody()) continue;
    CFeatureVector narrowed = word.GetReadingFeatures(r);
    narrowed.IntersectWith(mask);
    word.SetReadingFeatures(r, narrowed);
    if (selectionOnly) {
      word.SelectReading(r);
      break;
    }
  }
  // True is returned even when no reading was of the part of speech and nothing changed.
  return true;
}

// --- Modals ----------------------------------------------------------------------------------

CRefString GetModalLemma(std::span<const SModalRow> rows, int32_t code) {
  for (const SModalRow& row : rows) {
    if (row.code == code) return CRefString(row.lemma);
  }
  return CRefString();
}

uint8_t GetModalClass(std::span<const SModalRow> rows, int32_t code) {
  for (const SModalRow& row : rows) {
    if (row.code == code) return row.inflectionClass;
  }
  // A row may hold 255 itself, so this result alone does not tell a missing code from a verb kept
  // out of the inflector.
  return 255;
}
