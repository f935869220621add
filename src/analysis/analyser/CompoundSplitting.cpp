// Compound splitting at the analyser's split position: German compounds
// (Haustür, Arbeitszimmer, 3fach) cut from left to right into headwords
// with linking letters between them, and hyphenated words of every language
// (porte-monnaie) cut at their hyphens. Each part becomes a reading group
// of the word; one compound reading in front of the parts' readings joins
// their translations and takes the head's part of speech.
#include "analysis/analyser/CompoundSplitting.h"

#include <iterator>

#include "analysis/analyser/WordAnalyser.h"
#include "analysis/text/CharacterUtilities.h"
#include "base/strings/CharTables.h"
#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordAnalysisUtilities.h"
#include "morphology/MorphologyText.h"

// --- The group record and the pure rules ------------------------------------------

SReadingGroup SReadingGroup::FromPair(const SIntPair& pair) {
  const auto low = static_cast<uint32_t>(pair.first);
  const auto high = static_cast<uint32_t>(pair.second);
  SReadingGroup group;
  group.start = static_cast<uint8_t>(low & 0xFF);
  group.length = static_cast<uint8_t>((low >> 8) & 0xFF);
  group.translationStart = static_cast<uint8_t>((low >> 16) & 0xFF);
  group.translationLength = static_cast<uint8_t>((low >> 24) & 0xFF);
  group.firstReading = static_cast<uint8_t>(high & 0xFF);
  group.readingCount = static_cast<uint8_t>((high >> 8) & 0xFF);
  group.firstReadingCopy = static_cast<uint8_t>((high >> 16) & 0xFF);
  group.reserved = static_cast<uint8_t>((high >> 24) & 0xFF);
  return group;
}

SIntPair SReadingGroup::ToPair() const {
  const uint32_t low = uint32_t{start} | (uint32_t{length} << 8) |
                       (uint32_t{translationStart} << 16) | (uint32_t{translationLength} << 24);
  const uint32_t high = uint32_t{firstReading} | (uint32_t{readingCount} << 8) |
                        (uint32_t{firstReadingCopy} << 16) | (uint32_t{reserved} << 24);
  return SIntPair{static_cast<int32_t>(low), static_cast<int32_t>(high)};
}

namespace {

// Exact, byte for byte.
bool BeginsWith(const CRefString& text, const CRefString& prefix) {
  return !prefix.IsEmpty() && text.GetLength() >= prefix.GetLength() &&
         SameText(text.Left(prefix.GetLength()), prefix);
}

CRefString PartBeforeHyphen(const CRefString& rest) {
  const int32_t hyphen = FindText(rest, "-", 0);
  return hyphen < 0 ? rest : rest.Left(static_cast<uint32_t>(hyphen));
}

}  // namespace

bool AcceptHyphenPart(const CLangString& word, const CRefString& rest, uint32_t& length,
                      CWordHandle& handle) {
  length = 0;
  if (!word.GetText().ContainsChar('-', 0, 0)) return false;
  const CRefString part = PartBeforeHyphen(rest);
  if (part.IsEmpty()) return false;
  handle.ResetToText(part);
  length = part.GetLength();
  return true;
}

bool IsSuspectCapitalPart(CRefString& part, const CRefString& rest, int32_t language) {
  uint8_t caseClass = 0;
  bool hasAccent = false;
  CRefString pattern;
  ClassifyWordCaseAndAccents(CLangString(part, language), caseClass, hasAccent, pattern);
  part = FoldUpper(part, language);
  return caseClass == kCaseOtherCapitals && !BeginsWith(rest, part + "-");
}

CRefString FindReadingStemPrefix(const CWordHandle& handle, const CRefString& text) {
  CRefString firstStem;
  for (uint8_t i = 0; i < handle.GetReadingCount(); ++i) {
    if (handle.GetReadingState(i) != 0 || handle.IsPhraseReading(i)) continue;
    const CEntryInfoHandle& reading = handle.GetReading(i);
    CRefString stem = reading.GetExtraText2();
    if (stem.IsEmpty()) stem = reading.GetFormCodes().GetAt(0).text;
    if (stem.IsEmpty()) stem = reading.GetEntryText();
    if (BeginsWith(text, stem)) return stem;
    if (firstStem.IsEmpty()) firstStem = stem;
  }
  return firstStem;
}

bool CanHoldGermanPart(const CRefString& foldedRest) {
  const uint32_t length = foldedRest.GetLength();
  if (length == 2 && foldedRest.GetAt(0) == 'E') return false;
  if (length > 4) return true;
  for (uint32_t i = 0; i < length; ++i) {
    if (IsPlainVowel(foldedRest.GetAt(i))) return true;
  }
  return false;
}

CRefString LeadingDigits(const CRefString& text) {
  uint32_t count = 0;
  while (count < text.GetLength() && text.GetAt(count) >= '0' && text.GetAt(count) <= '9') {
    ++count;
  }
  return text.Left(count);
}

// --- The split ----------------------------------------------------------------------

namespace {

// German syllables that begin words the dictionaries may list only as
// prefixes (um-, un-) or not at all: searched on their own when the
// headword found at the start of a rest does not fit it.
constexpr const char* kGermanPrefixSyllables[] = {"um", "un", "ig", "ar"};
constexpr const char* kGermanPrefixSyllablesUpper[] = {"UM", "UN", "IG", "AR"};

bool IsLinkingLetter(char c, bool upperToo) {
  if (c == 'e' || c == 's' || c == 'n') return true;
  return upperToo && (c == 'E' || c == 'S' || c == 'N');
}

// The readings MergeReadings may append: those not excluded.
uint32_t LiveReadings(const CWordHandle& word) {
  uint32_t count = 0;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) count += word.GetReadingState(i) == 0;
  return count;
}

CResolvedWordHandle NewPartWord(int32_t language, int32_t otherLanguage) {
  CResolvedWordHandle word;
  word.AssignFromWord(CAnalysisWordHandle(language, otherLanguage));
  return word;
}

}  // namespace

// The part handles are resolved words of the analyser's two languages. The
// word handle H is changed only by the split; on every false answer it is
// left without readings, groups or texts, so no caller ever sees a word cut
// half-way.
class CSourceWordAnalyser::CCompoundSplitter {
 public:
  CCompoundSplitter(CSourceWordAnalyser& analyser, const CLangString& word,
                    const SSplitWord& prepared, CWordHandle& handle)
      : analyser_(analyser),
        language_(analyser.GetLanguage()),
        german_(IsGerman(analyser.GetLanguage())),
        word_(word),
        splittable_(prepared.splittable),
        handle_(handle),
        rest_(word.GetText()),
        restKey_(prepared.folded),
        capitalInitial_(!word.GetText().IsEmpty() &&
                        ToUpperChar(static_cast<uint8_t>(word.GetText().GetAt(0))) ==
                            static_cast<uint8_t>(word.GetText().GetAt(0))) {}
  CCompoundSplitter(const CCompoundSplitter&) = delete;
  CCompoundSplitter& operator=(const CCompoundSplitter&) = delete;

  bool Run();

 private:
  enum class EPart : uint8_t { kAccepted, kRetry, kFailed };

  CRefString Fold(const CRefString& text) const { return FoldUpper(text, language_); }
  CLangString Key(const CRefString& folded) const { return CLangString(folded, language_); }
  bool Failed() const { return analyser_.GetStatus() != 0; }
  // Every false answer: statuses into the analyser's, the word emptied.
  bool Fail();
  bool Refuse();

  // The part of one step, into part_.
  bool FindHyphenPart();
  bool FindGermanPart();
  EPart TryGermanPart();
  // Looks the folded text up as a whole word into the handle.
  bool LookUpWhole(const CRefString& folded, CResolvedWordHandle& word);
  bool TryWholeRest();
  bool FindPrefixPart();
  void TryPrefixSyllables();
  EPart CheckPrefixPart();
  bool TryLinkingLetterBeforeWhole(const CRefString& headword);
  bool DropLinkingLetter();
  // Appends the part as a group; `last` tells whether it ended the word.
  bool AppendGroup(bool& last);
  bool FinishCompoundReading();

  CSourceWordAnalyser& analyser_;
  const int32_t language_;
  const bool german_;
  const CLangString& word_;
  const bool splittable_;
  CWordHandle& handle_;
  CResolvedWordHandle part_;
  CRefString rest_;         // B: what is left of the word, as written
  CRefString restKey_;      // A: the rest folded and upper-cased
  CRefString translation_;  // F
  CRefString candidate_;    // C
  const bool capitalInitial_;
  bool firstStep_ = true;
  bool linkingLetterRemoved_ = false;
  bool whole_ = false;
};

bool CSourceWordAnalyser::CCompoundSplitter::Run() {
  const CRefString& text = word_.GetText();
  handle_.ClearReadings();
  // A pending failure ends every further attempt of the analyser's loop.
  if (analyser_.GetStatus() != 0 || !splittable_) return false;
  // Made only for words that may be split: the loop asks about every
  // position of every unknown word.
  part_ = NewPartWord(language_, analyser_.GetOtherLanguage());
  if (part_.GetStatus() != 0) return Fail();
  // The compound reading's place, filled once the parts are known.
  if (!handle_.AppendReading(MakeEntryInfoHandle(text, kPosNoun, 0, GetZeroFeatureVector(),
                                                 CAttributeSet(), CRefString(), CRefString(),
                                                 CRefString()))) {
    return Fail();
  }
  for (bool last = false; !last;) {
    if (!(german_ ? FindGermanPart() : FindHyphenPart())) return Fail();
    if (!AppendGroup(last)) return Fail();
  }
  return FinishCompoundReading();
}

bool CSourceWordAnalyser::CCompoundSplitter::Fail() {
  analyser_.TakeHandleStatus(part_);
  analyser_.TakeHandleStatus(handle_);
  handle_.ClearReadings();
  return false;
}

bool CSourceWordAnalyser::CCompoundSplitter::Refuse() {
  if (analyser_.GetStatus() == 0) analyser_.SetStatus(kStatusTooMany);
  return false;
}

bool CSourceWordAnalyser::CCompoundSplitter::FindHyphenPart() {
  analyser_.SetSplitPosition(0);
  const CRefString part = PartBeforeHyphen(rest_);
  // A part the dictionaries do not know (or only as references that lead
  // nowhere) stands for itself.
  if (part.IsEmpty() || !LookUpWhole(Fold(part), part_) || part_.GetReadingCount() == 0) {
    part_.ResetToText(part);
  }
  return !Failed();
}

bool CSourceWordAnalyser::CCompoundSplitter::LookUpWhole(const CRefString& folded,
                                                         CResolvedWordHandle& word) {
  return analyser_.LookUpWordForms(Key(folded), word) && analyser_.ResolveReferenceReadings(word);
}

// --- German parts ---------------------------------------------------------------------

bool CSourceWordAnalyser::CCompoundSplitter::FindGermanPart() {
  for (;;) {
    switch (TryGermanPart()) {
      case EPart::kAccepted:
        linkingLetterRemoved_ = false;
        return true;
      case EPart::kRetry:
        continue;
      case EPart::kFailed:
        return false;
    }
  }
}

CSourceWordAnalyser::CCompoundSplitter::EPart
CSourceWordAnalyser::CCompoundSplitter::TryGermanPart() {
  whole_ = false;
  candidate_ = CRefString();
  if (!CanHoldGermanPart(restKey_)) return EPart::kFailed;
  // Leading digits are a part of their own (3fach).
  if (const CRefString digits = LeadingDigits(restKey_); !digits.IsEmpty()) {
    part_.ResetToText(digits);
    candidate_ = digits;
    return EPart::kAccepted;
  }
  if (!firstStep_) {
    if (TryWholeRest()) {
      whole_ = true;
      return EPart::kAccepted;
    }
    if (Failed()) return EPart::kFailed;
  }
  if (!FindPrefixPart()) return EPart::kFailed;
  const EPart checked = CheckPrefixPart();
  if (checked == EPart::kAccepted && !whole_ && candidate_.IsEmpty()) return EPart::kFailed;
  if (checked != EPart::kRetry) return checked;
  return DropLinkingLetter() ? EPart::kRetry : EPart::kFailed;
}

bool CSourceWordAnalyser::CCompoundSplitter::TryWholeRest() {
  if (!LookUpWhole(restKey_, part_)) return false;
  CRefString headword = part_.GetReadingEntryText(0);
  return !IsSuspectCapitalPart(headword, restKey_, language_) &&
         analyser_.HasContentReading(part_, SameText(headword, restKey_), false);
}

bool CSourceWordAnalyser::CCompoundSplitter::FindPrefixPart() {
  part_.ClearReadings();
  const uint32_t position = analyser_.GetSplitPosition();
  const CRefString search = firstStep_ ? restKey_.Left(position) : restKey_;
  uint8_t length = 0;
  if (!analyser_.LookUpLongestPrefix(Key(search), length, part_)) return false;
  candidate_ = part_.GetReadingEntryText(0);
  if (candidate_.IsEmpty()) {
    uint32_t hyphenLength = 0;
    if (AcceptHyphenPart(word_, rest_, hyphenLength, part_)) {
      candidate_ = part_.GetReadingEntryText(0);
    }
  }
  if (IsSuspectCapitalPart(candidate_, restKey_, language_)) candidate_ = CRefString();
  if (firstStep_) analyser_.SetSplitPosition(candidate_.GetLength());
  if (!BeginsWith(restKey_, candidate_)) TryPrefixSyllables();
  return !Failed();
}

void CSourceWordAnalyser::CCompoundSplitter::TryPrefixSyllables() {
  for (size_t s = 0; s < std::size(kGermanPrefixSyllables); ++s) {
    if (!BeginsWith(rest_, kGermanPrefixSyllables[s])) continue;
    part_.ClearReadings();
    uint8_t length = 0;
    if (!analyser_.LookUpLongestPrefix(Key(kGermanPrefixSyllablesUpper[s]), length, part_)) {
      return;
    }
    CRefString found = part_.GetEntryText();
    if (found.IsEmpty()) {
      uint32_t hyphenLength = 0;
      if (AcceptHyphenPart(word_, rest_, hyphenLength, part_)) found = part_.GetEntryText();
    }
    CRefString headword = part_.GetReadingEntryText(0);
    if (IsSuspectCapitalPart(headword, restKey_, language_)) found = CRefString();
    if (!found.IsEmpty() && FindText(rest_, found, 0) >= 0) continue;
    restKey_ = Fold(rest_);
    break;
  }
  // The headword as written: only one written in capitals can begin the
  // folded rest now.
  candidate_ = part_.GetEntryText();
}

CSourceWordAnalyser::CCompoundSplitter::EPart
CSourceWordAnalyser::CCompoundSplitter::CheckPrefixPart() {
  if (Failed()) return EPart::kFailed;
  if (!BeginsWith(restKey_, candidate_)) return EPart::kRetry;
  CRefString headword = part_.GetReadingEntryText(0);
  if (IsSuspectCapitalPart(headword, restKey_, language_)) return EPart::kRetry;
  if (TryLinkingLetterBeforeWhole(headword)) {
    whole_ = true;
    return EPart::kAccepted;
  }
  if (Failed()) return EPart::kFailed;
  if (!analyser_.HasContentReading(part_, SameText(headword, restKey_), firstStep_)) {
    analyser_.TakeHandleStatus(part_);
    return EPart::kFailed;
  }
  return EPart::kAccepted;
}

bool CSourceWordAnalyser::CCompoundSplitter::TryLinkingLetterBeforeWhole(
    const CRefString& headword) {
  if (firstStep_ || restKey_.GetLength() <= headword.GetLength() || rest_.GetLength() < 3 ||
      linkingLetterRemoved_ || !IsLinkingLetter(rest_.GetAt(0), true)) {
    return false;
  }
  const CRefString savedRest = rest_;
  const CRefString savedKey = restKey_;
  rest_.Delete(0, 1);
  linkingLetterRemoved_ = true;
  restKey_ = Fold(rest_);
  CResolvedWordHandle whole = NewPartWord(language_, analyser_.GetOtherLanguage());
  if (LookUpWhole(restKey_, whole)) {
    CRefString wholeHeadword = whole.GetReadingEntryText(0);
    if (!IsSuspectCapitalPart(wholeHeadword, restKey_, language_) &&
        SameText(wholeHeadword, restKey_) && analyser_.HasContentReading(whole, true, false)) {
      part_ = whole;
      return true;
    }
  }
  analyser_.TakeHandleStatus(whole);
  rest_ = savedRest;
  restKey_ = savedKey;
  return false;
}

bool CSourceWordAnalyser::CCompoundSplitter::DropLinkingLetter() {
  // The rest is no word as it stands: it may begin with a linking letter
  // (Arbeit-s-zimmer) that a later rest no longer has.
  if (rest_.IsEmpty()) return false;
  rest_.SetAt(0, static_cast<char>(ToLowerChar(static_cast<uint8_t>(restKey_.GetAt(0)))));
  if (firstStep_ || rest_.GetLength() < 3 || linkingLetterRemoved_ ||
      !IsLinkingLetter(rest_.GetAt(0), false)) {
    return false;
  }
  rest_.Delete(0, 1);
  if (rest_.GetAt(0) == '-') rest_.Delete(0, 1);
  linkingLetterRemoved_ = true;
  restKey_ = Fold(rest_);
  return true;
}

// --- Groups and the compound reading ---------------------------------------------------

bool CSourceWordAnalyser::CCompoundSplitter::AppendGroup(bool& last) {
  SReadingGroup group;
  CRefString stem = FindReadingStemPrefix(part_, rest_);
  if (stem.IsEmpty() && rest_.GetAt(0) != '-') stem = rest_;

  const uint32_t start = word_.GetText().GetLength() - rest_.GetLength();
  uint32_t length = stem.GetLength();
  uint32_t translationStart = 0;
  if (!translation_.IsEmpty()) {
    translationStart = translation_.GetLength() + 1;
    translation_.AppendChar('-');
  }
  translation_.Append(part_.GetReadingString(0));
  if (translation_.GetAt(translation_.GetLength() - 1) == '*') translation_.DropRight(1);
  // The '*' dropped may have been the part's whole translation ("*"): its
  // length is then 0, and the '-' before it stays.
  const uint32_t translationLength =
      translation_.GetLength() > translationStart ? translation_.GetLength() - translationStart : 0;

  last = whole_ || SameText(Fold(stem), restKey_);
  if (!last) {
    rest_.Delete(0, stem.GetLength());
    if (rest_.GetAt(0) == '-') rest_.Delete(0, 1);
    restKey_ = Fold(rest_);
  } else {
    length = rest_.GetLength();
    // A first part that is the whole word is no split.
    if (firstStep_) return false;
  }

  // Checked before anything is stored: the word's reading list must never
  // be driven into its ceiling, which it would not forget.
  const uint32_t firstReading = handle_.GetReadingCount();
  if (!FitsGroupByte(start) || !FitsGroupByte(length) || !FitsGroupByte(translationStart) ||
      !FitsGroupByte(translationLength) || !FitsGroupByte(firstReading + LiveReadings(part_))) {
    return Refuse();
  }
  if (!handle_.MergeReadings(part_)) return false;
  const uint32_t readingCount = handle_.GetReadingCount() - firstReading;
  group.start = static_cast<uint8_t>(start);
  group.length = static_cast<uint8_t>(length);
  group.translationStart = static_cast<uint8_t>(translationStart);
  group.translationLength = static_cast<uint8_t>(translationLength);
  group.firstReading = static_cast<uint8_t>(firstReading);
  group.readingCount = static_cast<uint8_t>(readingCount);
  group.firstReadingCopy = group.firstReading;
  firstStep_ = false;
  const SIntPair pair = group.ToPair();
  return !handle_.AppendPair(pair.first, pair.second);
}

bool CSourceWordAnalyser::CCompoundSplitter::FinishCompoundReading() {
  translation_.AppendChar('*');
  // The head is the last part.
  uint8_t category = part_.GetReadingCategory(0, true);
  const uint8_t mark = part_.GetReadingMark(0);
  CFeatureVector features = part_.GetReadingFeatures(0);
  CAttributeSet attributes = part_.GetReadingAttributes(0);
  if (category == kPosSuffix) {
    // A suffix head (-heit, -fach) says through its options what the
    // compound becomes.
    features = GetZeroFeatureVector();
    OptionBitsToAttributes(capitalInitial_, category, attributes);
  }
  const CEntryInfoHandle compound =
      MakeEntryInfoHandle(word_.GetText(), category, mark, features, attributes, translation_,
                          CRefString(), CRefString());
  if (compound.IsNull()) {
    if (analyser_.GetStatus() == 0) analyser_.SetStatus(kStatusOutOfMemory);
    return Fail();
  }
  if (!handle_.SetReading(0, compound)) return Fail();
  // A compound needs at least one known part.
  bool knownPart = false;
  for (uint8_t i = 1; i < handle_.GetReadingCount() && !knownPart; ++i) {
    knownPart = handle_.GetReadingCategory(i, true) != kPosUnknown;
  }
  if (!knownPart) return Fail();
  handle_.SelectReading(0);
  handle_.SetAnalysisText(word_.GetText());
  if (handle_.GetStatus() != 0) return Fail();
  return true;
}

CSourceWordAnalyser::SSplitWord CSourceWordAnalyser::PrepareSplit(const CLangString& word) const {
  const CRefString& text = word.GetText();
  SSplitWord prepared;
  prepared.splittable = (IsGerman(GetLanguage()) || text.ContainsChar('-', 0, 0)) &&
                        !text.IsEmpty() && text.GetAt(text.GetLength() - 1) != '*' &&
                        !text.ContainsChar(' ', 0, 0);
  // A word the splitter refuses is never searched, so it need not be folded.
  if (prepared.splittable) prepared.folded = FoldUpper(text, GetLanguage());
  return prepared;
}

bool CSourceWordAnalyser::SplitAtPosition(const CLangString& word, CWordHandle& handle) {
  return SplitAtPosition(word, PrepareSplit(word), handle);
}

bool CSourceWordAnalyser::SplitAtPosition(const CLangString& word, const SSplitWord& prepared,
                                          CWordHandle& handle) {
  CCompoundSplitter splitter(*this, word, prepared, handle);
  return splitter.Run();
}
