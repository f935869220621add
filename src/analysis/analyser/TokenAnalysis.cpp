// AnalyseToken: one input token becomes the list of source words that
// stand for it. A contraction is cut into up to three parts, each looked
// up and built on its own; the clitic pronouns a look-up split off a verb
// follow the verb as words of their own; a token (or first part) the
// dictionaries do not know still gives one word, marked unknown.
//
// Marks on the source side of every alternative: slot 61 the token (or
// part) text of a found word, slot 0 the token of a compound, slot 60 True
// for an unknown word, slot 10 True for a capital initial the headword does
// not contradict (token and first part only), slot 11 True for a token in
// capitals (every word, clitics included).
//
// Every look-up and every build is followed by a look at the analyser's
// status: once a failure is pending, the words made so far are dropped and
// the list comes back empty, so a dictionary failure never passes for an
// unknown word.
#include <utility>

#include "analysis/analyser/CompoundSplitting.h"
#include "analysis/analyser/TokenCache.h"
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/text/TextSplitter.h"
#include "base/strings/CharTables.h"
#include "base/core/Status.h"
#include "model/elements/TransElement.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/RuleLanguageNumbers.h"

namespace {

constexpr bool kPhrasesAs11 = true;
constexpr uint8_t kExcluded = 1;
constexpr uint32_t kPartCount = 3;

// The first character is unchanged by upper-casing and no ASCII digit; the
// character 0 of an empty token counts as a capital.
bool IsCapitalInitial(const CRefString& token) {
  const auto first = static_cast<uint8_t>(token.GetAt(0));
  return ToUpperChar(first) == first && !(first >= '0' && first <= '9');
}

// Word i of a freshly built list, which lets go of it: the token's marks
// are then written into the word's own body, where a copy still shared
// with the list would have to copy every alternative first.
// REQUIRES: i < words.GetCount().
CTransWord TakeWord(CTransWordArray& words, uint32_t i) {
  CTransWord word = words.GetAt(i);
  words.ItemAt(i).Release();
  return word;
}

// Upper-casing changes no character (an empty token too); asked of every
// token analysed, so without making the upper-cased copy.
bool IsAllCapitals(const CRefString& token) {
  const auto* const text = reinterpret_cast<const uint8_t*>(token.GetText());
  for (uint32_t i = 0; i < token.GetLength(); ++i) {
    if (ToUpperChar(text[i]) != text[i]) return false;
  }
  return true;
}

bool IsLowerCaseLetter(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return ToUpperChar(byte) != byte;
}

}  // namespace

// The analysis of one token; a friend of the analyser, whose builders and
// status hand-over it uses.
class CTokenAnalysis {
 public:
  CTokenAnalysis(CSourceWordAnalyser& analyser, const CRefString& token, uint8_t flag,
                 CAttributeRecordListRef* records);

  // Each answers false when a failure is pending in the analyser.
  [[nodiscard]] bool AnalyseParts(const CRefString (&parts)[kPartCount],
                                  const uint8_t (&hints)[kPartCount]);
  [[nodiscard]] bool AnalyseWhole();
  // A path or an option: one word no dictionary is asked for.
  [[nodiscard]] bool KeepAsWritten();
  // The whole token's words where a dictionary knows it, its clitics
  // aside; false (nothing appended) where none does, and when a failure
  // is pending.
  [[nodiscard]] bool AnalyseKnownWhole();
  // A hyphen-joined token that a headword spells whole ("c'est-à-dire"),
  // letter case aside: an expression of the dictionary, found before the
  // contraction rules cut it at its apostrophe and the compound look-up at
  // its hyphens. False too when a failure is pending.
  bool IsHyphenJoinedHeadword();

  // The words made, handed over: the analysis is done with them.
  CTransWordArray TakeResult() { return std::move(result_); }

 private:
  bool Failed() const { return analyser_.GetStatus() != 0; }
  CResolvedWordHandle& Current() { return analyser_.GetCurrentWord(); }

  [[nodiscard]] bool AnalysePart(uint32_t part, const CRefString& text, uint8_t hint);
  // The words of a found part, marked, appended to the result: from the
  // part cache, or built and kept there.
  [[nodiscard]] bool AppendPartWords(bool first, const CRefString& text, uint8_t hint);
  // The part cache's key: everything the part's marked words depend on
  // besides the look-up of its text (the token's flag is the entry's).
  CRefString PartKey(bool first, const CRefString& text, uint8_t hint) const;
  // The hint of part 2 or 3: within the last reading group, or over the
  // whole word when it has none, only readings of the hint's category and
  // phrase readings stay.
  void ApplyLaterPartHint(uint8_t hint);
  bool HasLiveReading() const;
  // A capitalised token whose headword begins in lower case was capitalised
  // by its position, not by its spelling.
  void CompareCapitalWithHeadword();
  [[nodiscard]] bool AppendCliticWords();
  [[nodiscard]] bool AppendCliticWord(const CRefString& clitic, uint8_t category);
  CTransWord MakeUnknownWord(const CRefString& text, uint8_t category, bool proper) const;
  void SetSlot(CTransWord& word, int32_t slot, const CTaggedValue& value) {
    word.SetSlotValue(CObjectPath(), slot, value);
    CheckWord(word);
  }
  void SetTrue(CTransWord& word, int32_t slot) { SetSlot(word, slot, CTaggedValue(kValueTrue)); }
  void Append(const CTransWord& word) {
    if (!result_.Add(word)) NoteOutOfMemory();
  }
  void CheckWord(const CTransWord& word) {
    if (word.GetStatus() != 0 || (word.GetBody() != nullptr && word.GetBody()->GetStatus() != 0)) {
      NoteOutOfMemory();
    }
  }
  void NoteOutOfMemory() {
    if (analyser_.GetStatus() == 0) analyser_.SetStatus(kStatusOutOfMemory);
  }

  CSourceWordAnalyser& analyser_;
  const CRefString& token_;
  uint8_t flag_;
  CAttributeRecordListRef* records_;
  bool capitalInitial_;
  bool dot_;
  bool allCapitals_;
  CTransWordArray result_;
};

CTokenAnalysis::CTokenAnalysis(CSourceWordAnalyser& analyser, const CRefString& token, uint8_t flag,
                               CAttributeRecordListRef* records)
    : analyser_(analyser),
      token_(token),
      flag_(flag),
      records_(records),
      capitalInitial_(IsCapitalInitial(token)),
      dot_(token.ContainsChar('.', 0, 0)),
      allCapitals_(IsAllCapitals(token)) {}

bool CTokenAnalysis::AnalyseParts(const CRefString (&parts)[kPartCount],
                                  const uint8_t (&hints)[kPartCount]) {
  for (uint32_t part = 0; part < kPartCount; ++part) {
    if (parts[part].IsEmpty()) continue;
    if (!AnalysePart(part, parts[part], hints[part])) return false;
  }
  return true;
}

bool CTokenAnalysis::AnalysePart(uint32_t part, const CRefString& text, uint8_t hint) {
  const bool first = part == 0;
  analyser_.ClearCurrentWord();
  const bool found = analyser_.LookUp(text, first ? flag_ : 0, 0);
  if (Failed()) return false;
  if (!found) {
    const bool proper = first && (dot_ || capitalInitial_ || token_.GetLength() == 1);
    CTransWord unknown = MakeUnknownWord(text, kPosNoun, proper);
    SetTrue(unknown, kSlotUnknownWord);
    if (allCapitals_) SetTrue(unknown, kSlotAllCaps);
    if (first && capitalInitial_) SetTrue(unknown, kSlotCapitalized);
    Append(unknown);
    return !Failed();
  }
  if (hint != 0) {
    if (first) {
      Current().KeepCategory(hint);
    } else {
      ApplyLaterPartHint(hint);
    }
    analyser_.TakeHandleStatus(Current());
    if (Failed()) return false;
  }
  // The hint took away every reading this part had: no word for it.
  if (!HasLiveReading()) return true;
  if (!AppendPartWords(first, text, hint)) return false;
  return AppendCliticWords();
}

CRefString CTokenAnalysis::PartKey(bool first, const CRefString& text, uint8_t hint) const {
  // The first part is looked up under the token's flag and takes the
  // token's capital initial; every part takes its capitals.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char head[5] = {first ? 'F' : 'L', first && capitalInitial_ ? 'C' : 'c',
                        allCapitals_ ? 'A' : 'a', kDigits[hint >> 4], kDigits[hint & 15]};
  return MakeMarkedKey(text, head, sizeof(head), nullptr, 0);
}

bool CTokenAnalysis::AppendPartWords(bool first, const CRefString& text, uint8_t hint) {
  // A part's phrase records go to the caller's list, which the part cache
  // does not keep: with a list, every part is built afresh.
  const CRefString key = records_ == nullptr ? PartKey(first, text, hint) : CRefString();
  CTokenCache& cache = analyser_.partCache_;
  CTransWordArray words;
  const CTokenCache::EFound found =
      key.IsEmpty() ? CTokenCache::EFound::kMiss : cache.Find(key, flag_, words, nullptr);
  if (found == CTokenCache::EFound::kOutOfMemory) {
    NoteOutOfMemory();
    return false;
  }
  if (found == CTokenCache::EFound::kHit) {
    // The marks are the cached words' own; what their making left in the
    // token's capitals is settled again by the same look-up.
    if (first && words.GetCount() != 0) CompareCapitalWithHeadword();
    for (uint32_t i = 0; i < words.GetCount(); ++i) Append(words.GetAt(i));
    return !Failed();
  }
  words = analyser_.BuildWords(text, flag_, records_);
  if (Failed()) return false;
  CTransWordArray marked;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    CTransWord word = TakeWord(words, i);
    if (first) CompareCapitalWithHeadword();
    SetSlot(word, kSlotLiteralWord, CTaggedValue(text));
    if (first && capitalInitial_) SetTrue(word, kSlotCapitalized);
    if (allCapitals_) SetTrue(word, kSlotAllCaps);
    Append(word);
    if (!key.IsEmpty() && !marked.Add(word)) NoteOutOfMemory();
  }
  if (Failed()) return false;
  // A part whose words could not all be kept is simply built again.
  if (!key.IsEmpty()) (void)cache.Insert(key, flag_, marked, nullptr);
  return true;
}

void CTokenAnalysis::ApplyLaterPartHint(uint8_t hint) {
  CResolvedWordHandle& word = Current();
  const int32_t groups = word.GetPairCount();
  if (groups == 0) {
    word.KeepCategory(hint);
    return;
  }
  const SReadingGroup last =
      SReadingGroup::FromPair(word.GetPair(static_cast<uint32_t>(groups - 1)));
  const uint32_t end = uint32_t{last.firstReading} + last.readingCount;
  for (uint32_t i = last.firstReading; i < end && i < word.GetReadingCount(); ++i) {
    const auto index = static_cast<uint8_t>(i);
    if (word.GetReadingState(index) != 0) continue;
    const uint8_t category = word.GetReadingCategory(index, kPhrasesAs11);
    if (category != kPosPhrase && category != hint) word.SetReadingState(index, kExcluded);
  }
}

bool CTokenAnalysis::HasLiveReading() const {
  const CResolvedWordHandle& word = analyser_.GetCurrentWord();
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) == 0) return true;
  }
  return false;
}

void CTokenAnalysis::CompareCapitalWithHeadword() {
  if (flag_ == 0 || !capitalInitial_) return;
  const CResolvedWordHandle& word = analyser_.GetCurrentWord();
  const uint8_t index = word.FindFirstNonPhraseReading();
  if (index >= word.GetReadingCount()) return;
  const CRefString headword = word.GetReadingEntryText(index);
  if (!IsLowerCaseLetter(headword.GetAt(0))) return;
  capitalInitial_ = false;
  if (headword.GetLength() == 1) allCapitals_ = false;
}

bool CTokenAnalysis::AnalyseKnownWhole() {
  const bool found = analyser_.LookUp(token_, flag_, 0);
  if (Failed() || !found) return false;
  CTransWordArray words = analyser_.BuildWords(token_, flag_, records_);
  if (Failed()) return false;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    CTransWord word = TakeWord(words, i);
    CompareCapitalWithHeadword();
    SetSlot(word, kSlotLiteralWord, CTaggedValue(token_));
    if (word.GetAlternative(0).IsCompound()) SetSlot(word, kSlotWord, CTaggedValue(token_));
    if (capitalInitial_) SetTrue(word, kSlotCapitalized);
    if (allCapitals_) SetTrue(word, kSlotAllCaps);
    Append(word);
  }
  return !Failed();
}

bool CTokenAnalysis::AnalyseWhole() {
  const bool found = AnalyseKnownWhole();
  if (Failed()) return false;
  // The clitics of a look-up that found no host are still words of the
  // token.
  if (!AppendCliticWords()) return false;
  if (found) return true;
  // German lower-case words the dictionaries miss are mostly inflected
  // adjectives; elsewhere an unknown word is taken for a name.
  CTransWord unknown;
  if (analyser_.UsesWordListBuilder() && analyser_.GetLanguage() == kLanguageGerman &&
      !capitalInitial_) {
    unknown = MakeUnknownWord(token_, kPosAdjective, false);
  } else {
    unknown = MakeUnknownWord(token_, kPosNoun, dot_ || capitalInitial_ || token_.GetLength() == 1);
  }
  if (capitalInitial_) SetTrue(unknown, kSlotCapitalized);
  if (allCapitals_) SetTrue(unknown, kSlotAllCaps);
  SetTrue(unknown, kSlotUnknownWord);
  Append(unknown);
  return !Failed();
}

bool CTokenAnalysis::KeepAsWritten() {
  CTransWord unknown = MakeUnknownWord(token_, kPosNoun, false);
  SetTrue(unknown, kSlotUnknownWord);
  Append(unknown);
  return !Failed();
}

bool CTokenAnalysis::IsHyphenJoinedHeadword() {
  if (!token_.ContainsChar('-', 0, 0)) return false;
  analyser_.ClearCurrentWord();
  if (!analyser_.LookUp(token_, flag_, 0) || Failed()) return false;
  const CResolvedWordHandle& word = analyser_.GetCurrentWord();
  const CRefString folded = token_.GetLower();
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) == 0 && word.GetReadingEntryText(i).GetLower() == folded) {
      return true;
    }
  }
  return false;
}

bool CTokenAnalysis::AppendCliticWords() {
  CRefString rest = analyser_.GetCurrentWord().GetAnalysisText2();
  // What the host's split says of its clitics; each clitic's own look-up
  // describes that clitic, not the host.
  const uint8_t category = analyser_.GetCliticCategory();
  while (!rest.IsEmpty()) {
    uint16_t blank = 0;
    CRefString clitic;
    if (rest.FindChar(' ', blank, 0, 0)) {
      clitic = rest.Left(blank);
      rest = rest.Mid(blank + 1u, rest.GetLength());
    } else {
      clitic = rest;
      rest.Empty();
    }
    if (!AppendCliticWord(clitic, category)) return false;
  }
  return true;
}

bool CTokenAnalysis::AppendCliticWord(const CRefString& clitic, uint8_t category) {
  const bool found = analyser_.LookUp(clitic, 0, 0);
  if (Failed()) return false;
  // A clitic the dictionaries do not know is dropped.
  if (!found) return true;
  if (category != 0) {
    Current().KeepCategory(category);
    analyser_.TakeHandleStatus(Current());
    if (Failed()) return false;
  }
  CTransWordArray words = analyser_.BuildWords(clitic, flag_, records_);
  if (Failed()) return false;
  CTransWord word = words.GetCount() != 0 ? TakeWord(words, 0) : CTransWord();
  word.KeepPassing(CObjectPath(),
                   CReadingOp(ReadingOpCategory, kPosPersonalPronoun, CTaggedValue()));
  CheckWord(word);
  if (allCapitals_) SetTrue(word, kSlotAllCaps);
  Append(word);
  return !Failed();
}

CTransWord CTokenAnalysis::MakeUnknownWord(const CRefString& text, uint8_t category,
                                           bool proper) const {
  CTransWord word;
  word.SetSinglePair(text, category, proper ? 1 : 0, text, analyser_.GetLanguage(),
                     analyser_.GetOtherLanguage());
  return word;
}

CTransWordArray CSourceWordAnalyser::AnalyseToken(const CRefString& word, uint8_t flag,
                                                  CAttributeRecordListRef* records) {
  if (GetStatus() != 0) return CTransWordArray();
  CTransWordArray words;
  switch (tokenCache_.Find(word, flag, words, records)) {
    case CTokenCache::EFound::kHit:
      return words;
    case CTokenCache::EFound::kOutOfMemory:
      SetStatus(kStatusOutOfMemory);
      return CTransWordArray();
    case CTokenCache::EFound::kMiss:
      break;
  }
  // The analysis appends its phrase records to a list of its own, which
  // the cache keeps beside the words.
  CAttributeRecordListRef added;
  words = AnalyseTokenAfresh(word, flag, records != nullptr ? &added : nullptr);
  if (GetStatus() != 0) return CTransWordArray();
  if (records != nullptr && added.GetArray() != nullptr &&
      !AppendAttributeRecords(*records, *added.GetArray())) {
    SetStatus(kStatusOutOfMemory);
    return CTransWordArray();
  }
  // A word kept without its records would answer a later caller wrongly,
  // so a failed store is simply no entry.
  (void)tokenCache_.Insert(word, flag, words, records != nullptr ? &added : nullptr);
  return words;
}

CTransWordArray CSourceWordAnalyser::AnalyseTokenAfresh(const CRefString& word, uint8_t flag,
                                                        CAttributeRecordListRef* records) {
  CTokenAnalysis analysis(*this, word, flag, records);
  CRefString parts[kPartCount];
  uint8_t hints[kPartCount] = {0, 0, 0};
  // A path, an option or a symbol of code is one token as written: its
  // hyphens and apostrophes join no words, and no part of it is looked up.
  if (IsKeptAsWritten(std::string_view(word.GetText(), word.GetLength()))) {
    return analysis.KeepAsWritten() ? analysis.TakeResult() : CTransWordArray();
  }
  const bool split =
      SplitContractions(word, parts[0], parts[1], parts[2], hints[0], hints[1], hints[2]) &&
      !analysis.IsHyphenJoinedHeadword();
  const bool done = split ? analysis.AnalyseParts(parts, hints) : analysis.AnalyseWhole();
  if (!done) return CTransWordArray();
  return analysis.TakeResult();
}

CTransWordArray CSourceWordAnalyser::AnalyseUnsplitToken(const CRefString& word, uint8_t flag) {
  if (GetStatus() != 0) return CTransWordArray();
  CTokenAnalysis analysis(*this, word, flag, nullptr);
  if (!analysis.AnalyseKnownWhole()) return CTransWordArray();
  return analysis.TakeResult();
}
