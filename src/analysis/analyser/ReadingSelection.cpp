#include "analysis/analyser/ReadingSelection.h"

#include <cassert>
#include <vector>

#include "analysis/analyser/CompoundSplitting.h"
#include "analysis/analyser/SharedWords.h"
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/text/CharacterUtilities.h"
#include "base/containers/Arrays.h"
#include "base/strings/CharTables.h"
#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/DerivedWordBodies.h"
#include "morphology/MorphologyText.h"

// --- The case-level tables ----------------------------------------------------------

namespace {

// The tables as they are designed: one row per pair of bit sums that
// differ only by the flag bit (or per single sum where the flag matters),
// giving the levels for a part of case class 1, 2 and 3, each as (level
// of the class 3 readings, class 2, class 1). German differs
// from the other languages only for a part without capitals whose readings
// include a capitalised one: a noun typed in lower case still finds it.
struct SCompressedCaseRow {
  uint8_t bits;
  uint8_t flagZeroBits;  // the row's second bit sum (the same when one)
  SCaseLevels partNoCapital;
  SCaseLevels partOtherCapitals;
  SCaseLevels partCapitalInitial;
  SCaseLevels germanPartNoCapital;
};

constexpr SCompressedCaseRow kCompressedCaseRows[] = {
    // bits  part class 1  part class 2  part class 3  German class 1
    {0, 4, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {8, 12, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    {16, 20, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
    {24, 28, {0, 0, 0}, {2, 1, 0}, {1, 0, 0}, {1, 2, 0}},
    {32, 36, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
    {40, 40, {0, 0, 1}, {2, 0, 1}, {1, 0, 2}, {0, 0, 1}},
    {44, 44, {0, 0, 1}, {2, 0, 1}, {1, 0, 0}, {0, 0, 1}},
    {48, 52, {0, 0, 1}, {0, 1, 2}, {0, 0, 1}, {0, 0, 1}},
    {56, 56, {0, 0, 1}, {3, 1, 2}, {1, 0, 2}, {0, 0, 1}},
    {60, 60, {0, 0, 1}, {3, 1, 2}, {1, 0, 0}, {0, 0, 1}},
};

constexpr uint32_t RowIndex(uint32_t bits, uint32_t partClass) { return bits - partClass + 3; }

constexpr CCaseLevelTable ExpandCaseLevels(bool german) {
  CCaseLevelTable table{};
  for (const SCompressedCaseRow& row : kCompressedCaseRows) {
    for (const uint8_t bits : {row.bits, row.flagZeroBits}) {
      table[RowIndex(bits, kCaseNoCapital)] = german ? row.germanPartNoCapital : row.partNoCapital;
      table[RowIndex(bits, kCaseOtherCapitals)] = row.partOtherCapitals;
      table[RowIndex(bits, kCaseCapitalInitial)] = row.partCapitalInitial;
    }
  }
  return table;
}

constexpr CCaseLevelTable kCaseLevelTable = ExpandCaseLevels(false);
constexpr CCaseLevelTable kGermanCaseLevelTable = ExpandCaseLevels(true);

}  // namespace

uint8_t SCaseLevels::ForClass(uint8_t caseClass) const {
  assert(caseClass >= kCaseNoCapital && caseClass <= kCaseCapitalInitial);
  if (caseClass == kCaseCapitalInitial) return capitalInitial;
  if (caseClass == kCaseOtherCapitals) return otherCapitals;
  return noCapital;
}

const CCaseLevelTable& GetCaseLevelTable() { return kCaseLevelTable; }
const CCaseLevelTable& GetGermanCaseLevelTable() { return kGermanCaseLevelTable; }

SCaseLevels LookUpCaseLevels(bool german, uint8_t bits, uint8_t partClass) {
  assert(bits % 4 == 0 && bits < 64);
  assert(partClass >= kCaseNoCapital && partClass <= kCaseCapitalInitial);
  const CCaseLevelTable& table = german ? kGermanCaseLevelTable : kCaseLevelTable;
  return table[RowIndex(bits, partClass)];
}

// --- Accent patterns ----------------------------------------------------------------

bool MatchesAccentPattern(const CRefString& reading, const CRefString& part) {
  const uint32_t length = part.GetLength();
  if (length == 0 || reading.GetLength() != length) return false;
  for (uint32_t i = 0; i < length; ++i) {
    if (part.GetAt(i) != ' ' && reading.GetAt(i) != part.GetAt(i)) return false;
  }
  return true;
}

bool MatchesAccentPatternButFirst(const CRefString& reading, const CRefString& part) {
  const uint32_t length = part.GetLength();
  if (length == 0 || reading.GetLength() != length) return false;
  if (part.GetAt(0) != ' ' || reading.GetAt(0) == ' ') return false;
  for (uint32_t i = 1; i < length; ++i) {
    if (reading.GetAt(i) != part.GetAt(i)) return false;
  }
  return true;
}

// --- The selection ------------------------------------------------------------------

namespace {

uint8_t CaseBit(uint8_t caseClass) {
  if (caseClass == kCaseNoCapital) return kCaseBitNoCapital;
  if (caseClass == kCaseOtherCapitals) return kCaseBitOtherCapitals;
  return kCaseBitCapitalInitial;
}

bool IsTargetNoun(const CEntryInfoHandle& reading) {
  // Asked of the adjectives of every capitalised German word: no set
  // copied, no name made each time.
  static const CNeverDestroyed<CRefString> kTargetCategory("TPofS");
  return IsText(reading.PeekFeatureSpecs().GetFirstValue(kTargetCategory.Get()).GetText(), "Noun");
}

// The bits the forms set in a reading's form bytes: one byte per form
// group, one bit per form number (1 to 8), as recognition masks them.
using CFormMasks = std::array<uint8_t, CFeatureVector::kFormBytes + 1>;

CFormMasks FormMasks(const CCodedTextArray& forms) {
  CFormMasks masks{};
  for (uint32_t f = 0; f < forms.GetCount(); ++f) {
    const CCodedText& form = forms.GetAt(f);
    if (form.formGroup < 1 || form.formGroup > CFeatureVector::kFormBytes) continue;
    if (form.formNumber < 1 || form.formNumber > 8) continue;
    uint8_t& mask = masks[form.formGroup];
    mask = static_cast<uint8_t>(mask | 1u << (form.formNumber - 1u));
  }
  return masks;
}

// Recognition made the reading's form bytes of all its forms (present and
// preterite for "camino" and "caminó"); a reading narrowed to some of them
// keeps only their bits, or the generator would still see the forms the
// accent ruled out ("caminó" read as "camino"). Groups none of its forms
// lie in are left as they are.
void NarrowFormFeatures(const CCodedTextArray& all, const CCodedTextArray& kept,
                        CFeatureVector& features) {
  const CFormMasks before = FormMasks(all);
  const CFormMasks after = FormMasks(kept);
  for (uint32_t g = 1; g < before.size(); ++g) {
    if (before[g] != 0 && after[g] != before[g]) features.AndMask(g, after[g]);
  }
}

// What the selection knows of one live reading of a group.
struct SCandidate {
  // The reading, read in place: the handle is left alone until the end.
  const CEntryInfoHandle* reading = nullptr;
  uint8_t index = 0;
  uint8_t caseClass = 0;
  CRefString pattern;
  // The pass that keeps it: by accents (0-2 the first, 3-5 the second)
  // and within that by case; kNoPass for none.
  uint8_t pass = 0;
};
constexpr uint8_t kNoPass = 255;

// The selection of one handle. Kept readings and renumbered groups are
// collected first and written back at the end, so a failure leaves no
// half-selected word behind.
class CCaseSelection {
 public:
  CCaseSelection(int32_t language, uint8_t flag, const CLangString& word, CWordHandle& handle)
      : language_(language),
        german_(language == kLanguageGerman),
        flag_(flag),
        word_(word),
        handle_(handle) {
    kept_.SetStatusSink(&status_);
    groups_.SetStatusSink(&status_);
    moreCandidates_.SetStatusSink(&status_);
  }
  CCaseSelection(const CCaseSelection&) = delete;
  CCaseSelection& operator=(const CCaseSelection&) = delete;

  bool Run();
  int32_t GetStatus() const { return status_; }

 private:
  bool SelectGroup(uint32_t g, SReadingGroup group);
  // Points the candidates at room for `count`; false when memory ran out.
  bool MakeRoomForCandidates(uint32_t count);
  // Candidates, bits and the exact/near accent flags of the group's part.
  uint8_t CollectCandidates(const SReadingGroup& group);
  SCaseLevels GroupLevels(uint32_t g, uint8_t bits) const;
  // The reading's text as its case and accents are judged: the text of
  // its first analysed form that is accented as the part (else of its
  // first form, else its own), with the linking 's' that a
  // German infinitive takes inside compounds.
  CRefString JudgedText(const CEntryInfoHandle& reading) const;
  // Whether the text carries its accents where the part does.
  bool FitsPartAccents(const CRefString& text) const;
  // Appends the reading to the kept ones, narrowed to the forms written
  // as the part, and its form features to theirs, when only some are.
  bool KeepReading(const SCandidate& candidate);
  // The case class and accent pattern of a text. The readings of a word
  // mostly share their few form texts, so the last answers are kept.
  void Classify(const CRefString& text, uint8_t& caseClass, CRefString& pattern) const;
  // The reading's case class after the German exceptions for a part with
  // a capital initial.
  uint8_t AdjustedClass(const SCandidate& candidate, const SCaseLevels& levels,
                        bool nounAdjectiveInGroup) const;
  bool GroupHasNounAdjective() const;
  uint8_t MatchLevel(const CRefString& pattern) const;
  bool Fail();
  bool WriteBack();
  // The number of readings kept so far.
  uint32_t KeptCount() const { return keptInPlace_ ? keptPrefix_ : kept_.GetCount(); }
  // Keeps the next reading in place when every earlier one was kept as it
  // stands; answers false when the list has to be collected instead.
  bool KeepInPlace(uint8_t index, bool narrowed);
  // Turns the readings kept in place into collected ones.
  bool CollectKeptPrefix();
  // Whether the kept readings and groups are the handle's own, unchanged.
  bool KeptAllInPlace() const;

  const int32_t language_;
  const bool german_;
  const uint8_t flag_;
  const CLangString& word_;
  CWordHandle& handle_;
  int32_t status_ = 0;

  bool hasGroups_ = false;
  uint8_t firstClass_ = 0;
  // Per group. A word holds a handful of the 255 readings it may, and its
  // candidates mostly fit the ones made with the selection; a group of
  // more takes an array sized to it.
  static constexpr uint32_t kInlineCandidates = 16;
  SCandidate inlineCandidates_[kInlineCandidates];
  CGrowableArray<SCandidate> moreCandidates_;
  SCandidate* candidates_ = inlineCandidates_;
  uint32_t candidateCount_ = 0;
  uint8_t partClass_ = 0;
  CRefString partPattern_;
  bool exact_ = false;
  bool near_ = false;
  // The result. Mostly every reading is kept as it is, in order: then only
  // their count is held and the handle is left untouched at the end, which
  // spares copying and re-appending the whole list.
  bool keptInPlace_ = true;
  uint32_t keptPrefix_ = 0;
  CEntryInfoHandleArray kept_;
  CIntPairArray groups_;
  // Classify's last answers, replaced in turn.
  struct SClassified {
    CRefString text;
    CRefString pattern;
    uint8_t caseClass = 0;
  };
  static constexpr uint32_t kClassifiedKept = 8;
  mutable SClassified classified_[kClassifiedKept];
  // FitsPartAccents' last text and answer, for the current part's pattern.
  // The text is held, so its body stays unchanged and no other string can
  // come to live at its address while it is kept.
  mutable CRefString fitsText_;
  mutable bool fitsAnswer_ = false;
  mutable uint32_t classifiedCount_ = 0;
  mutable uint32_t classifiedNext_ = 0;
};

bool CCaseSelection::Run() {
  const auto groupCount = static_cast<uint32_t>(handle_.GetPairCount());
  hasGroups_ = groupCount != 0;
  if (!hasGroups_) {
    SReadingGroup all;
    all.readingCount = handle_.GetReadingCount();
    if (!SelectGroup(0, all)) return Fail();
  }
  for (uint32_t g = 0; g < groupCount; ++g) {
    if (!SelectGroup(g, SReadingGroup::FromPair(handle_.GetPair(g)))) return Fail();
  }
  return WriteBack();
}

bool CCaseSelection::SelectGroup(uint32_t g, SReadingGroup group) {
  const CRefString part =
      hasGroups_ ? word_.GetText().Mid(group.start, group.length) : word_.GetText();
  Classify(part, partClass_, partPattern_);
  fitsText_ = CRefString();
  if (g == 0) {
    firstClass_ = partClass_;
  } else if (german_) {
    // The later parts of a German compound are written in lower case; the
    // first part's capital decides for all of them.
    partClass_ = firstClass_;
  }
  // Room for every reading of the group; a failure is in the status.
  if (!MakeRoomForCandidates(group.readingCount)) return false;
  const SCaseLevels levels = GroupLevels(g, CollectCandidates(group));
  // Asked only of a German part with a capital initial (see AdjustedClass).
  const bool nounAdjective =
      german_ && partClass_ == kCaseCapitalInitial && GroupHasNounAdjective();
  // The passes by accents (1, 2) and, within each, by case (1, 2, 3) as
  // one number each; the passes no candidate is kept in are skipped.
  uint32_t passesUsed = 0;
  for (uint32_t c = 0; c < candidateCount_; ++c) {
    SCandidate& candidate = candidates_[c];
    const uint8_t caseLevel = levels.ForClass(AdjustedClass(candidate, levels, nounAdjective));
    const uint8_t matchLevel = MatchLevel(candidate.pattern);
    candidate.pass = caseLevel != 0 && matchLevel != 0
                         ? static_cast<uint8_t>((matchLevel - 1) * 3 + caseLevel - 1)
                         : kNoPass;
    if (candidate.pass != kNoPass) passesUsed |= 1u << candidate.pass;
  }

  const uint32_t before = KeptCount();
  for (uint8_t pass = 0; passesUsed >> pass != 0; ++pass) {
    if ((passesUsed >> pass & 1u) == 0) continue;
    for (uint32_t c = 0; c < candidateCount_; ++c) {
      const SCandidate& candidate = candidates_[c];
      if (candidate.pass == pass && !KeepReading(candidate)) return false;
    }
  }
  if (KeptCount() == before) {
    // A German part that fits no reading is no part: the caller tries
    // another split.
    if (german_) return false;
    // Elsewhere the part stays, as a word the dictionaries do not describe.
    if (!CollectKeptPrefix() ||
        !kept_.Append(MakeEntryInfoHandle(part, kPosUnknown, 255, GetZeroFeatureVector(),
                                          CAttributeSet(), part, CRefString(), CRefString()))) {
      return false;
    }
  }
  const uint32_t added = KeptCount() - before;
  // Each group keeps some of its own readings or one new one; a word at its
  // reading ceiling cannot take the new ones.
  if (!FitsGroupByte(before + added)) {
    status_ = kStatusTooMany;
    return false;
  }
  group.firstReading = static_cast<uint8_t>(before);
  group.readingCount = static_cast<uint8_t>(added);
  group.firstReadingCopy = group.firstReading;
  const SIntPair pair = group.ToPair();
  return groups_.Append(pair.first, pair.second);
}

bool CCaseSelection::MakeRoomForCandidates(uint32_t count) {
  if (count <= kInlineCandidates) {
    candidates_ = inlineCandidates_;
    return true;
  }
  if (!moreCandidates_.ExtendTo(count)) return false;
  candidates_ = &moreCandidates_.ItemAt(0);
  return true;
}

uint8_t CCaseSelection::CollectCandidates(const SReadingGroup& group) {
  candidateCount_ = 0;
  exact_ = false;
  near_ = false;
  uint8_t bits = flag_ == 0 ? kCaseBitFlagZero : 0;
  const uint32_t count = handle_.GetReadingCount();
  const uint32_t end = group.firstReading + group.readingCount;
  for (uint32_t i = group.firstReading; i < end && i < count; ++i) {
    const auto index = static_cast<uint8_t>(i);
    const CEntryInfoHandle& reading = handle_.GetReading(index);
    if (reading.GetState() != 0) continue;
    // Every field is written here or by Classify: the pattern's string
    // is reused, not made anew.
    SCandidate& candidate = candidates_[candidateCount_++];
    candidate.reading = &reading;
    candidate.index = index;
    candidate.pass = kNoPass;
    Classify(JudgedText(reading), candidate.caseClass, candidate.pattern);
    bits = static_cast<uint8_t>(bits | CaseBit(candidate.caseClass));
    if (SameText(candidate.pattern, partPattern_)) {
      exact_ = true;
    } else if (MatchesAccentPattern(candidate.pattern, partPattern_)) {
      near_ = true;
    }
  }
  return bits;
}

SCaseLevels CCaseSelection::GroupLevels(uint32_t g, uint8_t bits) const {
  SCaseLevels levels = LookUpCaseLevels(german_, bits, partClass_);
  if (!german_ || !hasGroups_ || firstClass_ != kCaseCapitalInitial ||
      word_.GetText().ContainsChar('-', 0, 0)) {
    return levels;
  }
  // Inside a capitalised compound the leading parts may be lower-case
  // words (Armband: arm) after the capitalised readings; the head may not.
  if (g + 1 == static_cast<uint32_t>(handle_.GetPairCount())) {
    levels.noCapital = 0;
  } else if (levels.noCapital == 0) {
    levels.noCapital = static_cast<uint8_t>(levels.capitalInitial + 1);
  }
  return levels;
}

CRefString CCaseSelection::JudgedText(const CEntryInfoHandle& reading) const {
  // A reading recognised as an inflected form is judged as the dictionary
  // spells that form (banks for bank), not as its headword: the readings
  // of the dictionary carry their headword as their text. Recognition
  // works on the word folded to plain letters, so one reading may hold
  // forms that differ only in their accents (Spanish camino and caminó of
  // caminar); the form written as the part is the one judged.
  const CCodedTextArray& forms = reading.GetFormCodes();
  CRefString text = forms.GetAt(0).text;
  for (uint32_t f = 1; f < forms.GetCount() && !FitsPartAccents(text); ++f) {
    if (FitsPartAccents(forms.GetAt(f).text)) text = forms.GetAt(f).text;
  }
  if (text.IsEmpty()) text = reading.GetText();
  if (german_) {
    // Asked of every German reading: no set copied, no name made each time.
    static const CNeverDestroyed<CRefString> kInfinitiveWithS("GermanInfinitiveWithS");
    if (reading.PeekFeatureSpecs().Contains(kInfinitiveWithS.Get())) text.AppendChar('s');
  }
  return text;
}

bool CCaseSelection::FitsPartAccents(const CRefString& text) const {
  if (text.IsEmpty()) return false;
  // Asked of every form of every reading, whose forms mostly share one
  // spelling in one shared string: the same string answers as last time.
  if (text.GetText() == fitsText_.GetText() && text.GetLength() == fitsText_.GetLength()) {
    return fitsAnswer_;
  }
  fitsAnswer_ = HasAccentPattern(text, language_, partPattern_);
  fitsText_ = text;
  return fitsAnswer_;
}

bool CCaseSelection::KeepReading(const SCandidate& candidate) {
  const CEntryInfoHandle& reading = *candidate.reading;
  const uint8_t index = candidate.index;
  const CCodedTextArray& forms = reading.GetFormCodes();
  // A reading recognised as forms of which only some are written as the
  // part keeps only those: caminó is the preterite of caminar, never its
  // present camino. German is left alone, since its compound parts are
  // judged apart from the forms' own spelling.
  uint32_t fitting = 0;
  if (!german_) {
    for (uint32_t f = 0; f < forms.GetCount(); ++f) {
      if (FitsPartAccents(forms.GetAt(f).text)) ++fitting;
    }
  }
  const bool whole = fitting == 0 || fitting == forms.GetCount();
  if (KeepInPlace(index, !whole)) return true;
  if (!CollectKeptPrefix()) return false;
  if (whole) return kept_.Append(reading);
  CCodedTextArray narrowed;
  // Made once for the fitting forms; a failure fails the first append.
  static_cast<void>(narrowed.Reserve(fitting));
  for (uint32_t f = 0; f < forms.GetCount(); ++f) {
    if (FitsPartAccents(forms.GetAt(f).text) && !narrowed.Append(forms.GetAt(f))) {
      status_ = kStatusOutOfMemory;
      return false;
    }
  }
  CEntryInfoHandle copy = reading;
  if (copy.MakeUnique() == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  copy.CodedTextsRef() = narrowed;
  NarrowFormFeatures(forms, narrowed, copy.FeaturesRef());
  return kept_.Append(copy);
}

void CCaseSelection::Classify(const CRefString& text, uint8_t& caseClass,
                              CRefString& pattern) const {
  for (uint32_t i = 0; i < classifiedCount_; ++i) {
    const SClassified& known = classified_[i];
    if (!SameText(known.text, text)) continue;
    caseClass = known.caseClass;
    pattern = known.pattern;
    return;
  }
  bool hasAccent = false;
  ClassifyWordCaseAndAccents(CLangString(text, language_), caseClass, hasAccent, pattern);
  SClassified& slot = classified_[classifiedNext_];
  slot.text = text;
  slot.pattern = pattern;
  slot.caseClass = caseClass;
  classifiedNext_ = (classifiedNext_ + 1) % kClassifiedKept;
  if (classifiedCount_ < kClassifiedKept) ++classifiedCount_;
}

uint8_t CCaseSelection::AdjustedClass(const SCandidate& candidate, const SCaseLevels& levels,
                                      bool nounAdjectiveInGroup) const {
  if (!german_ || partClass_ != kCaseCapitalInitial || candidate.caseClass != kCaseNoCapital) {
    return candidate.caseClass;
  }
  const CEntryInfoHandle& reading = *candidate.reading;
  const uint8_t category = reading.GetCategory();
  // A capitalised infinitive is a noun (das Essen).
  if (category == kPosVerb && levels.noCapital == 0) return kCaseCapitalInitial;
  // An adjective used as a noun, when the dictionary knows that use.
  if (category == kPosAdjective && nounAdjectiveInGroup && !IsTargetNoun(reading)) {
    return kCaseCapitalInitial;
  }
  return candidate.caseClass;
}

bool CCaseSelection::GroupHasNounAdjective() const {
  for (uint32_t c = 0; c < candidateCount_; ++c) {
    const CEntryInfoHandle& reading = *candidates_[c].reading;
    if (reading.GetCategory() == kPosAdjective && IsTargetNoun(reading)) return true;
  }
  return false;
}

uint8_t CCaseSelection::MatchLevel(const CRefString& pattern) const {
  const bool capitalInitial = partClass_ == kCaseCapitalInitial;
  if (exact_) {
    if (SameText(pattern, partPattern_)) return 1;
    // Ecole for école, after a reading written exactly as typed.
    if (near_ && capitalInitial && MatchesAccentPatternButFirst(pattern, partPattern_)) return 2;
    return 0;
  }
  if (MatchesAccentPattern(pattern, partPattern_)) return 1;
  if (capitalInitial && MatchesAccentPatternButFirst(pattern, partPattern_)) return 1;
  return 0;
}

bool CCaseSelection::KeepInPlace(uint8_t index, bool narrowed) {
  if (!keptInPlace_ || narrowed || index != keptPrefix_) return false;
  ++keptPrefix_;
  return true;
}

bool CCaseSelection::CollectKeptPrefix() {
  if (!keptInPlace_) return true;
  keptInPlace_ = false;
  // The kept readings are mostly nearly all of them: the list grows once.
  // A failure shows in the status and fails the first append.
  static_cast<void>(kept_.Reserve(handle_.GetReadingCount()));
  for (uint32_t i = 0; i < keptPrefix_; ++i) {
    if (!kept_.Append(handle_.GetReading(static_cast<uint8_t>(i)))) return false;
  }
  return true;
}

bool CCaseSelection::KeptAllInPlace() const {
  // Writing back also drops a selected reading, so a word with one is
  // always rewritten.
  if (!keptInPlace_ || keptPrefix_ != handle_.GetReadingCount() || handle_.HasSelection()) {
    return false;
  }
  if (!hasGroups_) return true;
  if (groups_.GetCount() != static_cast<uint32_t>(handle_.GetPairCount())) return false;
  for (uint32_t g = 0; g < groups_.GetCount(); ++g) {
    const SIntPair& kept = groups_.GetAt(g);
    const SIntPair own = handle_.GetPair(g);
    if (kept.first != own.first || kept.second != own.second) return false;
  }
  return true;
}

bool CCaseSelection::Fail() {
  handle_.ClearReadings();
  return false;
}

bool CCaseSelection::WriteBack() {
  if (KeptAllInPlace()) return handle_.GetReadingCount() != 0;
  if (!CollectKeptPrefix()) return Fail();
  const CRefString analysisText = handle_.GetAnalysisText();
  const CRefString analysisText2 = handle_.GetAnalysisText2();
  handle_.ClearReadings();
  // The list grows once; a failed reservation fails the first append.
  const uint32_t keptCount = kept_.GetCount();
  static_cast<void>(
      handle_.ReserveReadings(static_cast<uint8_t>(keptCount < 255 ? keptCount : 255)));
  for (uint32_t i = 0; i < kept_.GetCount(); ++i) {
    if (!handle_.AppendReading(kept_.GetAt(i))) return Fail();
  }
  if (hasGroups_) {
    for (uint32_t g = 0; g < groups_.GetCount(); ++g) {
      const SIntPair& pair = groups_.GetAt(g);
      if (handle_.AppendPair(pair.first, pair.second)) return Fail();
    }
  }
  handle_.SetAnalysisText(analysisText);
  handle_.SetAnalysisText2(analysisText2);
  return handle_.GetReadingCount() != 0;
}

}  // namespace

bool SelectReadingsByCase(int32_t language, uint8_t flag, const CLangString& word,
                          CWordHandle& handle, int32_t& status) {
  CCaseSelection selection(language, flag, word, handle);
  const bool kept = selection.Run();
  status = selection.GetStatus();
  return kept;
}

bool CSourceWordAnalyser::SelectReadingsByCase(uint8_t flag, const CLangString& word,
                                               CWordHandle& handle) {
  int32_t status = 0;
  const bool kept = ::SelectReadingsByCase(GetLanguage(), flag, word, handle, status);
  if (status != 0 && GetStatus() == 0) SetStatus(status);
  TakeHandleStatus(handle);
  return kept;
}

// --- Headword readings the tables contradict ----------------------------------------------

namespace {

// Personal and other pronouns count as one class: the dictionaries name
// either for the same words.
uint8_t ClosedClassFamily(uint8_t category) {
  return category == kPosPronoun ? kPosPersonalPronoun : category;
}

bool IsClosedClass(uint8_t family) {
  switch (family) {
    case kPosPersonalPronoun:
    case kPosPreposition:
    case kPosConjunction:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosRelative:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosQuantifier:
      return true;
    default:
      return false;
  }
}

// Prepositions and articles: words no verb paradigm shares in running
// text ("di" is not read as the imperative of "dire", nor "para" as a form
// of "parar").
bool IsParticle(uint8_t family) { return family == kPosPreposition || family == kPosArticle; }

bool IsOpenClass(uint8_t family) {
  return family == kPosNoun || family == kPosVerb || family == kPosAdjective ||
         family == kPosAdverb;
}

constexpr uint32_t ClassBit(uint8_t family) { return uint32_t{1} << (family & 31u); }

// The Romance tables give each personal pronoun its possessive as form 5
// of group 1 ("mio" of "io", "leur" of "ils" beside its indirect object).
bool HasPossessivePronounForms(int32_t language) {
  return language == kLanguageSpanish || language == kLanguageFrench ||
         language == kLanguageItalian || language == kLanguagePortuguese;
}

bool IsOnlyPossessiveForm(const CCodedTextArray& forms) {
  if (forms.GetCount() == 0) return false;
  for (uint32_t f = 0; f < forms.GetCount(); ++f) {
    if (forms.GetAt(f).formGroup != 1 || forms.GetAt(f).formNumber != 5) return false;
  }
  return true;
}

// What the dropping asks of one reading, read once: the tests below ask
// each reading several times, and a word has a dozen readings or more.
// No member initialisers: a word's table of 256 is left unset, and each
// reading's entry is value-initialised (all false, 0) as it is first read.
struct SReadingFacts {
  bool live;         // state 0 and no phrase reading
  bool own;          // its entry is the word itself
  bool recognised;   // the tables recognised it as a form
  bool uninflected;  // mark 0 or 255: no inflection class
  bool auxiliary;    // a verb with the "Auxiliary" feature
  uint8_t category;  // phrases as part of speech 11
};

bool IsAuxiliaryVerb(const CEntryInfoHandle& reading, uint8_t category) {
  static const CNeverDestroyed<CRefString> kAuxiliary("Auxiliary");
  return category == kPosVerb && reading.PeekFeatureSpecs().Contains(kAuxiliary.Get());
}

}  // namespace

namespace {

// The held-back readings after all others, each part in its order: a
// reader of the word's first reading meets a live one.
void PutHeldBackReadingsLast(CWordHandle& handle) {
  const uint8_t count = handle.GetReadingCount();
  std::vector<CEntryInfoHandle> order;
  order.reserve(count);
  for (const bool held : {false, true}) {
    for (uint8_t i = 0; i < count; ++i) {
      const CEntryInfoHandle& reading = handle.GetReading(i);
      if ((reading.GetState() == kReadingHeldBack) == held) order.push_back(reading);
    }
  }
  for (uint8_t i = 0; i < count; ++i) {
    if (!handle.SetReading(i, order[i])) return;
  }
}

}  // namespace

void DropContradictedHeadwordReadings(int32_t language, const CRefString& word,
                                      CWordHandle& handle) {
  if (handle.GetPairCount() != 0 || handle.HasAnalysisText2()) return;
  const uint8_t count = handle.GetReadingCount();
  if (count < 2) return;
  // Only the readings' own entries are ever read; the first pass sets each.
  std::array<SReadingFacts, 256> facts;
  // Outside German every drop below needs a live closed-class or auxiliary
  // reading; most words have none and are settled by this first pass.
  bool anyClosed = false;
  for (uint8_t i = 0; i < count; ++i) {
    SReadingFacts& fact = facts[i];
    fact = SReadingFacts{};
    // Read from the reading itself, as the word's accessors would.
    const CEntryInfoHandle& reading = handle.GetReading(i);
    const bool phrase = IsPhraseReading(reading);
    fact.live = reading.GetState() == 0 && !phrase;
    fact.category = phrase ? kPosPhrase : reading.GetCategory();
    fact.auxiliary = IsAuxiliaryVerb(reading, fact.category);
    // The rule for German nouns in lower case asks it of nouns alone; the
    // drops beside a closed-class reading ask it of every reading below.
    fact.recognised = fact.category == kPosNoun && reading.GetFormCodes().GetCount() != 0;
    anyClosed = anyClosed ||
                (fact.live && (fact.auxiliary || IsClosedClass(ClosedClassFamily(fact.category))));
  }
  if (!anyClosed && language != kLanguageGerman) return;
  // Whether each reading's entry is the word itself, folded once; readings
  // of one entry follow each other and share the answer. Only the drops
  // beside a closed-class reading ask it, and whether a reading has an
  // inflection class; a German word without one faces only the rule for
  // nouns in lower case, which asks neither.
  const CRefString key = anyClosed ? FoldUpper(word, language) : CRefString();
  CRefString lastEntry;
  for (uint8_t i = 0; i < count && anyClosed; ++i) {
    SReadingFacts& fact = facts[i];
    const CEntryInfoHandle& reading = handle.GetReading(i);
    fact.recognised = reading.GetFormCodes().GetCount() != 0;
    const CRefString entry = reading.GetEntryText();
    fact.own = i != 0 && SameText(entry, lastEntry)
                   ? facts[i - 1].own
                   : SameText(FoldUpper(entry, language), key);
    lastEntry = entry;
    const uint8_t mark = reading.GetMark();
    fact.uninflected = mark == 0 || mark == 255;
  }
  bool dropped = false;
  bool heldBack = false;
  const auto drop = [&](uint8_t i) {
    handle.SetReadingState(i, kReadingExcluded);
    facts[i].live = false;
    dropped = true;
  };
  const auto holdBack = [&](uint8_t i) {
    handle.SetReadingState(i, kReadingHeldBack);
    facts[i].live = false;
    heldBack = true;
  };
  // The closed classes (auxiliaries among them) in which the tables make
  // the word a form of another lemma, and those in which it is a lemma of
  // its own: recognised as a form of itself, or a headword with an
  // inflection class.
  uint32_t formOfOther = 0;
  uint32_t ownLemma = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const SReadingFacts& fact = facts[i];
    if (!fact.live) continue;
    const uint8_t family = ClosedClassFamily(fact.category);
    if (!IsClosedClass(family) && !fact.auxiliary) continue;
    if (!fact.own) {
      if (fact.recognised) formOfOther |= ClassBit(family);
    } else if (fact.recognised || !fact.uninflected) {
      ownLemma |= ClassBit(family);
    }
  }
  // German writes every noun with a capital: a noun headword in lower case
  // ("kam", "gekommen", "bitte") is a form the dictionary named no class
  // for, and goes when the word has a reading of another kind.
  if (language == kLanguageGerman) {
    // The entry text only for the few readings that may be such a noun.
    const auto isLowerCaseNoun = [&](uint8_t i) {
      if (facts[i].category != kPosNoun || facts[i].recognised) return false;
      const auto first = static_cast<uint8_t>(handle.GetReadingEntryText(i).GetAt(0));
      return ToUpperChar(first) != first;
    };
    bool other = false;
    for (uint8_t i = 0; i < count && !other; ++i) other = facts[i].live && !isLowerCaseNoun(i);
    for (uint8_t i = 0; i < count && other; ++i) {
      if (facts[i].live && isLowerCaseNoun(i)) drop(i);
    }
  }
  // Without a live closed-class or auxiliary reading no drop below applies:
  // each needs one, or a headword of the word itself among them.
  if (!anyClosed) {
    if (dropped) RemoveOwnExcludedReadings(handle);
    return;
  }
  bool closedHeadword = false;  // a closed-class reading of the word itself stays
  bool particleHeadword = false;  // ... and it is a preposition or an article
  for (uint8_t i = 0; i < count; ++i) {
    const SReadingFacts& fact = facts[i];
    if (!fact.live || fact.recognised || !fact.own) continue;
    const uint8_t family = ClosedClassFamily(fact.category);
    const bool own = (ownLemma & ClassBit(family)) != 0;
    // A pronoun headword without an inflection class only garbles the
    // analysis as a form of another closed-class lemma, whichever of the
    // closed classes that lemma is in ("den" a pronoun of its own beside
    // the article "der", "questa" beside the demonstrative "questo").
    const uint32_t contradicting =
        family == kPosPersonalPronoun ? formOfOther & ~ClassBit(kPosVerb) : ClassBit(family);
    // An open-class lemma with a class of its own is contradicted only by
    // a form of an auxiliary or a pronoun ("is" of "be"): a German
    // infinitive often spells a determiner's form ("meinen" of "mein",
    // "einen" of "ein") and is a verb all the same.
    const uint32_t overrulesOpen = ClassBit(kPosVerb) | ClassBit(kPosPersonalPronoun);
    const bool contradicted =
        (IsOpenClass(family) && (fact.uninflected || (formOfOther & overrulesOpen) != 0)) ||
        ((formOfOther & contradicting) != 0 && fact.uninflected);
    if (!own && formOfOther != 0 && contradicted) {
      // A headword of an open class is a word of its own all the same
      // ("estado" the state beside the participle of "estar", "est" the
      // east): only a neighbour can tell it.
      if (IsOpenClass(family)) {
        holdBack(i);
      } else {
        drop(i);
      }
    } else if (IsClosedClass(family)) {
      closedHeadword = true;
      particleHeadword = particleHeadword || IsParticle(family);
    }
  }
  // A closed-class word, by its own headword or as a form of another
  // closed-class lemma, is no plural or feminine of some noun ("di" of
  // "do", "i" of "io", "nos" of "no"): the ending rules that make such
  // forms know nothing of the word. (A form of an auxiliary may well be
  // one: "estados".)
  // A preposition, an article or a possessive, by its own headword or as
  // a form of another ("una" of "un", "sua" of "seu"), is no form of a
  // verb other than an auxiliary either ("unir", "suar").
  const uint32_t particleForms =
      ClassBit(kPosArticle) | ClassBit(kPosPreposition) | ClassBit(kPosPossessiveAdjective);
  const bool particle = particleHeadword || (formOfOther & particleForms) != 0;
  if (closedHeadword || (formOfOther & ~ClassBit(kPosVerb)) != 0) {
    for (uint8_t i = 0; i < count; ++i) {
      const SReadingFacts& fact = facts[i];
      if (!fact.live || !fact.recognised || fact.own) continue;
      const bool verb = fact.category == kPosVerb && particle && !fact.auxiliary;
      // The verb form is one all the same ("como" of "comer"), held back
      // for a neighbour to choose. Beside a closed-class headword of the
      // word itself the noun form is an ending rule's accident ("di" of
      // "do"); beside a form of another closed-class lemma alone it may be
      // a noun's own ("dei" of "dio" beside the plural of "un") and is
      // held back too.
      if (verb || (fact.category == kPosNoun && !closedHeadword)) {
        holdBack(i);
      } else if (fact.category == kPosNoun) {
        drop(i);
      }
    }
  }
  // A possessive adjective of its own with an inflection class ("mio",
  // "seu") is that possessive, and no longer also the possessive form of
  // a personal pronoun ("io", "você"), which says the same in a way the
  // adjective's agreement cannot follow.
  if (HasPossessivePronounForms(language) && (ownLemma & ClassBit(kPosPossessiveAdjective)) != 0) {
    for (uint8_t i = 0; i < count; ++i) {
      const SReadingFacts& fact = facts[i];
      if (!fact.live || fact.own) continue;
      if (ClosedClassFamily(fact.category) != kPosPersonalPronoun) continue;
      if (!IsOnlyPossessiveForm(handle.GetReading(i).GetFormCodes())) continue;
      drop(i);
    }
  }
  if (dropped) RemoveOwnExcludedReadings(handle);
  if (heldBack) PutHeldBackReadingsLast(handle);
}

// --- Readings an accident of spelling gives ----------------------------------------------

namespace {

// Whether a Romance word ends as the language's infinitives do (-r, -re).
bool EndsAsInfinitive(const CRefString& key) {
  const uint32_t length = key.GetLength();
  if (length < 2) return false;
  const char last = key.GetAt(length - 1);
  return last == 'R' || (last == 'E' && key.GetAt(length - 2) == 'R');
}

// Whether the word (folded) is the lemma with an ending added: longer, and
// spelling the lemma less its last letter in front ("SABADOS" of "SABADO",
// "NUEVAS" of "NUEVO").
bool AddsAnEnding(const CRefString& key, const CRefString& lemma) {
  const uint32_t stem = lemma.GetLength() - 1;
  if (lemma.GetLength() == 0 || key.GetLength() <= lemma.GetLength()) return false;
  for (uint32_t k = 0; k < stem; ++k) {
    if (key.GetAt(k) != lemma.GetAt(k)) return false;
  }
  return true;
}

}  // namespace

void DropAccidentalFormReadings(const CRefString& word, CWordHandle& handle) {
  if (handle.GetPairCount() != 0 || handle.HasAnalysisText2()) return;
  const uint8_t count = handle.GetReadingCount();
  if (count < 2) return;
  const int32_t language = handle.GetLanguage();
  const CRefString key = FoldUpper(word, language);
  // Whether the word is a verb form of another verb, and whether it is an
  // adverb or a conjunction of its own.
  const bool verbForm = IsRomanceLanguage(language) && !EndsAsInfinitive(key);
  bool formOfOtherVerb = false;
  bool particle = false;
  std::array<uint8_t, 256> kind{};  // 1 own verb, 2 noun form beside a particle
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = handle.GetReading(i);
    if (reading.GetState() != 0 || IsPhraseReading(reading)) continue;
    const uint8_t category = reading.GetCategory();
    const bool recognised = reading.GetFormCodes().GetCount() != 0;
    const CRefString entry = FoldUpper(reading.GetEntryText(), language);
    const bool itself = SameText(entry, key);
    if (!recognised && itself) {
      if (category == kPosVerb && verbForm) kind[i] = 1;
      particle = particle || category == kPosAdverb || category == kPosConjunction;
      continue;
    }
    if (!recognised || itself) continue;
    formOfOtherVerb = formOfOtherVerb || (category == kPosVerb && verbForm);
    // Beside an adverb or a conjunction, a noun form that changes the
    // lemma's ending, or of a lemma short enough for any ending rule to
    // spell ("come" of "coma", "mais" of "mal"; not "sábados").
    if (category == kPosNoun && (!AddsAnEnding(key, entry) || entry.GetLength() <= 3)) kind[i] = 2;
  }
  bool dropped = false;
  for (uint8_t i = 0; i < count; ++i) {
    if ((kind[i] == 1 && formOfOtherVerb) || (kind[i] == 2 && particle)) {
      handle.SetReadingState(i, 1);
      dropped = true;
    }
  }
  if (dropped) RemoveOwnExcludedReadings(handle);
}

// --- The forms of the most frequent verbs first -------------------------------------------

namespace {

bool IsFrequentVerb(const CEntryInfoHandle& reading) {
  static const CNeverDestroyed<CRefString> kModal("Modal");
  if (reading.GetCategory() != kPosVerb) return false;
  const CFeatureSpecSet& specs = reading.PeekFeatureSpecs();
  return IsAuxiliaryVerb(reading, kPosVerb) || specs.Contains(kModal.Get());
}

bool IsLiveVerbForm(const CEntryInfoHandle& reading) {
  return reading.GetState() == 0 && !IsPhraseReading(reading) &&
         reading.GetCategory() == kPosVerb && reading.GetFormCodes().GetCount() != 0;
}

}  // namespace

bool PutFrequentVerbFormsFirst(CWordHandle& handle) {
  if (!IsRomanceLanguage(handle.GetLanguage())) return true;
  if (handle.GetPairCount() != 0 || handle.HasAnalysisText2()) return true;
  const uint8_t count = handle.GetReadingCount();
  // The lemmas of the frequent verbs' forms: their other readings (the
  // dictionary's "werden" beside the auxiliary's) are no other verb's.
  std::vector<CRefString> lemmas;
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = handle.GetReading(i);
    if (IsLiveVerbForm(reading) && IsFrequentVerb(reading)) lemmas.push_back(reading.GetEntryText());
  }
  if (lemmas.empty()) return true;
  const auto ofFrequentLemma = [&lemmas](const CEntryInfoHandle& reading) {
    const CRefString entry = reading.GetEntryText();
    for (const CRefString& lemma : lemmas) {
      if (SameText(entry, lemma)) return true;
    }
    return false;
  };
  // The first form of another verb.
  uint8_t first = count;
  for (uint8_t i = 0; i < count && first == count; ++i) {
    const CEntryInfoHandle& reading = handle.GetReading(i);
    if (IsLiveVerbForm(reading) && !IsFrequentVerb(reading) && !ofFrequentLemma(reading)) first = i;
  }
  std::vector<CEntryInfoHandle> frequent;
  std::vector<CEntryInfoHandle> others;
  for (uint8_t i = first; i < count; ++i) {
    const CEntryInfoHandle& reading = handle.GetReading(i);
    const bool moves = IsLiveVerbForm(reading) && IsFrequentVerb(reading);
    (moves ? frequent : others).push_back(reading);
  }
  if (frequent.empty()) return true;
  uint8_t at = first;
  for (const std::vector<CEntryInfoHandle>* part : {&frequent, &others}) {
    for (const CEntryInfoHandle& reading : *part) {
      if (!handle.SetReading(at++, reading)) return false;
    }
  }
  return true;
}
