// The source dictionary as a list of all its written words: its headwords
// and every inflected form of them. Forms are not stored as words: the form
// index lists, under a form's key, the headwords that have a form with that
// key, and the inflector generates the forms again to compare them.
//
// Two orders meet here: keys (folded, upper-cased) sort by their bytes, as
// the tables keep them; the texts under one key sort in dictionary order,
// the exact comparison of the texts.
#include <cstdint>

#include "analysis/analyser/WordAnalyser.h"
#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/reading/EntryContainers.h"
#include "model/words/WordHandle.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/dictionaries/HeadwordOrder.h"

namespace {

bool SameUpper(const CRefString& a, const CRefString& b) {
  return a.GetUpper().Compare(b.GetUpper(), 0) == kCompareEqual;
}

bool HoldsSameUpper(const CRefStringArray& texts, const CRefString& word) {
  for (uint32_t i = 0; i < texts.GetCount(); ++i) {
    if (SameUpper(texts.GetAt(i), word)) return true;
  }
  return false;
}

// Dictionary order: the exact comparison of the texts.
bool ComesBefore(const CRefString& a, const CRefString& b) {
  return a.Compare(b, 0) == kCompareLess;
}

// The nearest text after (or before) a word among the texts offered: a
// text qualifies when its key lies beyond the word's key, or on the same
// key when the text itself lies beyond the word in dictionary order.
class CNeighbourChoice {
 public:
  CNeighbourChoice(const CRefString& word, int32_t language, bool next)
      : word_(word), key_(MakeDictionaryKey(word, language)), language_(language), next_(next) {}

  const CRefString& GetKey() const { return key_; }
  const CRefString& GetBest() const { return best_; }

  // Keeps the first (going backwards, the last) qualifying text in
  // dictionary order; true when one has been kept so far.
  bool Offer(const CRefStringArray& texts) {
    for (uint32_t i = 0; i < texts.GetCount(); ++i) {
      const CRefString& text = texts.GetAt(i);
      if (!Qualifies(text)) continue;
      if (best_.IsEmpty() || (next_ ? ComesBefore(text, best_) : ComesBefore(best_, text))) {
        best_ = text;
      }
    }
    return !best_.IsEmpty();
  }

 private:
  bool Qualifies(const CRefString& text) const {
    const int32_t order = CompareBytes(MakeDictionaryKey(text, language_), key_);
    if (order != 0) return next_ ? order > 0 : order < 0;
    return next_ ? ComesBefore(word_, text) : ComesBefore(text, word_);
  }

  CRefString word_;
  CRefString key_;
  int32_t language_;
  bool next_;
  CRefString best_;
};

}  // namespace

CRefString CSourceWordAnalyser::MakeKey(const CRefString& word) const {
  return MakeDictionaryKey(word, GetLanguage());
}

bool CSourceWordAnalyser::HostFailed() {
  TakeHostStatus();
  return GetStatus() != 0;
}

bool CSourceWordAnalyser::FindHeadwordEntry(const CRefString& key, CEntryWordHandle& entry) {
  entry = NewEntryWord(GetLanguage(), GetOtherLanguage());
  GetHost()->FindEntry(key, entry);
  return !HostFailed();
}

bool CSourceWordAnalyser::CollectIndexedForms(const CRefString& key, CRefStringArray& forms) {
  CCodedTextArray items;
  const bool listed = GetHost()->LookUpSecondaryIndex(key, items);
  if (HostFailed()) return false;
  if (!listed) return true;
  CInflector* inflector = module_.Get() != nullptr ? module_.Get()->GetInflector() : nullptr;
  const CLangString surface(key, GetLanguage());
  CRefString previous;
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    const CRefString& headword = items.GetAt(i).text;
    if (i > 0 && headword.Compare(previous, 0) == kCompareEqual) continue;
    previous = headword;
    CAnalysisWordHandle plain(GetLanguage(), GetOtherLanguage());
    const bool found = GetHost()->FindEntry(MakeKey(headword), plain);
    if (HostFailed()) return false;
    // A headword the dictionary no longer holds is skipped.
    if (!found || plain.GetReadingCount() == 0) continue;
    inflector_.GuessNounGenders(plain);
    CResolvedWordHandle resolved;
    resolved.AssignFromWord(plain);
    if (inflector != nullptr) inflector->IsFormOfEntry(surface, items, resolved, forms);
    if (HostFailed()) return false;
  }
  return true;
}

bool CSourceWordAnalyser::CollectKeyTexts(const CRefString& key, bool headwordKey,
                                          CRefStringArray& texts) {
  if (!headwordKey) return CollectIndexedForms(key, texts);
  CEntryWordHandle entry;
  if (!FindHeadwordEntry(key, entry)) return false;
  for (uint8_t r = 0; r < entry.GetReadingCount(); ++r) texts.Add(entry.GetReadingEntryText(r));
  return true;
}

bool CSourceWordAnalyser::IsDictionaryWord(const CRefString& word) {
  if (GetHost() == nullptr) return false;
  SetStatus(0);
  const CRefString key = MakeKey(word);
  // The headwords first: the forms cost the inflector's work.
  CRefStringArray texts;
  if (!CollectKeyTexts(key, true, texts)) return false;
  if (HoldsSameUpper(texts, word)) return true;
  if (!GetHost()->HasSecondaryIndex()) return false;
  texts.RemoveAll();
  return CollectKeyTexts(key, false, texts) && HoldsSameUpper(texts, word);
}

CRefString CSourceWordAnalyser::FindNeighbourWord(const CRefString& word, bool next) {
  if (GetHost() == nullptr) return CRefString();
  SetStatus(0);
  CNeighbourChoice choice(word, GetLanguage(), next);
  // The word's own key first: its other spellings, then its forms.
  CRefStringArray texts;
  if (!CollectKeyTexts(choice.GetKey(), true, texts)) return CRefString();
  if (choice.Offer(texts)) return choice.GetBest();
  if (GetHost()->HasSecondaryIndex()) {
    texts.RemoveAll();
    if (!CollectKeyTexts(choice.GetKey(), false, texts)) return CRefString();
    if (choice.Offer(texts)) return choice.GetBest();
  }
  // Then the keys beyond it. A key can give no word: a form-index key
  // whose headwords the dictionary no longer holds, an English possessive
  // the index files under its plural, a record left without readings. The
  // search then goes on to the next key, and ends only where the keys end.
  CRefString at = choice.GetKey();
  for (;;) {
    uint8_t headwordKey = 0;
    const CRefString key = next ? GetHost()->FindNextKey(at, headwordKey)
                                : GetHost()->FindPreviousKey(at, headwordKey);
    if (HostFailed() || key.IsEmpty()) return CRefString();
    // A table answering a key that is not beyond the last one would never
    // let the walk end.
    const int32_t step = CompareBytes(key, at);
    if (next ? step <= 0 : step >= 0) return CRefString();
    texts.RemoveAll();
    if (!CollectKeyTexts(key, headwordKey != 0, texts)) return CRefString();
    if (choice.Offer(texts)) return choice.GetBest();
    at = key;
  }
}

CRefString CSourceWordAnalyser::FindNextWord(const CRefString& word) {
  return FindNeighbourWord(word, true);
}

CRefString CSourceWordAnalyser::FindPreviousWord(const CRefString& word) {
  return FindNeighbourWord(word, false);
}

CRefString CSourceWordAnalyser::FindNearestWord(const CRefString& word) {
  SetStatus(0);
  if (GetHost() == nullptr) return CRefString();
  if (IsDictionaryWord(word)) return word;
  if (GetStatus() != 0) return CRefString();
  const CRefString previous = FindPreviousWord(word);
  if (!previous.IsEmpty() || GetStatus() != 0) return previous;
  return FindNextWord(word);
}
