// The look-up of multi-word headwords ("ab und zu", "por favor", "in front
// of"): the words that follow one another in a sentence are joined by
// blanks, and the dictionary chain's longest-prefix search over their key
// gives the longest headword that begins them. Only a headword that ends
// where a word ends and takes two words or more counts; one that ends inside
// a word ("por favor" before "por favorito") is searched again without that
// word, so that a shorter expression still has its chance.
//
// A headword that the sentence's grammar cuts across is passed over, as
// the dictionaries hold many word sequences that are no unit in running
// text ("de la", "of the", "il mio", "n'est pas"): one that ends in a word
// that reads as a determiner (the article or possessive opens the noun
// phrase that goes on after it; a shorter headword still has its chance),
// one that begins with a definite article, a possessive or a demonstrative
// (the entry's translation has lost the determiner the target needs; "a
// lot of", "un po'" keep theirs), one whose words hold a verb form while
// the headword is no verb (the rules need the verb's own tense, person and
// negation, unless the headword is a formula, an interjection's class, that
// opens the sentence or a part of it after a punctuation mark), and a verb
// or adjective headword. German writes its
// nouns with a capital and its verb forms without: a capitalised word inside
// a German expression is no verb form, whatever else its spelling reads as ("nach
// Hause", "zu Hause": the dative of Haus, not a form of hausen).
//
// The expression found is analysed as one word (its readings, ranked and
// resolved as any word's are) and filed as an attribute record spelled with
// the words as the sentence wrote them, which the rules' lexical stage
// matches against the word nodes' own texts.
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/text/CharacterUtilities.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/grammar/LanguageCodes.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace phrase_look_up {

// The most words one expression takes; with them the key stays well within
// the byte-sized length of the prefix search.
constexpr uint32_t kMaxPhraseWords = 6;
constexpr uint32_t kMaxKeyLength = 255;
constexpr uint32_t kArticleDefinite = 0x1;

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

// Whether a word after an expression's first is written as a German noun:
// with a capital letter and lower-case letters after it.
bool IsGermanNounSpelling(int32_t language, const CRefString& word) {
  if (language != kLanguageGerman) return false;
  uint8_t caseClass = 0;
  bool hasAccent = false;
  CRefString pattern;
  ClassifyWordCaseAndAccents(CLangString(word, language), caseClass, hasAccent, pattern);
  return caseClass == kCaseCapitalInitial;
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

CRefString CSourceWordAnalyser::PhraseWordKey(const CRefString& word) {
  const void* const body = word.GetBody();
  if (body != nullptr) {
    for (uint32_t k = 0; k < kPhraseKeyMemo; ++k) {
      if (phraseKeyWords_[k].GetBody() == body) return phraseKeys_[k];
    }
  }
  CRefString key = MakeKey(word);
  if (body != nullptr) {
    phraseKeyWords_[phraseKeyNext_] = word;
    phraseKeys_[phraseKeyNext_] = key;
    phraseKeyNext_ = (phraseKeyNext_ + 1) % kPhraseKeyMemo;
  }
  return key;
}

bool CSourceWordAnalyser::MayBeginPhrase(CDictionaryTable& host, const CRefString& key,
                                         const uint32_t* ends, uint32_t count) {
  for (uint32_t k = count; k >= 2; --k) {
    // A failure is the prefix search's to meet and report.
    if (host.ContainsKey(key.Left(ends[k - 1])) || host.HasFailed()) return true;
  }
  return false;
}

bool CSourceWordAnalyser::MayBeginPhrase(const CRefString& first, const CRefString& second) {
  using namespace phrase_look_up;
  CDictionaryTable* const host = GetHost();
  if (host == nullptr || !IsPhraseWord(first) || !IsPhraseWord(second)) return false;
  // Most words begin no multi-word headword, which the dictionaries tell
  // from the first word alone; a failed one is left to the searches.
  return host->HasFailed() || host->MayBeginMultiWordKey(PhraseWordKey(first));
}

uint32_t CSourceWordAnalyser::LookUpPhraseLength(const CRefStringArray& words) {
  using namespace phrase_look_up;
  CDictionaryTable* const host = GetHost();
  if (words.GetCount() < 2 || !MayBeginPhrase(words.GetAt(0), words.GetAt(1))) return 0;
  // ends[k] is the length of the key of the first k + 1 words: a headword
  // found must end at one of them.
  uint32_t ends[kMaxPhraseWords] = {};
  uint32_t count = 0;
  // Keys are made character by character, a blank staying a blank: the
  // key of the joined words is the words' keys joined.
  CRefString key;
  while (count < words.GetCount() && count < kMaxPhraseWords &&
         IsPhraseWord(words.GetAt(count))) {
    const CRefString wordKey = PhraseWordKey(words.GetAt(count));
    const uint32_t joined = key.GetLength() + (count != 0 ? 1 : 0) + wordKey.GetLength();
    if (joined > kMaxKeyLength) break;
    if (count != 0) key.AppendChar(' ');
    key.Append(wordKey);
    ends[count++] = key.GetLength();
  }
  // Most runs of words begin no expression; the prefix search, which
  // reads the entry it ends on, is spared for them.
  if (count >= 2 && !MayBeginPhrase(*host, key, ends, count)) {
    TakeHostStatus();
    return 0;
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

CSourceWordAnalyser::SPhraseWordReadings CSourceWordAnalyser::ReadPhraseWord(
    const CRefString& word) {
  SPhraseWordReadings found;
  if (!LookUp(word, 0, 0)) return found;
  const uint8_t count = currentWord_.GetReadingCount();
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = currentWord_.GetReading(i);
    if (IsPhraseReading(reading)) continue;
    const uint8_t category = reading.GetCategory();
    if (category == kPosArticle) {
      found.determiner = true;
      if (reading.GetAttributes().HasAny(phrase_look_up::kArticleDefinite)) {
        found.definiteDeterminer = true;
      }
    }
    if (category == kPosPossessiveAdjective || category == kPosDemonstrative) {
      found.determiner = true;
      found.definiteDeterminer = true;
    }
  }
  found.verbFirst = count != 0 && currentWord_.GetReading(0).GetCategory() == kPosVerb;
  return found;
}

CSourceWordAnalyser::SPhraseWordReadings CSourceWordAnalyser::ReadPhraseToken(
    const CRefString& token, bool first) {
  CRefString parts[3];
  uint8_t hints[3] = {};
  if (!SplitContractions(token, parts[0], parts[1], parts[2], hints[0], hints[1], hints[2])) {
    return ReadPhraseWord(token);
  }
  // The edge of the token that meets the expression's own edge speaks for
  // the article and the determiner; any part may be the verb.
  SPhraseWordReadings found;
  int32_t last = 0;
  for (int32_t k = 0; k < 3; ++k) {
    if (parts[k].IsEmpty()) continue;
    const SPhraseWordReadings part = ReadPhraseWord(parts[k]);
    if (k == 0) found.definiteDeterminer = part.definiteDeterminer;
    found.verbFirst = found.verbFirst || part.verbFirst;
    last = k;
  }
  if (!first) {
    found.determiner = ReadPhraseWord(parts[last]).determiner;
  }
  return found;
}

bool CSourceWordAnalyser::IsPhraseAcrossGrammar(const CRefStringArray& words, uint32_t count,
                                                uint8_t category, bool opensSentence) {
  if (ReadPhraseToken(words.GetAt(0), true).definiteDeterminer) return true;
  if (ReadPhraseToken(words.GetAt(count - 1), false).determiner) return true;
  // A verb or adjective unit hides its head from the rules that build
  // verb groups (auxiliaries, negation, the infinitive after "to") and
  // make adjectives agree; such entries are mostly word sequences the
  // rules translate better word by word ("be late", "make noise").
  if (category == kPosVerb || category == kPosAdjective) return true;
  // A formula that opens its sentence, or a part of it after a punctuation
  // mark, is said whole, whatever its words read as alone ("Comment
  // allez-vous ?", "Je vais bien, merci", "Estimado señor", "Le menu, s'il
  // vous plaît"): the dictionaries class it as an interjection, and its
  // verb takes no tense or subject of the sentence's. Inside a clause such
  // a run is mostly words of the sentence ("não é" in "Isso não é possível").
  if (category == kPosNonGrammatical && opensSentence) return false;
  for (uint32_t k = 0; k < count; ++k) {
    if (k != 0 && phrase_look_up::IsGermanNounSpelling(GetLanguage(), words.GetAt(k))) continue;
    if (ReadPhraseToken(words.GetAt(k), k == 0).verbFirst) return true;
  }
  return false;
}

uint32_t CSourceWordAnalyser::AnalysePhrase(const CRefStringArray& words, uint8_t flag,
                                            CAttributeRecordListRef* records) {
  // Most runs begin no expression: they are told before the run is copied.
  uint32_t count = LookUpPhraseLength(words);
  if (count < 2 || GetStatus() != 0) return 0;
  CRefStringArray run = words;
  CTransWord translation;
  CRefString text;
  for (bool first = true;; first = false) {
    if (!first) count = LookUpPhraseLength(run);
    if (count < 2 || GetStatus() != 0) return 0;
    text = phrase_look_up::JoinWords(run, count);
    translation = AnalyseWord(text, flag, nullptr);
    if (GetStatus() != 0 || translation.GetCount() == 0 ||
        translation.GetSlotValue(CObjectPath(), kSlotUnknownWord).GetNumber() != 0) {
      return 0;
    }
    const uint8_t category = translation.GetInfoHandle(CObjectPath()).GetCategory();
    if (!IsPhraseAcrossGrammar(run, count, category, flag != 0)) break;
    if (GetStatus() != 0) return 0;
    // A shorter headword may still end before the word that was in the way.
    while (run.GetCount() >= count) run.RemoveAt(run.GetCount() - 1);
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
