// The look-up of multi-word headwords ("ab und zu", "por favor", "in front
// of"): the words that follow one another in a sentence are joined by
// blanks, and the dictionary chain's longest-prefix search over their key
// gives the longest headword that begins them. Only a headword that ends
// where a word ends and takes two words or more counts; one that ends inside
// a word ("por favor" before "por favorito") is searched again without that
// word, so that a shorter expression still has its chance.
//
// The expression found is analysed as one word (its readings, ranked and
// resolved as any word's are) and filed as an attribute record spelled with
// the words as the sentence wrote them, which the rules' lexical stage
// matches against the word nodes' own texts.
#include "analysis/analyser/WordAnalyser.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace phrase_look_up {

// The most words one expression takes; with them the key stays well within
// the byte-sized length of the prefix search.
constexpr uint32_t kMaxPhraseWords = 6;
constexpr uint32_t kMaxKeyLength = 255;

// Whether a token can stand in an expression's record: the record's line
// syntax ends or skips a word at these characters.
bool IsPhraseWord(const CRefString& word) {
  if (word.IsEmpty() || (word.GetLength() == 1 && word.GetAt(0) == '~')) return false;
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    switch (word.GetAt(i)) {
      case '{': case ' ': case ';': case ':': case '*': case '"': case ',': case '(': case ')':
        return false;
      default:
        break;
    }
  }
  return true;
}

CRefString JoinWords(const CRefStringArray& words, uint32_t count) {
  CRefString text;
  for (uint32_t k = 0; k < count; ++k) {
    if (k != 0) text.AppendChar(' ');
    text.Append(words.GetAt(k));
  }
  return text;
}

}  // namespace phrase_look_up

uint32_t CSourceWordAnalyser::LookUpPhraseLength(const CRefStringArray& words) {
  using namespace phrase_look_up;
  CDictionaryTable* const host = GetHost();
  if (host == nullptr) return 0;
  // ends[k] is the length of the key of the first k + 1 words: a headword
  // found must end at one of them.
  uint32_t ends[kMaxPhraseWords] = {};
  uint32_t count = 0;
  CRefString key;
  while (count < words.GetCount() && count < kMaxPhraseWords &&
         IsPhraseWord(words.GetAt(count))) {
    const CRefString longer = MakeKey(JoinWords(words, count + 1));
    if (longer.GetLength() > kMaxKeyLength) break;
    key = longer;
    ends[count++] = key.GetLength();
  }
  while (count >= 2) {
    CAnalysisWordHandle found = NewLookUpWord(currentWord_);
    if (found.IsNull()) {
      TakeHandleStatus(found);
      return 0;
    }
    uint8_t length = 0;
    if (!host->FindLongestPrefix(key, length, found)) {
      TakeHostStatus();
      return 0;
    }
    // Any headword of two words or more that begins the text is at least
    // as long as the two words.
    if (length < ends[1]) return 0;
    uint32_t taken = count;
    while (ends[taken - 1] > length) --taken;
    if (ends[taken - 1] == length) return taken;
    // The headword ends inside word `taken`: look again without it.
    count = taken;
    key = key.Mid(0, ends[count - 1]);
  }
  return 0;
}

uint32_t CSourceWordAnalyser::AnalysePhrase(const CRefStringArray& words, uint8_t flag,
                                            CAttributeRecordListRef* records) {
  const uint32_t count = LookUpPhraseLength(words);
  if (count < 2 || GetStatus() != 0) return 0;
  const CRefString text = phrase_look_up::JoinWords(words, count);
  const CTransWord translation = AnalyseWord(text, flag, nullptr);
  if (GetStatus() != 0 || translation.GetCount() == 0 ||
      translation.GetSlotValue(CObjectPath(), kSlotUnknownWord).GetNumber() != 0) {
    return 0;
  }
  if (records == nullptr) return count;
  const CAttributeRecord record(GetLanguage(), text, static_cast<char>(kPosPhrase), 0,
                                CRefString::ConcatChar(text, ':'), translation, 0);
  if (record.GetStatus() != 0 || record.GetHeadCount() != count) return 0;
  CAttributeRecordArray* const array = OwnAttributeRecordArray(*records);
  if (array == nullptr || !array->Append(record)) {
    if (GetStatus() == 0) SetStatus(kStatusOutOfMemory);
    return 0;
  }
  return count;
}
