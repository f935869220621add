#include "engine/adaptors/LemmaFinder.h"

#include <cstdint>

#include "base/strings/LangString.h"
#include "model/words/WordHandle.h"

namespace {

// The model's look-up flag that asks for words which are no headword
// themselves: inflected forms and clitic hosts are analysed too.
constexpr uint8_t kAnalyseForms = 1;

}  // namespace

CRefString CLemmaFinder::MakeKey(const CRefString& word) const {
  CLangString folded(word, analyser_->GetLanguage());
  folded.FoldToPlainLetters();
  CRefString key = folded.GetText();
  key.MakeUpper();
  return key;
}

bool CLemmaFinder::IsHeadword(const CRefString& word) const {
  analyser_->SetStatus(0);
  if (word.IsEmpty()) return false;
  CResolvedWordHandle entry;
  analyser_->MakeWordHandle(MakeKey(word), entry);
  return analyser_->GetStatus() == 0 && entry.GetReadingCount() != 0;
}

CRefString CLemmaFinder::FirstHeadword(const CRefString& text) const {
  analyser_->SetStatus(0);
  if (text.IsEmpty()) return CRefString();
  // The analysis may rewrite its text (a clitic host replaces the word).
  CRefString work = text;
  CResolvedWordHandle word;
  if (!analyser_->SplitCompound(work, word, kAnalyseForms) || analyser_->GetStatus() != 0) {
    return CRefString();
  }
  for (uint8_t r = 0; r < word.GetReadingCount(); ++r) {
    if (word.GetReadingState(r) != 0) continue;
    const CRefString headword = word.GetReadingEntryText(r);
    if (!headword.IsEmpty()) return headword;
  }
  return CRefString();
}

CRefString CLemmaFinder::ReduceWordWithContext(const CRefString& word) const {
  return FirstHeadword(word);
}

CRefString CLemmaFinder::ReduceWord(const CRefString& word) const {
  return FirstHeadword(MakeKey(word));
}

CRefString CLemmaFinder::FindRoot(const CRefString& word) const {
  if (IsHeadword(word)) return word;
  // A failure ends the search: a later step would clear it and guess on.
  if (analyser_->GetStatus() != 0) return CRefString();
  CRefString root = ReduceWordWithContext(word);
  if (!root.IsEmpty() || analyser_->GetStatus() != 0) return root;
  return ReduceWord(word);
}
