#include "analysis/sentence/SentenceStartVerb.h"

#include <vector>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/InputSentence.h"
#include "base/strings/CharTables.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"

namespace {

bool StartsWithCapital(const CRefString& text) {
  if (text.IsEmpty()) return false;
  const auto first = static_cast<uint8_t>(text.GetAt(0));
  return ToUpperChar(first) == first && ToLowerChar(first) != first;
}

bool StartsInLowerCase(const CRefString& text) {
  if (text.IsEmpty()) return false;
  const auto first = static_cast<uint8_t>(text.GetAt(0));
  return ToUpperChar(first) != first;
}

// The source reading of alternative `index` (from 0).
CTransInfoHandle SourceReading(const CTransWord& word, uint32_t index) {
  return word.GetSourceReading(static_cast<int32_t>(index) + 1);
}

bool ReadsLowerCaseHeadword(const CTransWord& word, uint32_t index) {
  const CTransInfoHandle source = SourceReading(word, index);
  return source.GetBody() != nullptr && StartsInLowerCase(source.GetEntryText());
}

bool ReadsVerb(const CTransWord& word, uint32_t index) {
  const CTransInfoHandle source = SourceReading(word, index);
  return source.GetBody() != nullptr && source.GetCategory() == kPosVerb;
}

bool ReadsCapitalisedHeadword(const CTransWord& word, uint32_t index) {
  const CTransInfoHandle source = SourceReading(word, index);
  return source.GetBody() != nullptr && StartsWithCapital(source.GetEntryText());
}

// The sentence's closing mark: its last punctuation token, when that is
// the last token or only punctuation follows it.
char ClosingMark(const CSharedWordList& words) {
  for (uint32_t i = words.GetCount(); i > 0; --i) {
    const CRefString& text = words.GetText(i - 1);
    if (ClassifyToken(text) != kTokenClassPunctuation) return '\0';
    if (text.GetLength() == 1 && (text.GetAt(0) == '?' || text.GetAt(0) == '!')) {
      return text.GetAt(0);
    }
  }
  return '\0';
}

}  // namespace

bool IsVerbLikelyAtSentenceStart(CWordAnalyserServices& analyser, const CSharedWordList& words,
                                 uint32_t first) {
  if (first + 1 >= words.GetCount()) return false;
  const CRefString& next = words.GetText(first + 1);
  if (ClassifyToken(next) != kTokenClassWord) return false;
  // The plain look-up is the one the analyser keeps; the tests of a part
  // of speech then answer from it.
  if (!analyser.LookUp(next, 0, 0)) return false;
  if (analyser.LookUp(next, 0, kPosPersonalPronoun)) return true;
  // A verb right behind says the first word is its subject ("Essen ist
  // fertig!").
  return ClosingMark(words) != '\0' && !analyser.LookUp(next, 0, kPosVerb);
}

bool MayPutVerbAlternativesFirst(const CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection || word.GetCount() < 2) return false;
  const uint32_t count = word.GetCount();
  uint32_t firstLive = count;
  for (uint32_t i = 0; i < count && firstLive == count; ++i) {
    if (!word.IsExcluded(i)) firstLive = i;
  }
  if (firstLive == count || !ReadsCapitalisedHeadword(word, firstLive)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!word.IsExcluded(i) && ReadsLowerCaseHeadword(word, i) && ReadsVerb(word, i)) return true;
  }
  return false;
}

bool PutVerbAlternativesFirst(CTransWord& word) {
  if (!MayPutVerbAlternativesFirst(word)) return false;
  const uint32_t count = word.GetCount();
  // Every reading of the lower-case spelling goes first, not only its
  // verbs: "Como" before a pronoun is the question word more often than a
  // form of "comer".
  std::vector<uint32_t> order;
  order.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!word.IsExcluded(i) && ReadsLowerCaseHeadword(word, i)) order.push_back(i);
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (word.IsExcluded(i) || !ReadsLowerCaseHeadword(word, i)) order.push_back(i);
  }
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr) return false;
  const CPairRefArray alternatives = body->Alternatives();
  const CFlagArray excluded = body->Excluded();
  const CIntArray scores = body->Scores();
  // A copy cut short by memory leaves the word as it was.
  if (alternatives.GetCount() != count || excluded.GetCount() != count ||
      scores.GetCount() != count) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    body->AlternativesRef().ItemAt(i) = alternatives.GetAt(order[i]);
    body->ExcludedRef().ItemAt(i) = excluded.GetAt(order[i]);
    body->ScoresRef().ItemAt(i) = scores.GetAt(order[i]);
  }
  return true;
}
