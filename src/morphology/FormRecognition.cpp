// Form recognition: candidate headwords come from the dictionary's companion
// index or from the ending tables undone on the surface word; each is looked
// up in the host, and a reading is kept only when generating its forms
// reproduces the surface word.
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "morphology/CandidateList.h"
#include "morphology/EndingRules.h"
#include "morphology/FormCounts.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyText.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace {

// Whether a live reading of the word is a verb other than an auxiliary or
// a modal: the forms of those ("es", "debes", "sono") are the frequent
// reading of their spelling and keep their place.
bool HasOrdinaryVerbReading(const CWordHandle& word) {
  static const CNeverDestroyed<CRefString> kAuxiliary("Auxiliary");
  static const CNeverDestroyed<CRefString> kModal("Modal");
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    if (word.GetReadingState(r) != 0 || word.GetReadingCategory(r, false) != kPosVerb) continue;
    const CFeatureSpecSet& specs = word.GetReading(r).PeekFeatureSpecs();
    if (specs.Contains(kAuxiliary.Get()) || specs.Contains(kModal.Get())) return false;
    return true;
  }
  return false;
}

// The headwords a surface word was recognised as a form of, in the order
// the result takes them: those without a verb reading first. A word that is
// a gender or number form of one headword and a verb form of another
// ("llena": lleno, llenar; "ultimi": ultimo, ultimare) is most often the
// noun's or adjective's: a verb's many endings fall on other words' forms
// by accident far more often than gender and number endings do.
class CRecognisedHeadwords {
 public:
  // Adds a word without a verb reading to the result at once and keeps
  // the others for Finish.
  void Add(CResolvedWordHandle&& word, CWordHandle& result) {
    if (HasOrdinaryVerbReading(word)) {
      verbal_.push_back(std::move(word));
    } else {
      result.AddWordReadings(word);
    }
  }
  void Finish(CWordHandle& result) const {
    for (const CResolvedWordHandle& word : verbal_) result.AddWordReadings(word);
  }

 private:
  std::vector<CResolvedWordHandle> verbal_;
};

// Gives reading i of the word its own copy with this form list.
void SetReadingForms(CWordHandle& word, uint8_t index, const CCodedTextArray& forms) {
  CEntryInfoHandle reading = word.GetReading(index);
  if (reading.MakeUnique() == nullptr) return;
  reading.CodedTextsRef() = forms;
  word.SetReading(index, reading);
}

bool Contains(const CUIntArray& numbers, uint32_t number) {
  for (uint32_t i = 0; i < numbers.GetCount(); ++i) {
    if (numbers.GetAt(i) == number) return true;
  }
  return false;
}

}  // namespace

// The ending numbers of a recognition as a bit set, asked once for every
// cell of every candidate's paradigm; numbers past its room are looked
// for in the list.
class CInflector::CEndingNumberSet {
 public:
  explicit CEndingNumberSet(const CUIntArray& numbers) : numbers_(numbers) {
    for (uint32_t i = 0; i < numbers.GetCount(); ++i) {
      const uint32_t number = numbers.GetAt(i);
      if (number < kRoom) bits_[number / 64] |= uint64_t{1} << (number % 64);
    }
  }
  bool Contains(uint32_t number) const {
    if (number < kRoom) return (bits_[number / 64] >> (number % 64) & 1u) != 0;
    return ::Contains(numbers_, number);
  }

 private:
  static constexpr uint32_t kRoom = 4096;
  const CUIntArray& numbers_;
  uint64_t bits_[kRoom / 64] = {};
};

// --- Entry points ----------------------------------------------------------------

bool CInflector::RecogniseWord(CLangString& word, CWordHandle& result) {
  if (word.GetText().IsEmpty()) return false;
  bool ok = false;
  if (result.GetReadingCount() != 0) {
    // A reading narrowed to the forms spelled like the surface has all of
    // its features replaced, so its class's features (and, in German, the
    // headword forms of a verb, each generated to see) are made only for
    // the others. Neither step reads what the other writes.
    SReadingSet narrowed;
    NarrowHeadwordForms(word, result, narrowed);
    ok = true;
    for (uint32_t r = 0; r < result.GetReadingCount(); ++r) {
      const auto reading = static_cast<uint8_t>(r);
      if (!narrowed.Contains(reading)) ok = AssignClassFeatures(result, reading) && ok;
    }
  }
  if (host_ != nullptr && host_->HasSecondaryIndex()) {
    ok = RecogniseIndexedWord(word, result, ok);
  } else {
    ok = AnalyseInflectedWord(word, result, ok);
  }
  AddDerivedEntries(word, result, ok);
  return ok;
}

bool CInflector::RecogniseIndexedWord(const CLangString& word, CWordHandle& result, bool ok) {
  CCodedTextArray items;
  if (!host_->LookUpSecondaryIndex(word.GetText(), items)) return ok;
  // An English word with an apostrophe is tried against the first found
  // entry only, on all of its forms.
  const CRefString& surface = word.GetText();
  const bool apostrophe =
      language_ == kLanguageEnglish && surface.GetAt(surface.GetLength() - 1) == '\'';
  const CCodedTextArray noItems;
  CRecognisedHeadwords recognised;
  CRefString previous;
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    const CCodedText& item = items.GetAt(i);
    if (i != 0 && SameText(item.text, previous)) continue;
    previous = item.text;
    CAnalysisWordHandle found(host_->GetFirstLanguage(), host_->GetSecondLanguage());
    if (!host_->FindEntry(FoldUpper(item.text, host_->GetFirstLanguage()), found)) continue;
    if (binding_ != nullptr) binding_->GuessNounGenders(found);
    CResolvedWordHandle resolved;
    resolved.AssignFromWord(found);
    resolved.SetAnalysisText(surface);
    if (MatchIndexedForms(word, apostrophe ? noItems : items, resolved)) {
      ok = true;
      recognised.Add(std::move(resolved), result);
    }
    if (apostrophe) break;
  }
  recognised.Finish(result);
  return ok;
}

bool CInflector::RecogniseForm(const CLangString& surface, CWordHandle& word,
                               const CLangString& stem) {
  if (surface.GetText().IsEmpty()) return false;
  if (word.GetReadingCount() != 0 && SameText(surface.GetText(), stem.GetText())) {
    return AssignClassFeatures(word, -1);
  }
  const CUIntArray anyEnding;
  return MatchReadingForms(surface, anyEnding, word);
}

// --- The ending-table path ---------------------------------------------------------

bool CInflector::AnalyseInflectedWord(const CLangString& word, CWordHandle& result, bool& ok) {
  if (host_ == nullptr) return ok;
  CUIntArray endingNumbers;
  CCandidateList candidates;
  // Only the records the word's endings reach, in number order, as
  // recognition takes them.
  CRefString candidate;
  // A record whose key the word lacks a letter of proposes nothing. Only
  // for keys found as FindKeyIn finds them: an engine that reads keys its
  // own way recognises through its own AnalyseInflectedWord.
  const uint64_t letters = LetterMask(word.GetText());
  const SRecognitionStep* steps = Tables().recognitionSteps.begin();
  auto holdsLetters = [steps, letters](uint32_t m) {
    return (steps[m - 1].requiredLetters & ~letters) == 0;
  };
  auto propose = [&](uint32_t m) {
    if (!ProposeCandidate(m, word, candidate)) return;
    // A word that proposes anything proposes a few dozen records and
    // about ten candidates in many languages: room for them is made at
    // once, not as they come (a failure shows in the status).
    if (endingNumbers.GetCount() == 0) {
      (void)endingNumbers.Reserve(kExpectedProposedRecords);
      candidates.Reserve(kExpectedCandidates);
    }
    endingNumbers.Add(m);
    candidates.Add(candidate);
  };
  Tables().endingIndex.ForEachAdmittedRecord(word.GetText(), nullptr, holdsLetters, propose);
  return CheckCandidates(word, endingNumbers, candidates.Texts(), result, ok);
}

bool CInflector::CheckCandidates(const CLangString& word, const CUIntArray& endingNumbers,
                                 const CRefStringArray& candidates, CWordHandle& result,
                                 bool& ok) {
  if (host_ == nullptr) return ok;
  const int32_t first = host_->GetFirstLanguage();
  const int32_t second = host_->GetSecondLanguage();
  CAnalysisWordHandle found(first, second);
  if (found.IsNull() || endingNumbers.GetStatus() != 0 || candidates.GetStatus() != 0) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // The set of ending numbers is made at the first word found: most
  // candidates are in no dictionary.
  std::optional<CEndingNumberSet> endings;
  SAskedClasses asked;
  CRecognisedHeadwords recognised;
  for (uint32_t i = 0; i < candidates.GetCount(); ++i) {
    const CRefString& candidate = candidates.GetAt(i);
    // Most candidates are in no dictionary: a miss leaves the word empty,
    // and the next look-up takes it. A hit's word may share its body with
    // a dictionary's cache, and a failed one may keep its status: the
    // next look-up gets a word of its own.
    if (i != 0 && (found.GetReadingCount() != 0 || found.GetStatus() != 0 || found.IsNull())) {
      found = CAnalysisWordHandle(first, second);
    }
    if (!host_->FindEntry(candidate, found)) continue;
    if (!endings) endings.emplace(endingNumbers);
    // A word none of whose readings can match is dropped before it is
    // copied and its genders are guessed.
    if (!MayMatchAnyReading(found, endingNumbers, *endings, asked)) continue;
    CResolvedWordHandle resolved;
    resolved.AssignFromWord(found);
    resolved.SetAnalysisText(candidate);
    if (binding_ != nullptr) binding_->GuessNounGenders(resolved);
    // A candidate none of whose readings match is dropped whole.
    if (MatchReadingFormsOf(word, endingNumbers, *endings, resolved, false)) {
      ok = true;
      recognised.Add(std::move(resolved), result);
    }
  }
  recognised.Finish(result);
  return ok;
}

bool CInflector::ProposeCandidate(uint32_t number, const CLangString& word,
                                  CRefString& candidate) {
  const CEndingRecord& record = GetEnding(number);
  if (!MatchEndingEntry(static_cast<int32_t>(number), word, record)) return false;
  prefixSkip_ = 0;
  const SRecognitionStep& step = Tables().recognitionSteps.GetAt(number - 1);
  const CRefString& text = word.GetText();
  const CRefString& ending = record.recognitionText;
  const uint32_t length = text.GetLength();
  uint32_t place = 0;
  uint32_t removed = ending.GetLength();
  switch (step.place) {
    case EEndingPlace::kTwoPart: {
      CLangString base = word;
      if (!MatchAlternatives(base, CLangString(step.stem, language_), record)) return false;
      candidate = base.GetText();
      return true;
    }
    case EEndingPlace::kWholeWord:
      if (!SameText(text, ending)) return false;
      break;
    case EEndingPlace::kAtEnd:
      if (step.endsAnything) {
        place = length;
        removed = 0;
      } else if (EndsWithDoubling(text, ending)) {
        place = length - removed;
      } else {
        return false;
      }
      break;
    case EEndingPlace::kAnywhere: {
      if (ending.IsEmpty()) return false;
      const uint16_t found = FindKey(record, ending, text);
      if (found == kNoPosition) return false;
      place = found;
      break;
    }
  }
  if (step.givesNothing) return false;
  candidate = SplicedText(text, place, removed, step.insertsStem ? &step.stem : nullptr);
  return true;
}

bool CInflector::MatchEndingEntry(int32_t, const CLangString& word, const CEndingRecord& record) {
  if (record.lastCharacter == ' ') return false;
  if (record.recognitionText.GetAt(0) == '*') return true;
  if ((record.flags & kEndingTwoPart) != 0) {
    return FindEnding(record, word, true) != kNoPosition &&
           (EndsWithText(word.GetText(), record.secondPart) || IsText(record.secondPart, "*"));
  }
  return true;
}

uint16_t CInflector::FindEnding(const CEndingRecord& record, const CLangString& word,
                                bool firstPart) {
  return FindKey(record, firstPart ? record.firstPart : record.recognitionText, word.GetText());
}

int32_t CInflector::PlaceEnding(const CEndingRecord& record, const CRefString& text,
                                CRefString& stem, CRefString& ending) {
  const char last = stem.GetAt(stem.GetLength() - 1);
  if (last == '!') {
    if (!SameText(text, ending)) return -1;
    stem.DropRight(1);
    return 0;
  }
  if (last == '$') {
    // The '$' only anchors the stem at the end; it is never part of a word.
    stem.DropRight(1);
    if (IsText(ending, "*")) {
      ending.Empty();
      return static_cast<int32_t>(text.GetLength());
    }
    return EndsWithDoubling(text, ending)
               ? static_cast<int32_t>(text.GetLength() - ending.GetLength())
               : -1;
  }
  if (ending.IsEmpty()) return -1;
  const uint16_t found = FindKey(record, ending, text);
  return found != kNoPosition ? found : -1;
}

uint16_t CInflector::FindKeyIn(const CEndingRecord& record, const CRefString& key,
                               const CRefString& text) const {
  if (record.bracePosition != 0) {
    for (uint32_t i = 0; i < record.alternatives.GetCount(); ++i) {
      const int32_t at = FindText(text, key + record.alternatives.GetAt(i), 0);
      if (at >= 0 && at < kNoPosition) return static_cast<uint16_t>(at);
    }
    return kNoPosition;
  }
  // A key that does not occur proposes nothing (no candidate at the skip).
  const int32_t at = FindText(text, key, prefixSkip_);
  return at >= 0 && at < kNoPosition ? static_cast<uint16_t>(at) : kNoPosition;
}

bool CInflector::MatchAlternatives(CLangString& word, const CLangString& stemText,
                                   const CEndingRecord& record) {
  const CRefString& stem = stemText.GetText();
  uint16_t comma = 0;
  if (!stem.FindChar(',', comma, 0, 0)) return false;
  // Most records fail on their first part: that is looked for before any
  // text is made.
  const bool firstAnchored = comma > 0 && stem.GetAt(comma - 1u) == '$';
  uint16_t place = kNoPosition;
  if (!firstAnchored) {
    place = FindEnding(record, word, true);
    if (place == kNoPosition) return false;
  }
  CRefString stem1 = stem.Left(comma);
  const CRefString stem2 = stem.Mid(comma + 1u, 0xFFFF);
  CRefString ending1 = record.firstPart.IsEmpty() ? record.recognitionText : record.firstPart;
  CRefString text = word.GetText();
  bool ok = false;
  if (!firstAnchored) {
    ok = true;
    UndoFirstEndingPart(text, place, ending1, stem1);
    stem1 = stem2;
    ending1 = record.secondPart;
  }
  if (!ending1.IsEmpty() && !stem1.IsEmpty() && stem1.GetAt(stem1.GetLength() - 1) == '$') {
    stem1.DropRight(1);
    if (IsText(ending1, "*")) {
      text.Append(stem1);
    } else if (EndsWithText(text, ending1)) {
      text.DropRight(ending1.GetLength());
      text.Append(stem1);
    } else {
      ok = false;
    }
  }
  word.SetText(text);
  return ok;
}

void CInflector::UndoFirstEndingPart(CRefString& text, uint16_t place, const CRefString& ending,
                                     const CRefString& stem) {
  text = SplicedText(text, place, ending.GetLength(), &stem);
}

// --- Matching readings ---------------------------------------------------------------

namespace {

// The features MatchedFeatures makes of one form list for one category
// and class, once made: readings of that category and class with those
// forms get the same.
struct SMadeFeatures {
  bool made = false;
  bool ok = false;  // MatchedFeatures' answer
  CFeatureVector vector;
};

// The last reading that matched, whose form list (and features) equal
// readings copy.
struct SMatchedReading {
  bool valid = false;
  uint8_t category = 0;
  uint8_t inflectionClass = 0;
  CRefString entryText;
  CCodedTextArray forms;
  SMadeFeatures features;

  bool IsSameAs(uint8_t category2, uint8_t class2, const CRefString& entryText2) const {
    return valid && category == category2 && inflectionClass == class2 &&
           SameText(entryText, entryText2);
  }
};

}  // namespace

// Generation reads a cell only through where its row chain ends and the
// engine's CellVariant; a reading's paradigm has many cells that end alike
// (the unchanged forms, the endings an adjective repeats), so each such
// form is made once. Which cells end alike depends on the class only: the
// class's cells are sorted into shares once (SelectedClassShares), and a
// reading keeps one form per share.
class CInflector::CCellForms {
 public:
  // REQUIRES: the reading's class selected.
  CCellForms(const CInflector& engine, const CEntryInfoHandle& reading)
      : category_(reading.GetCategory()),
        classless_(reading.GetMark() == 0 || reading.GetMark() == 255),
        impersonal_(category_ == kPosVerb && reading.GetAttributes().HasAny(kImpersonalMask)),
        shares_(classless_ ? nullptr : engine.SelectedClassShares()) {}

  // Whether every cell's share is its class's (SelectedClassShares): not
  // for a reading without a class, an impersonal verb, or without shares.
  bool SharesAsClass() const { return shares_ != nullptr && !impersonal_; }
  // The cell's share; kOwnShare for a cell generated on its own (every
  // cell of a reading without a class, an impersonal verb's missing
  // persons, and every cell when the shares could not be made).
  uint8_t ShareOf(uint8_t group, uint8_t form) const {
    if (shares_ == nullptr || (impersonal_ && group != 1 && form != 3 && form != 6) ||
        group == 0 || group > kMaxFormGroup || form == 0 || form > kMaxFormNumber) {
      return kOwnShare;
    }
    return shares_[(group - 1u) * kMaxFormNumber + form - 1u];
  }

  // Where a cell's chain ends, as far as generation reads it.
  struct SCellKey {
    EEndingSearch outcome = EEndingSearch::kNoRow;
    uint16_t stems = 0;   // kFound: the stem number of the final row
    uint16_t ending = 0;  // kFound: the ending
    uint8_t variant = 0;

    bool operator==(const SCellKey& other) const {
      return outcome == other.outcome && stems == other.stems && ending == other.ending &&
             variant == other.variant;
    }
  };
  static SCellKey KeyOf(const CInflector& engine, const SEndingSearch& search, uint8_t variant) {
    SCellKey key;
    key.outcome = search.outcome;
    key.variant = variant;
    if (search.outcome == EEndingSearch::kFound) {
      key.stems = engine.GetRowValue(search.row, 0);
      key.ending = search.ending;
    }
    return key;
  }

  struct SCell {
    bool ok = false;
    CRefString word;
    CRefString prefix;
    // Whether the form is the surface word, once compared: the surface is
    // the same for every cell of the reading.
    int8_t matches = -1;
    // Once it matched: the text its form entry took, and with or without
    // the prefix.
    bool matchedWithPrefix = false;
    CRefString matchedText;
  };

  ~CCellForms() {
    for (uint32_t made = made_; made != 0; made &= made - 1) {
      cells_[std::countr_zero(made)].cell.~SCell();
    }
  }
  CCellForms(const CCellForms&) = delete;
  CCellForms& operator=(const CCellForms&) = delete;

  // The form kept for a share (below kShares), or null before it is made.
  SCell* Find(uint8_t share) { return (made_ >> share & 1u) != 0 ? &cells_[share].cell : nullptr; }
  SCell* Keep(uint8_t share, bool ok, const CRefString& word, const CRefString& prefix) {
    made_ |= uint32_t{1} << share;
    if (!ok) differs_ |= uint32_t{1} << share;
    return new (&cells_[share].cell) SCell{ok, word, prefix, -1, false, CRefString()};
  }
  // The share's form was compared with the surface and differs.
  void SetDiffers(uint8_t share) {
    cells_[share].cell.matches = 0;
    differs_ |= uint32_t{1} << share;
  }
  // Whether the share's form is known to give no form entry: there is
  // none, or it differs from the surface. Such a cell need not be asked.
  bool Differs(uint8_t share) const {
    return share < kShares && (differs_ >> share & 1u) != 0;
  }

  // At most this many shares per class; the cells of any further ones are
  // generated on their own.
  static constexpr uint32_t kShares = kKeptShares;
  static constexpr uint8_t kOwnShare = 0xFF;

 private:
  // The verb attribute whose readings have only the third-person forms.
  static constexpr uint32_t kImpersonalMask = 0x2;
  uint8_t category_;
  bool classless_;
  bool impersonal_;
  const uint8_t* shares_;
  uint32_t made_ = 0;     // bit i: share i's form is made
  uint32_t differs_ = 0;  // bit i: share i gives no form entry
  // Made only as cells are kept: most readings keep a few, and a reading
  // is cheap to recognise.
  union UCell {
    UCell() {}
    ~UCell() {}
    SCell cell;
  };
  UCell cells_[kShares];
};

const uint8_t* CInflector::SelectedClassShares() const {
  if (SelectedClassSearches() == nullptr || currentKept_ == nullptr) return nullptr;
  SKeptClass& kept = *currentKept_;
  if (kept.sharesKnown) return kept.shares;
  using CCellForms = CInflector::CCellForms;
  CCellForms::SCellKey keys[CCellForms::kShares];
  uint32_t count = 0;
  for (uint8_t& share : kept.shares) share = CCellForms::kOwnShare;
  const uint8_t category = selectedPartOfSpeech_;
  const uint8_t groups = GetFormGroupCount(category);
  for (uint8_t g = 1; g <= groups && g <= kMaxFormGroup; ++g) {
    const uint8_t formCount = GetFormCount(category, g);
    for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) {
      const uint8_t variant = CellVariant(category, g, f);
      if (variant == kOwnCell) continue;
      const CCellForms::SCellKey key = CCellForms::KeyOf(*this, SearchEnding(g, f), variant);
      uint32_t share = 0;
      while (share < count && !(keys[share] == key)) ++share;
      if (share == count) {
        if (count == CCellForms::kShares) continue;
        keys[count++] = key;
      }
      kept.shares[(g - 1u) * kMaxFormNumber + f - 1u] = static_cast<uint8_t>(share);
    }
  }
  kept.sharesKnown = true;
  return kept.shares;
}

const CInflector::SSpellTest* CInflector::SelectedClassSpellTests() const {
  const uint8_t* shares = SelectedClassShares();
  if (shares == nullptr || currentKept_ == nullptr) return nullptr;
  SKeptClass& kept = *currentKept_;
  if (kept.spellTestsKnown) return kept.spellTests;
  const uint8_t category = selectedPartOfSpeech_;
  const uint8_t groups = GetFormGroupCount(category);
  bool made[kKeptShares] = {};
  for (uint8_t g = 1; g <= groups && g <= kMaxFormGroup; ++g) {
    const uint8_t formCount = GetFormCount(category, g);
    for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) {
      const uint8_t share = shares[(g - 1u) * kMaxFormNumber + f - 1u];
      if (share >= kKeptShares || made[share]) continue;
      // The cells of a share end their chains alike: the first tells.
      kept.spellTests[share] = MakeSpellTest(SearchEnding(g, f));
      made[share] = true;
    }
  }
  kept.spellTestsKnown = true;
  return kept.spellTests;
}

const CInflector::SNarrowCells* CInflector::SelectedClassNarrowCells() const {
  const uint8_t* shares = SelectedClassShares();
  if (shares == nullptr || currentKept_ == nullptr) return nullptr;
  SKeptClass& kept = *currentKept_;
  SNarrowCells& narrow = kept.narrowCells;
  if (kept.narrowCellsKnown) return &narrow;
  narrow = SNarrowCells();
  const uint8_t category = selectedPartOfSpeech_;
  // Where each share stands in the list; kNone before its first cell.
  constexpr uint8_t kNone = 0xFF;
  uint8_t place[kKeptShares];
  for (uint8_t& p : place) p = kNone;
  ForEachFormedCell(category, kMaxFormGroup, [&](uint8_t g, uint8_t f) {
    const uint8_t share = shares[(g - 1u) * kMaxFormNumber + f - 1u];
    if (share >= kKeptShares) {
      narrow.own[narrow.ownCount++] = SCellOf{g, f};
      return;
    }
    if (place[share] == kNone) {
      place[share] = static_cast<uint8_t>(narrow.shareCount++);
      narrow.shares[place[share]] = share;
      narrow.made[place[share]] = SCellOf{g, f};
    }
    narrow.forms[place[share]].Add(g, f);
  });
  kept.narrowCellsKnown = true;
  return &narrow;
}

bool CInflector::RulesOut(const SSpellTest& test, const CRefString& entryText,
                          bool fromEntryText, const CRefString& folded) {
  using EKind = SSpellTest::EKind;
  // An empty surface is spelled by an empty form.
  if (folded.IsEmpty()) return false;
  switch (test.kind) {
    case EKind::kMake: return false;
    case EKind::kNoForm: return true;
    case EKind::kEndsWith: return !EndsWithText(folded, test.ending);
    case EKind::kEndsWithWhenFits:
      return fromEntryText && EndsWithText(entryText, test.pattern) &&
             !EndsWithText(folded, test.ending);
  }
  return false;
}

void CInflector::SelectedClassEndingCells(SEndingCellIndex& index) const {
  SKeptClass* kept = SelectedClassSearches() != nullptr ? currentKept_ : nullptr;
  SEndingCellList& list = kept != nullptr ? kept->endingCells : scratchEndingCells_;
  if (kept == nullptr || !kept->endingCellsKnown) {
    list.count = 0;
    list.endingCount = 0;
    list.placeholderCells = SCellBits();
    if (currentBase_ >= 0) {
      const uint8_t category = selectedPartOfSpeech_;
      ForEachFormedCell(category, kMaxFormGroup, [&](uint8_t g, uint8_t f) {
        const SEndingSearch search = SearchEnding(g, f);
        if (search.outcome != EEndingSearch::kFound) return;
        const int kind = PlaceholderKind(GetEnding(search.ending).recognitionText);
        const uint32_t c = list.count++;
        list.cells[c] = SEndingCell{g, f, static_cast<uint8_t>(kind), search.ending};
        if (kind != 0) {
          list.placeholderCells.Add(c);
          return;
        }
        uint32_t e = 0;
        while (e < list.endingCount && list.endings[e] != search.ending) ++e;
        if (e == list.endingCount) {
          list.endings[e] = search.ending;
          list.endingCells[e] = SCellBits();
          ++list.endingCount;
        }
        list.endingCells[e].Add(c);
      });
    }
    if (kept != nullptr) kept->endingCellsKnown = true;
  }
  index.cells = list.cells;
  index.count = list.count;
  index.endings = list.endings;
  index.endingCells = list.endingCells;
  index.endingCount = list.endingCount;
  index.placeholderCells = &list.placeholderCells;
}

bool CInflector::MatchGeneratedForm(const CLangString& surface, const CEntryInfoHandle& reading,
                                    uint8_t group, uint8_t form, bool withPrefix,
                                    CCodedTextArray& forms, CCellForms* cells) {
  const uint8_t share = cells != nullptr ? cells->ShareOf(group, form) : CCellForms::kOwnShare;
  CCellForms::SCell* cell = share != CCellForms::kOwnShare ? cells->Find(share) : nullptr;
  if (cell == nullptr) {
    CRefString generated = reading.GetEntryText();
    CRefString prefix;
    bool ok = false;
    GenerateForm(generated, reading, group, form, ok, prefix);
    if (share == CCellForms::kOwnShare) {
      return ok && AppendIfSurface(surface, group, form, withPrefix, generated, prefix, forms);
    }
    cell = cells->Keep(share, ok, generated, prefix);
  }
  // A cell already compared with the surface adds nothing when it
  // differed and the same text when it matched; the comparison does not
  // read the cell's group and form.
  if (!cell->ok || cell->matches == 0) return false;
  if (cell->matches == 1 && cell->matchedWithPrefix == withPrefix) {
    return forms.Append(CCodedText{0, group, form, cell->matchedText});
  }
  const uint32_t before = forms.GetCount();
  const bool added =
      AppendIfSurface(surface, group, form, withPrefix, cell->word, cell->prefix, forms);
  if (added && forms.GetCount() == before + 1) {
    cell->matches = 1;
    cell->matchedWithPrefix = withPrefix;
    cell->matchedText = forms.GetAt(before).text;
  } else if (!added && forms.GetStatus() == 0) {
    cells->SetDiffers(share);
  }
  return added;
}

bool CInflector::AppendIfSurface(const CLangString& surface, uint8_t group, uint8_t form,
                                 bool withPrefix, const CRefString& generated,
                                 const CRefString& prefix, CCodedTextArray& forms) {
  const CRefString& wanted = surface.GetText();
  if (const int kind = PlaceholderKind(generated)) {
    if (!PlaceholderMatches(kind, wanted)) return false;
    return forms.Append(CCodedText{0, group, form, wanted.GetLower()});
  }
  if (!FoldsUpperTo(prefix, generated, language_, wanted)) return false;
  return forms.Append(CCodedText{0, group, form, withPrefix ? prefix + generated : generated});
}

bool CInflector::MatchedFeatures(uint8_t category, uint8_t inflectionClass,
                                 const CCodedTextArray& forms, CFeatureVector& features) {
  SFormMasks masks;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    const CCodedText& form = forms.GetAt(i);
    masks.Add(form.formGroup, form.formNumber);
  }
  return MaskedFeatures(category, inflectionClass, masks, features);
}

bool CInflector::MaskedFeatures(uint8_t category, uint8_t inflectionClass,
                                const SFormMasks& masks, CFeatureVector& features) {
  if (!SelectClass(category, inflectionClass)) return false;
  features = currentVector_;
  const uint8_t groups = GetFormGroupCount(category);
  // The class's bytes are masked in a copy and written back at once, and
  // only when a mask takes something away: a vector left whole keeps
  // sharing the class's body.
  uint8_t bytes[CFeatureVector::kFormBytes + 1];
  const uint32_t count = features.GetByteCount();
  if (features.IsNull() || count > sizeof bytes) {
    for (uint8_t g = 1; g <= groups && g <= CFeatureVector::kFormBytes; ++g) {
      features.SetByte(g, static_cast<uint8_t>(features.GetByte(g) & masks.bytes[g]));
    }
    return true;
  }
  features.GetBytes(bytes, count);
  bool changed = false;
  for (uint32_t g = 1; g <= groups && g <= CFeatureVector::kFormBytes && g < count; ++g) {
    const auto kept = static_cast<uint8_t>(bytes[g] & masks.bytes[g]);
    changed = changed || kept != bytes[g];
    bytes[g] = kept;
  }
  if (changed) features.SetBytes(bytes, count);
  return true;
}

void CInflector::SetMatchedForms(CWordHandle& word, uint8_t r, const CCodedTextArray& forms) {
  SetReadingForms(word, r, forms);
  CFeatureVector features;
  if (MatchedFeatures(word.GetReadingCategory(r, false), word.GetReadingMark(r), forms, features)) {
    word.SetReadingFeatures(r, features);
  }
}

namespace {

// SetMatchedForms for reading r of that category and class, the features
// made only when `features` does not hold them yet.
void SetMatchedFormsOnce(CInflector& engine, CWordHandle& word, uint8_t r, uint8_t category,
                         uint8_t inflectionClass, const CCodedTextArray& forms,
                         SMadeFeatures& features) {
  if (!features.made) {
    features.ok = engine.MatchedFeatures(category, inflectionClass, forms, features.vector);
    features.made = true;
  }
  // The forms and the features go into one copy of the reading.
  CEntryInfoHandle reading = word.GetReading(r);
  if (reading.MakeUnique() == nullptr) {
    if (features.ok) word.SetReadingFeatures(r, features.vector);
    return;
  }
  reading.CodedTextsRef() = forms;
  if (features.ok) reading.FeaturesRef() = features.vector;
  word.SetReading(r, reading);
}

}  // namespace

namespace {

bool SameBits(const CAttributeSet& a, const CAttributeSet& b) {
  // Attribute sets hold four bytes: their masks are all of them.
  if (a.GetByteCount() == 4 && b.GetByteCount() == 4) return a.GetMask() == b.GetMask();
  const uint32_t bytes = a.GetByteCount() > b.GetByteCount() ? a.GetByteCount() : b.GetByteCount();
  for (uint32_t i = 0; i < bytes; ++i) {
    if (a.GetByte(i) != b.GetByte(i)) return false;
  }
  return true;
}

// Whether two specification lists are spelled alike item by item, so that
// they format alike (false says nothing).
bool SpelledAlike(const CFeatureSpecSet& a, const CFeatureSpecSet& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i) {
    const CFeatureSpec& x = a.GetAt(i);
    const CFeatureSpec& y = b.GetAt(i);
    const CTaggedValueArray& xValues = x.GetValues();
    const CTaggedValueArray& yValues = y.GetValues();
    if (!SameText(x.GetName(), y.GetName()) || xValues.GetCount() != yValues.GetCount()) {
      return false;
    }
    for (uint32_t k = 0; k < xValues.GetCount(); ++k) {
      if (!SameText(xValues.GetAt(k).GetText(), yValues.GetAt(k).GetText())) return false;
    }
  }
  return true;
}

// What generation reads of a reading: its entry text, category, class,
// attributes and feature specifications, read once. The handle keeps the
// body the specifications are read from.
struct SGenerationKey {
  CEntryInfoHandle reading;
  uint8_t category = 0;
  uint8_t inflectionClass = 0;
  CRefString entryText;
  CAttributeSet attributes;
  const CFeatureSpecSet* specs = nullptr;

  explicit SGenerationKey(const CEntryInfoHandle& from)
      : reading(from),
        category(from.GetCategory()),
        inflectionClass(from.GetMark()),
        entryText(from.GetEntryText()),
        attributes(from.GetAttributes()),
        specs(&reading.PeekFeatureSpecs()) {}
};

// Whether generation gives two readings the same forms. A dictionary
// entry with several translations repeats all it reads in each of its
// readings.
bool GeneratesAlike(const SGenerationKey& a, const SGenerationKey& b) {
  if (a.reading.GetBody() == b.reading.GetBody()) return true;
  if (a.inflectionClass != b.inflectionClass || a.category != b.category ||
      !SameText(a.entryText, b.entryText) || !SameBits(a.attributes, b.attributes)) {
    return false;
  }
  const CFeatureSpecSet& a2 = *a.specs;
  const CFeatureSpecSet& b2 = *b.specs;
  // Most readings have no specifications, and most others the same ones
  // written alike: neither needs them spelled out.
  if (a2.IsEmpty() || b2.IsEmpty()) return a2.IsEmpty() && b2.IsEmpty();
  if (SpelledAlike(a2, b2)) return true;
  const CRefString specsA = a2.Format();
  return SameText(specsA, b2.Format());
}

// What was found for a few readings of one word (their forms, or which
// cells spell the surface), so that a reading that generates alike takes
// it instead of generating it again, and the features made of it.
template <typename TFound>
class CGeneratedAlike {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  // Which kept reading generates like the reading of that key, or kNone.
  uint32_t Find(const SGenerationKey& key) const {
    for (uint32_t i = 0; i < count_; ++i) {
      if (GeneratesAlike(kept_[i].kept.key, key)) return i;
    }
    return kNone;
  }
  // Keeps what the reading gave while there is room; which, or kNone.
  uint32_t Keep(const SGenerationKey& key, const TFound& found) {
    if (count_ == kKept) return kNone;
    new (&kept_[count_].kept) SKept{key, found, SMadeFeatures()};
    return count_++;
  }
  const TFound& Forms(uint32_t i) const { return kept_[i].kept.found; }
  // The features of kept forms i.
  SMadeFeatures& Features(uint32_t i) { return kept_[i].kept.features; }

  CGeneratedAlike() = default;
  CGeneratedAlike(const CGeneratedAlike&) = delete;
  CGeneratedAlike& operator=(const CGeneratedAlike&) = delete;
  ~CGeneratedAlike() {
    for (uint32_t i = 0; i < count_; ++i) kept_[i].kept.~SKept();
  }

 private:
  static constexpr uint32_t kKept = 8;
  struct SKept {
    SGenerationKey key;
    TFound found;
    SMadeFeatures features;
  };
  uint32_t count_ = 0;
  // Made only as readings are kept: most words keep one or two.
  union USlot {
    USlot() {}
    ~USlot() {}
    SKept kept;
  };
  USlot kept_[kKept];
};

using CGeneratedForms = CGeneratedAlike<CCodedTextArray>;
using CSpelledCells = CGeneratedAlike<CInflector::SFormMasks>;

}  // namespace

void CInflector::NarrowHeadwordForms(const CLangString& surface, CWordHandle& word,
                                     SReadingSet& narrowed) {
  const CLangString folded(FoldUpper(surface.GetText(), language_), language_);
  CSpelledCells generated;
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    const CEntryInfoHandle& reading = word.GetReading(r);
    if (IsPhraseReading(reading)) continue;
    const uint8_t category = reading.GetCategory();
    const uint8_t inflectionClass = reading.GetMark();
    if (GetFormGroupCount(category) == 0 || inflectionClass == 0 || inflectionClass == 255) {
      continue;
    }
    if (!SelectClass(category, inflectionClass)) continue;
    const SGenerationKey key(reading);
    uint32_t kept = generated.Find(key);
    SFormMasks own;
    const SFormMasks* masks = kept != CSpelledCells::kNone ? &generated.Forms(kept) : nullptr;
    if (masks == nullptr) {
      CellsSpellingSurface(folded, key.reading, category, own);
      kept = generated.Keep(key, own);
      masks = &own;
    }
    if (!masks->any) continue;
    // Readings that generate alike are given the same features.
    SMadeFeatures ownFeatures;
    SMadeFeatures& features =
        kept != CSpelledCells::kNone ? generated.Features(kept) : ownFeatures;
    if (!features.made) {
      features.ok = MaskedFeatures(category, inflectionClass, *masks, features.vector);
      features.made = true;
    }
    if (features.ok) {
      word.SetReadingFeatures(r, features.vector);
      narrowed.Add(r);
    }
  }
}

void CInflector::CellsSpellingSurface(const CLangString& folded, const CEntryInfoHandle& reading,
                                      uint8_t category, SFormMasks& masks) {
  const CCellForms cells(*this, reading);
  // A placeholder is compared otherwise; an entry text that could begin
  // one makes every form.
  const CRefString entryText = reading.GetEntryText();
  uint16_t at = 0;
  const SSpellTest* tests =
      entryText.FindChar('@', at, 0, 0) ? nullptr : SelectedClassSpellTests();
  const bool fromEntryText = tests != nullptr && StartsFromEntryText(reading);
  const SNarrowCells* narrow = cells.SharesAsClass() ? SelectedClassNarrowCells() : nullptr;
  if (narrow != nullptr) {
    for (uint32_t i = 0; i < narrow->shareCount; ++i) {
      const SCellOf cell = narrow->made[i];
      if ((tests == nullptr ||
           !RulesOut(tests[narrow->shares[i]], entryText, fromEntryText, folded.GetText())) &&
          SpellsSurface(folded, reading, cell.group, cell.form)) {
        masks.AddAll(narrow->forms[i]);
      }
    }
    for (uint32_t i = 0; i < narrow->ownCount; ++i) {
      const SCellOf cell = narrow->own[i];
      if (SpellsSurface(folded, reading, cell.group, cell.form)) masks.Add(cell.group, cell.form);
    }
    return;
  }
  // By share: whether its form was made, and whether it spells the surface.
  uint32_t made = 0;
  uint32_t spells = 0;
  ForEachFormedCell(category, 0xFF, [&](uint8_t g, uint8_t f) {
    const uint8_t share = cells.ShareOf(g, f);
    const uint32_t bit = share < CCellForms::kShares ? uint32_t{1} << share : 0;
    bool same = false;
    if ((made & bit) != 0) {
      same = (spells & bit) != 0;
    } else {
      same = (bit == 0 || tests == nullptr ||
              !RulesOut(tests[share], entryText, fromEntryText, folded.GetText())) &&
             SpellsSurface(folded, reading, g, f);
      made |= bit;
      if (same) spells |= bit;
    }
    if (same) masks.Add(g, f);
  });
}

bool CInflector::SpellsSurface(const CLangString& folded, const CEntryInfoHandle& reading,
                               uint8_t group, uint8_t form) {
  CRefString generated = reading.GetEntryText();
  CRefString prefix;
  bool ok = false;
  GenerateForm(generated, reading, group, form, ok, prefix);
  if (!ok) return false;
  const CRefString& wanted = folded.GetText();
  if (const int kind = PlaceholderKind(generated)) return PlaceholderMatches(kind, wanted);
  return FoldsUpperTo(prefix, generated, language_, wanted);
}

bool CInflector::MatchReadingForms(const CLangString& surface, const CUIntArray& endingNumbers,
                                   CWordHandle& word, bool excludeWhenNoneMatch) {
  const CEndingNumberSet endings(endingNumbers);
  return MatchReadingFormsOf(surface, endingNumbers, endings, word, excludeWhenNoneMatch);
}

CInflector::SCellBits CInflector::AskedCells(const SEndingCellIndex& index,
                                             const CUIntArray& endingNumbers,
                                             const CEndingNumberSet& endings) {
  SCellBits wanted = *index.placeholderCells;
  for (uint32_t e = 0; e < index.endingCount; ++e) {
    if (endingNumbers.GetCount() == 0 || endings.Contains(index.endings[e])) {
      wanted.AddAll(index.endingCells[e]);
    }
  }
  return wanted;
}

bool CInflector::MayMatchAnyReading(const CWordHandle& word, const CUIntArray& endingNumbers,
                                    const CEndingNumberSet& endings, SAskedClasses& asked) {
  // The readings MatchReadingForms gives no form whatever they generate:
  // phrases, parts of speech without forms, class 255 and classes that
  // cannot be selected or have no cell it asks about.
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    const CEntryInfoHandle& reading = word.GetReading(r);
    const uint8_t category = reading.GetCategory();
    if (category == kPosPhrase || GetFormGroupCount(category) == 0) continue;
    const uint8_t inflectionClass = reading.GetMark();
    if (inflectionClass == 0) return true;
    if (inflectionClass == 255) continue;
    uint32_t k = 0;
    while (k < asked.count && (asked.kept[k].category != category ||
                               asked.kept[k].inflectionClass != inflectionClass)) {
      ++k;
    }
    bool asks = false;
    if (k < asked.count) {
      asks = asked.kept[k].asks;
    } else {
      if (SelectClass(category, inflectionClass)) {
        SEndingCellIndex index;
        SelectedClassEndingCells(index);
        const SCellBits wanted = AskedCells(index, endingNumbers, endings);
        for (const uint64_t bits : wanted.words) asks = asks || bits != 0;
      }
      if (asked.count < SAskedClasses::kKept) {
        asked.kept[asked.count++] = SAskedClasses::SAsked{category, inflectionClass, asks};
      }
    }
    if (asks) return true;
  }
  return false;
}

bool CInflector::MatchReadingFormsOf(const CLangString& surface, const CUIntArray& endingNumbers,
                                     const CEndingNumberSet& endings, CWordHandle& word,
                                     bool excludeWhenNoneMatch) {
  bool result = false;
  // Readings without a form are excluded at the end, when the word keeps
  // any reading or the caller keeps the word anyway.
  SReadingSet excluded;
  SMatchedReading matched;
  // A reading that generates like an earlier one matches the same forms.
  CGeneratedForms generated;
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    // Read before anything of this word is written (which may give it a
    // body of its own).
    const CEntryInfoHandle& current = word.GetReading(r);
    const uint8_t category = current.GetCategory();
    if (category == kPosPhrase) continue;
    const uint8_t groups = GetFormGroupCount(category);
    if (groups == 0) {
      excluded.Add(r);
      continue;
    }
    const uint8_t inflectionClass = current.GetMark();
    const CRefString entryText = current.GetEntryText();
    if (matched.IsSameAs(category, inflectionClass, entryText)) {
      SetMatchedFormsOnce(*this, word, r, category, inflectionClass, matched.forms,
                          matched.features);
      continue;
    }
    if (inflectionClass == 0 || inflectionClass == 255) {
      if (!IsPhraseReading(current)) excluded.Add(r);
      continue;
    }
    // A reading whose class cannot be selected has no forms to compare.
    if (!SelectClass(category, inflectionClass)) {
      excluded.Add(r);
      continue;
    }
    const SGenerationKey key(current);
    const uint32_t kept = generated.Find(key);
    if (kept != CGeneratedForms::kNone) {
      const CCodedTextArray* earlier = &generated.Forms(kept);
      if (earlier->GetCount() == 0) {
        excluded.Add(r);
        continue;
      }
      const CCodedTextArray forms = *earlier;
      SMadeFeatures& features = generated.Features(kept);
      SetMatchedFormsOnce(*this, word, r, category, inflectionClass, forms, features);
      result = true;
      matched = SMatchedReading{true, category, inflectionClass, entryText, forms, features};
      continue;
    }
    const CEntryInfoHandle& reading = key.reading;
    CCodedTextArray forms;
    CCellForms cells(*this, reading);
    // Generation selects the reading's own class again, so the selection
    // holds through the loop.
    SEndingCellIndex index;
    SelectedClassEndingCells(index);
    // The cells asked about, in their order.
    const SCellBits wanted = AskedCells(index, endingNumbers, endings);
    for (uint32_t w = 0; w < sizeof wanted.words / sizeof wanted.words[0]; ++w) {
      for (uint64_t bits = wanted.words[w]; bits != 0; bits &= bits - 1) {
        const auto c = w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
        const SEndingCell& cell = index.cells[c];
        if (cell.placeholder != 0) {
          if (PlaceholderMatches(cell.placeholder, surface.GetText())) {
            forms.Append(CCodedText{0, cell.group, cell.form, surface.GetText().GetLower()});
          }
          continue;
        }
        if (!cells.Differs(cells.ShareOf(cell.group, cell.form))) {
          MatchGeneratedForm(surface, reading, cell.group, cell.form, false, forms, &cells);
        }
      }
    }
    const uint32_t keptNow = generated.Keep(key, forms);
    if (forms.GetCount() == 0) {
      excluded.Add(r);
      continue;
    }
    SMadeFeatures own;
    SMadeFeatures& features = keptNow != CGeneratedForms::kNone ? generated.Features(keptNow) : own;
    SetMatchedFormsOnce(*this, word, r, category, inflectionClass, forms, features);
    result = true;
    matched = SMatchedReading{true, category, inflectionClass, entryText, forms, features};
  }
  if (result || excludeWhenNoneMatch) {
    for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
      if (excluded.Contains(r)) word.SetReadingState(r, 1);
    }
  }
  return result;
}

bool CInflector::MatchIndexedForms(const CLangString& surface, const CCodedTextArray& items,
                                   CWordHandle& word) {
  bool result = false;
  SMatchedReading matched;
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    if (word.IsPhraseReading(r)) continue;
    const uint8_t category = word.GetReadingCategory(r, false);
    const uint8_t groups = GetFormGroupCount(category);
    if (groups == 0) {
      word.SetReadingState(r, 1);
      continue;
    }
    const uint8_t inflectionClass = word.GetReadingMark(r);
    const CRefString entryText = word.GetReadingEntryText(r);
    if (matched.IsSameAs(category, inflectionClass, entryText)) {
      SetMatchedForms(word, r, matched.forms);
      continue;
    }
    if (inflectionClass == 0 || inflectionClass == 255 || !SelectClass(category, inflectionClass)) {
      word.SetReadingState(r, 1);
      continue;
    }
    const CEntryInfoHandle reading = word.GetReading(r);
    CCodedTextArray forms;
    if (items.GetCount() == 0) {
      for (uint8_t g = 1; g <= groups; ++g) {
        const uint8_t formCount = GetFormCount(category, g);
        for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) {
          MatchGeneratedForm(surface, reading, g, f, false, forms);
        }
      }
    } else {
      const CRefString key = FoldUpper(entryText, language_);
      for (uint32_t i = 0; i < items.GetCount(); ++i) {
        const CCodedText& item = items.GetAt(i);
        if (!SameText(FoldUpper(item.text, language_), key)) continue;
        MatchGeneratedForm(surface, reading, item.formGroup, item.formNumber, true, forms);
      }
    }
    if (forms.GetCount() == 0) {
      word.SetReadingState(r, 1);
      continue;
    }
    SetMatchedForms(word, r, forms);
    result = true;
    matched = SMatchedReading{true, category, inflectionClass, entryText, forms, SMadeFeatures()};
  }
  return result;
}

bool CInflector::IsFormOfEntry(const CLangString& surface, const CCodedTextArray& items,
                               CWordHandle& word, CRefStringArray& forms) {
  bool result = false;
  SMatchedReading matched;
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    const uint8_t category = word.GetReadingCategory(r, false);
    const uint8_t inflectionClass = word.GetReadingMark(r);
    const CRefString entryText = word.GetReadingEntryText(r);
    if (GetFormGroupCount(category) == 0) {
      word.SetReadingState(r, 1);
      continue;
    }
    if (matched.IsSameAs(category, inflectionClass, entryText)) continue;
    if (inflectionClass == 0 || inflectionClass == 255 || !SelectClass(category, inflectionClass)) {
      word.SetReadingState(r, 1);
      continue;
    }
    const CEntryInfoHandle reading = word.GetReading(r);
    const CRefString key = FoldUpper(entryText, language_);
    CCodedTextArray found;
    for (uint32_t i = 0; i < items.GetCount(); ++i) {
      const CCodedText& item = items.GetAt(i);
      if (!SameText(FoldUpper(item.text, language_), key)) continue;
      MatchGeneratedForm(surface, reading, item.formGroup, item.formNumber, true, found);
    }
    if (found.GetCount() == 0) {
      word.SetReadingState(r, 1);
      continue;
    }
    for (uint32_t i = 0; i < found.GetCount(); ++i) forms.Add(found.GetAt(i).text);
    result = true;
    matched = SMatchedReading{true, category, inflectionClass, entryText, found, SMadeFeatures()};
  }
  return result;
}

// --- Features ------------------------------------------------------------------------

bool CInflector::AssignClassFeatures(CWordHandle& word, int32_t reading) {
  const uint32_t count = word.GetReadingCount();
  const uint32_t first = reading < 0 ? 0 : static_cast<uint32_t>(reading);
  const uint32_t end = reading < 0 ? count : first + 1;
  for (uint32_t i = first; i < end && i < count; ++i) {
    const auto r = static_cast<uint8_t>(i);
    const uint8_t category = word.GetReadingCategory(r, true);
    const uint8_t inflectionClass = word.GetReadingMark(r);
    if (category == kPosPhrase || inflectionClass == 0 || inflectionClass == 255) continue;
    if (SelectClass(category, inflectionClass)) {
      word.SetReadingFeatures(r, currentVector_);
    } else {
      word.SetReadingState(r, 1);
    }
  }
  return true;
}

bool CInflector::MarkMatchingGroups(const CLangString& text, CWordHandle& word, uint8_t reading) {
  const uint8_t groups = GetFormGroupCount(word.GetReadingCategory(reading, true));
  if (groups == 0) {
    return word.GetReadingEntryText(reading).Compare(text.GetText(), 2) == kCompareEqual;
  }
  bool any = false;
  for (uint8_t g = 1; g <= groups; ++g) {
    int32_t mask = 0;
    if (MatchesForm(text, word, reading, g, mask)) {
      word.SetReadingFeatureByte(reading, g, static_cast<uint8_t>(mask));
      any = true;
    }
  }
  return any;
}

bool CInflector::MatchesForm(const CLangString& text, const CWordHandle& word, uint8_t reading,
                             uint8_t group, int32_t& formMask) {
  formMask = 0;
  const CRefString entryText = word.GetReadingEntryText(reading);
  const uint8_t inflectionClass = word.GetReadingMark(reading);
  if (inflectionClass == 0 || inflectionClass == 255) return SameText(text.GetText(), entryText);
  const CEntryInfoHandle readingHandle = word.GetReading(reading);
  const uint8_t category = word.GetReadingCategory(reading, true);
  const uint8_t formCount = GetFormCount(category, group);
  const CRefString& wanted = text.GetText();
  for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) {
    CRefString generated = entryText;
    CRefString prefix;
    bool ok = false;
    GenerateForm(generated, readingHandle, group, f, ok, prefix);
    if (!ok) continue;
    const int kind = PlaceholderKind(generated);
    const bool match = kind != 0 ? PlaceholderMatchesWritten(kind, wanted)
                                 : generated.Compare(wanted, 2) == kCompareEqual;
    if (match) formMask |= 1 << (f - 1);
  }
  return formMask != 0;
}
