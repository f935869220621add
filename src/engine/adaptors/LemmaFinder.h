// CLemmaFinder: the headword questions the engine's lemma requests ask of a
// direction's source analyser. It works on the analyser it is given (it is
// that analyser's view, not an object of its own) and answers from the
// analyser's dictionary chain with the chain's current order:
//   IsHeadword              the word, folded to plain letters and upper-cased,
//                           is the key of a dictionary entry;
//   ReduceWordWithContext   the headword of the first reading the analyser
//                           finds for the word as written: the exact
//                           headword, a recognised inflected form or a host
//                           with its clitics split off, narrowed to the
//                           readings whose case and accents fit the word
//                           (a headword matched with other capitals comes
//                           back in the word's own);
//   ReduceWord              the same for the word's folded key, so that no
//                           reading is dropped for the way the word is
//                           written, and the headword keeps the
//                           dictionary's spelling;
//   FindRoot                the word itself when it is a headword, else what
//                           ReduceWordWithContext finds, else what ReduceWord
//                           finds.
// Texts that find nothing answer the empty text.
//
// Status: each operation starts from a clear analyser status; a failure the
// analyser meets (a dictionary's TBL code, 3000 for memory) stays in the
// analyser's status word for the engine to take, and ends FindRoot at the
// step that met it. Holds a pointer to the analyser,
// which must outlive it; a value, cheap to copy.
#pragma once

#include "analysis/analyser/AnalysisServices.h"
#include "base/strings/RefString.h"

class CLemmaFinder {
 public:
  explicit CLemmaFinder(CWordAnalyserServices& analyser) : analyser_(&analyser) {}

  bool IsHeadword(const CRefString& word) const;
  CRefString ReduceWord(const CRefString& word) const;
  CRefString ReduceWordWithContext(const CRefString& word) const;
  CRefString FindRoot(const CRefString& word) const;

 private:
  // The word folded to plain letters in the analyser's language and
  // upper-cased: the form in which the dictionaries key their entries.
  CRefString MakeKey(const CRefString& word) const;
  // The entry text of the first reading the analysis of `text` leaves;
  // empty when none does or the analyser failed.
  CRefString FirstHeadword(const CRefString& text) const;

  CWordAnalyserServices* analyser_;
};
