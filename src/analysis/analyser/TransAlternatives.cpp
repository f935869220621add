// The translation alternatives of the analyser's current word: its usable
// readings become pairings (a source reading and its translation), a word
// cut into parts becomes a compound or one word per part, and phrase
// readings become attribute records in the caller's list.
//
// Memory running out sets the analyser's status to 3000 (unless a failure
// is already pending); the word built so far is handed back and the caller
// reads the status before using it.
#include <new>
#include <utility>

#include "analysis/analyser/CompoundSplitting.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/strings/CharTables.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/Compound.h"
#include "model/elements/TransElement.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "morphology/LanguageTableProvider.h"

namespace trans_alternatives {

constexpr bool kPhrasesAs11 = true;

bool WordFailed(const CTransWord& word) {
  return word.GetStatus() != 0 || (word.GetBody() != nullptr && word.GetBody()->GetStatus() != 0);
}

// The word's first character is unchanged by upper-casing and is no ASCII
// digit (the character 0 of an empty word counts as a capital).
bool HasCapitalInitial(const CRefString& text) {
  const auto c = static_cast<uint8_t>(text.GetAt(0));
  return ToUpperChar(c) == c && !(c >= '0' && c <= '9');
}

// The readings of a reading group, clipped to the word's.
struct SReadingRange {
  uint32_t begin;
  uint32_t end;
};
SReadingRange ReadingsOf(const CWordHandle& word, const SIntPair& pair) {
  const SReadingGroup group = SReadingGroup::FromPair(pair);
  const uint32_t end = uint32_t{group.firstReading} + group.readingCount;
  const uint32_t count = word.GetReadingCount();
  return {group.firstReading, end < count ? end : count};
}

// Builds the words of one look-up; the current word is read, never changed.
class CAlternativesBuilder {
 public:
  explicit CAlternativesBuilder(CSourceWordAnalyser& analyser)
      : analyser_(analyser),
        word_(analyser.GetCurrentWord()),
        language_(analyser.GetLanguage()),
        otherLanguage_(analyser.GetOtherLanguage()) {}

  CTransWord MakeCompoundWord();
  CTransWordArray MakePartWords(const CRefString& text);
  CTransWord MakeUngroupedWord(CAttributeRecordListRef* records);
  void Append(CTransWordArray& words, const CTransWord& word) {
    if (!words.Add(word)) Fail();
  }

 private:
  // Index below the count, no phrase reading, not excluded.
  bool IsUsable(uint8_t index) const {
    if (index >= word_.GetReadingCount()) return false;
    const CEntryInfoHandle& reading = word_.GetReading(index);
    return !IsPhraseReading(reading) && reading.GetState() == kReadingLive;
  }
  // The reading's pairing when it has a translation text; `expected` is
  // how many pairings the word may get in all, so that its arrays are
  // sized once.
  void AddPairing(const CEntryInfoHandle& reading, CTransWord& word, uint32_t expected = 1);
  // The source side of a pairing: the whole reading in the word's
  // language. Readings of one entry that differ only in their translation
  // make equal sources, so the last one made is shared (copy on write)
  // while the next reading makes the same.
  CTransInfoHandle SourceOf(const CEntryInfoHandle& reading);
  // The pairings of a group's usable readings.
  CTransWord MakeGroupWord(const SIntPair& group);
  // The head category of a German cut word: that of the last part's first
  // usable reading, unless the part also reads as another category; then a
  // capital initial makes the head a noun and lower case turns a noun head
  // into the other category.
  uint8_t GermanHeadCategory(const CRefString& text) const;
  void AppendPhraseRecord(uint8_t index, CAttributeRecordListRef& records);
  void SetTrue(CTransWord& word, int32_t slot) {
    word.SetSlotValue(CObjectPath(), slot, CTaggedValue(kValueTrue));
    if (WordFailed(word)) Fail();
  }
  void Fail() {
    if (analyser_.GetStatus() == 0) analyser_.SetStatus(kStatusOutOfMemory);
  }

  CSourceWordAnalyser& analyser_;
  const CResolvedWordHandle& word_;
  int32_t language_;
  int32_t otherLanguage_;
  // The reading the last source was made from, and that source.
  CEntryInfoHandle lastReading_;
  CTransInfoHandle lastSource_;
};

CTransInfoHandle CAlternativesBuilder::SourceOf(const CEntryInfoHandle& reading) {
  if (lastSource_.GetStatus() == 0 &&
      CTransInfoHandle::MakesSameWholeReading(lastReading_, reading, language_)) {
    return lastSource_;
  }
  const CTransInfoHandle source = CTransInfoHandle::MadeFrom(reading, 1, language_);
  lastReading_ = reading;
  lastSource_ = source;
  return source;
}

void CAlternativesBuilder::AddPairing(const CEntryInfoHandle& reading, CTransWord& word,
                                      uint32_t expected) {
  if (reading.GetExtraText().IsEmpty()) return;
  const CTransInfoHandle source = SourceOf(reading);
  const CTransInfoHandle target = CTransInfoHandle::MadeFrom(reading, 0, otherLanguage_);
  if (source.GetStatus() != 0 || target.GetStatus() != 0) {
    Fail();
    return;
  }
  CPairRef pair(source, target);
  if (pair.GetStatus() != 0) {
    Fail();
    return;
  }
  if (word.GetCount() == 0 && expected > 1 && !word.ReserveAlternatives(expected)) {
    Fail();
    return;
  }
  word.AddAlternative(std::move(pair));
  if (WordFailed(word)) Fail();
}

CTransWord CAlternativesBuilder::MakeGroupWord(const SIntPair& group) {
  CTransWord part;
  const SReadingRange readings = ReadingsOf(word_, group);
  uint32_t expected = 0;
  for (uint32_t i = readings.begin; i < readings.end; ++i) {
    if (word_.GetReading(static_cast<uint8_t>(i)).GetState() == kReadingLive) ++expected;
  }
  for (uint32_t i = readings.begin; i < readings.end; ++i) {
    const auto index = static_cast<uint8_t>(i);
    if (IsUsable(index)) AddPairing(word_.GetReading(index), part, expected);
  }
  return part;
}

CTransWord CAlternativesBuilder::MakeCompoundWord() {
  CPairRef compound;
  const auto groups = static_cast<uint32_t>(word_.GetPairCount());
  for (uint32_t g = 0; g < groups; ++g) {
    compound.AppendCompound(MakeGroupWord(word_.GetPair(g)));
    if (compound.GetStatus() != 0) Fail();
  }
  CTransWord result;
  result.AddAlternative(compound);
  if (WordFailed(result)) Fail();
  return result;
}

uint8_t CAlternativesBuilder::GermanHeadCategory(const CRefString& text) const {
  const SReadingRange last =
      ReadingsOf(word_, word_.GetPair(static_cast<uint32_t>(word_.GetPairCount() - 1)));
  uint8_t head = 0;
  uint8_t next = 0;
  bool headFound = false;
  bool nextFound = false;
  for (uint32_t i = last.begin; i < last.end && !nextFound; ++i) {
    const auto index = static_cast<uint8_t>(i);
    if (!IsUsable(index)) continue;
    const uint8_t category = word_.GetReadingCategory(index, kPhrasesAs11);
    if (!headFound) {
      head = category;
      headFound = true;
    } else if (category != head) {
      next = category;
      nextFound = true;
    }
  }
  // Only a head with a second reading of another category is ambiguous:
  // a capital initial reads it as a noun, lower case as the other one.
  if (!nextFound) return head;
  if (HasCapitalInitial(text)) return kPosNoun;
  return head == kPosNoun ? next : head;
}

CTransWordArray CAlternativesBuilder::MakePartWords(const CRefString& text) {
  const bool german = language_ == kLanguageGerman;
  // Only German keeps a cut word whole, and only when its head is no noun.
  const bool oneCompound = german && GermanHeadCategory(text) != kPosNoun;
  CTransWordArray words;
  CPairRef compound;
  const auto groups = static_cast<uint32_t>(word_.GetPairCount());
  for (uint32_t g = 0; g < groups; ++g) {
    const SIntPair group = word_.GetPair(g);
    const uint8_t first = SReadingGroup::FromPair(group).firstReading;
    CTransWord part;
    if (first < word_.GetReadingCount() &&
        word_.GetReadingCategory(first, kPhrasesAs11) == kPosUnknown) {
      // A part the dictionaries do not know stands as a noun of its own text.
      const CRefString partText = word_.GetReadingString(first);
      part.SetSinglePair(partText, kPosNoun, 0, partText, language_, otherLanguage_);
      SetTrue(part, kSlotUnknownWord);
    } else {
      part = MakeGroupWord(group);
    }
    if (oneCompound) {
      compound.AppendCompound(part);
      if (compound.GetStatus() != 0) Fail();
    } else {
      SetTrue(part, kSlotIsFromCompound);
      Append(words, part);
    }
  }
  if (oneCompound) {
    CTransWord whole;
    whole.AddAlternative(compound);
    if (WordFailed(whole)) Fail();
    Append(words, whole);
  }
  return words;
}

CTransWord CAlternativesBuilder::MakeUngroupedWord(CAttributeRecordListRef* records) {
  CTransWord result;
  bool added = false;
  const uint8_t count = word_.GetReadingCount();
  uint32_t expected = 0;
  for (uint8_t i = 0; i < count; ++i) {
    if (word_.GetReading(i).GetState() == kReadingLive) ++expected;
  }
  // Each reading is asked directly, once, rather than through the word.
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = word_.GetReading(i);
    if (reading.GetState() != kReadingLive) continue;
    const uint8_t own = reading.GetCategory();
    if (!IsPhraseReading(reading)) {
      if (own == kPosNote) continue;
      if (!reading.GetExtraText().IsEmpty()) {
        AddPairing(reading, result, expected);
        added = true;
      }
      continue;
    }
    // Phrase readings count as phrases, never as notes. Verb phrases and
    // slot phrases are the rules' business, not records.
    if (own == kPosVerb || own == kPosPhrase || records == nullptr) continue;
    AppendPhraseRecord(i, *records);
  }
  // The held-back readings follow as excluded alternatives, for the
  // sentence to choose by the word's neighbours; a word with no live
  // alternative takes them as they are.
  const uint32_t live = result.GetCount();
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = word_.GetReading(i);
    if (reading.GetState() != kReadingHeldBack || IsPhraseReading(reading)) continue;
    if (reading.GetCategory() == kPosNote || reading.GetExtraText().IsEmpty()) continue;
    AddPairing(reading, result);
    added = true;
  }
  if (live != 0 && result.GetCount() > live) {
    CTransWordBody* const body = result.MakeUnique();
    if (body == nullptr) {
      Fail();
      return result;
    }
    for (uint32_t i = live; i < body->GetCount(); ++i) body->ExcludedRef().ItemAt(i) = 1;
  }
  if (!added) {
    const CRefString text = word_.GetAnalysisText();
    result.SetSinglePair(text, kPosNoun, 0, text, language_, otherLanguage_);
    if (WordFailed(result)) Fail();
  }
  return result;
}

// The phrase text is the phrase key as the attribute-string parser reads
// it: its words joined by single blanks.
void CAlternativesBuilder::AppendPhraseRecord(uint8_t index, CAttributeRecordListRef& records) {
  const CEntryInfoHandle& original = word_.GetReading(index);
  const CRefString phraseKey = original.GetPhraseKey();
  const CRefString line =
      CRefString::Concat(CRefString::ConcatChar(phraseKey, ':'), original.GetExtraText());
  const auto mode = static_cast<char>(kPosPhrase);
  const auto mark = static_cast<char>(original.GetMark());
  CAttributeRecord parser(language_, original.GetEntryText(), mode, mark, line, CTransWord(), 0);
  CRefString phrase;
  while (parser.NextToken()) {
    if (!phrase.IsEmpty()) phrase.AppendChar(' ');
    phrase.Append(parser.GetToken());
  }
  phrase.TrimLeft(' ');
  phrase.TrimRight(' ');
  if (phrase.IsEmpty()) phrase = phraseKey;

  // The record's pairing carries the phrase as its entry text; the current
  // word keeps its reading as the look-up found it.
  CEntryInfoHandle reading = original;
  reading.EntryTextRef() = phrase;
  if (reading.GetStatus() != 0) {
    Fail();
    return;
  }
  CTransWord phraseWord;
  AddPairing(reading, phraseWord);

  CAttributeRecordArray* const array = OwnAttributeRecordArray(records);
  if (array == nullptr) {
    Fail();
    return;
  }
  const CAttributeRecord record(language_, original.GetEntryText(), mode, mark, line, phraseWord,
                                0);
  if (!array->Append(record)) Fail();
}

}  // namespace trans_alternatives

bool CSourceWordAnalyser::UsesWordListBuilder() const {
  if (provider_ != nullptr) return provider_->IsDirectionEnabled(GetLanguage(), GetOtherLanguage());
  return IsDirectionEnabledByDefault(GetLanguage(), GetOtherLanguage());
}

CTransWordArray CSourceWordAnalyser::BuildWords(const CRefString& text, uint8_t flag,
                                                CAttributeRecordListRef* records) {
  if (UsesWordListBuilder()) return MakeTransWords(text, flag, records);
  CTransWordArray words;
  trans_alternatives::CAlternativesBuilder builder(*this);
  builder.Append(words, MakeTransWord(records));
  return words;
}

CTransWord CSourceWordAnalyser::MakeTransWord(CAttributeRecordListRef* records) {
  trans_alternatives::CAlternativesBuilder builder(*this);
  if (currentWord_.HasPairs()) return builder.MakeCompoundWord();
  return builder.MakeUngroupedWord(records);
}

CTransWordArray CSourceWordAnalyser::MakeTransWords(const CRefString& word, uint8_t /*flag*/,
                                                    CAttributeRecordListRef* records) {
  trans_alternatives::CAlternativesBuilder builder(*this);
  if (currentWord_.HasPairs()) return builder.MakePartWords(word);
  CTransWordArray words;
  builder.Append(words, builder.MakeUngroupedWord(records));
  return words;
}
