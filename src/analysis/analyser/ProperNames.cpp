// Names in running text. A word written as a name (a capital, then small
// letters) that the source language's name list knows is a given name or a
// place, even where the dictionaries also know a common word of that
// spelling: "Tom" is not the tomcat, "Bill" in mid-sentence not an invoice.
// It passes through as a proper noun, unchanged and with its capital.
//
// The dictionaries keep the word when they know the capitalised spelling
// itself ("English", "March", a German noun, a place with a translation of
// its own): then the capital belongs to that headword. At the start of a
// sentence every word has a capital, so there the common reading keeps its
// chance unless it is a noun alone ("Tom" is read as the name, "Will" and
// "May" as the verbs, "Young" as the adjective). The list decides in every
// language, so a German capital alone never makes a name.
//
// Only running text is read so: a dictionary request for "Tom" still finds
// the entry "tom" (AnalyseToken is unchanged, and so is its cache).
#include "analysis/analyser/WordAnalyser.h"
#include "base/core/Status.h"
#include "base/strings/CharTables.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "morphology/LanguageTableProvider.h"

namespace proper_names {

constexpr bool kNamePhrasesAs11 = true;

bool IsCapital(uint8_t c) { return ToUpperChar(c) == c && ToLowerChar(c) != c; }
bool IsSmall(uint8_t c) { return ToLowerChar(c) == c && ToUpperChar(c) != c; }

// A capital, then small letters only; two letters at least.
bool IsWrittenAsName(const CRefString& word) {
  const uint32_t length = word.GetLength();
  if (length < 2 || !IsCapital(static_cast<uint8_t>(word.GetAt(0)))) return false;
  for (uint32_t i = 1; i < length; ++i) {
    if (!IsSmall(static_cast<uint8_t>(word.GetAt(i)))) return false;
  }
  return true;
}

bool HasOnlyNounReadings(const CTransWord& word) {
  const auto count = static_cast<int32_t>(word.GetCount());
  for (int32_t alternative = 1; alternative <= count; ++alternative) {
    const CTransInfoHandle source = word.GetSourceReading(alternative);
    if (source.GetBody() != nullptr && source.GetCategory() != kPosNoun) return false;
  }
  return true;
}

// The text the first word of a token stands for: the part a contraction
// was cut into ("Tom" of "Tom's"), else the token.
CRefString FirstWordText(const CTransWordArray& words, const CRefString& token) {
  const CRefString literal =
      words.GetAt(0).GetSlotValue(CObjectPath(), kSlotLiteralWord).GetStoredText();
  return literal.IsEmpty() ? token : literal;
}

}  // namespace proper_names

using proper_names::FirstWordText;
using proper_names::kNamePhrasesAs11;
using proper_names::IsCapital;
using proper_names::HasOnlyNounReadings;
using proper_names::IsWrittenAsName;

bool CSourceWordAnalyser::NameGoesFirst(const CRefString& name, uint8_t flag) {
  // The capitalised spelling as a headword of its own. A spelling the
  // dictionaries lack in capitals comes back as one reading of its own
  // text without a part of speech, which tells nothing.
  ClearCurrentWord();
  if (LookUp(name, flag, 0)) {
    const CResolvedWordHandle& word = currentWord_;
    for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
      if (word.GetReadingState(i) != 0 || word.GetReadingCategory(i, kNamePhrasesAs11) == 0) {
        continue;
      }
      if (IsCapital(static_cast<uint8_t>(word.GetReadingEntryText(i).GetAt(0)))) return false;
    }
  }
  return GetStatus() == 0;
}

CTransWordArray CSourceWordAnalyser::AnalyseSentenceToken(const CRefString& token, uint8_t flag,
                                                          CAttributeRecordListRef* records) {
  CTransWordArray words = AnalyseToken(token, flag, records);
  if (GetStatus() != 0 || words.GetCount() == 0) return words;
  const CWordSet* names = provider_ != nullptr ? provider_->FindNames(GetLanguage()) : nullptr;
  if (names == nullptr) return words;
  const CRefString name = FirstWordText(words, token);
  if (!IsWrittenAsName(name) || !names->Contains(name)) return words;
  // At the start of a sentence the common word gives way only where the
  // analysis read it as a noun alone.
  if ((flag != 0 && !HasOnlyNounReadings(words.GetAt(0))) || !NameGoesFirst(name, flag)) {
    return GetStatus() != 0 ? CTransWordArray() : words;
  }
  CTransWord& first = words.ItemAt(0);
  first.SetSinglePair(name, kPosNoun, 1, name, GetLanguage(), GetOtherLanguage());
  first.SetSlotValue(CObjectPath(), kSlotLiteralWord, CTaggedValue(name));
  first.SetSlotValue(CObjectPath(), kSlotCapitalized, CTaggedValue(kValueTrue));
  if (first.GetStatus() != 0 || (first.GetBody() != nullptr && first.GetBody()->GetStatus() != 0)) {
    SetStatus(kStatusOutOfMemory);
    return CTransWordArray();
  }
  return words;
}
