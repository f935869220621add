// CKnownAbbreviations: a direction's answer to the known-word question of
// text reading (analysis/text/KnownWordTest.h). A word that ends in a
// period is known when the abbreviation set of the source dictionary chain
// holds it and the source word analyser reads it as a word. The set
// keeps its abbreviations as the dictionaries write them ("z.B."); both
// sides are compared folded to plain letters for the analyser's language
// and upper-cased, so that "Z.B." and "z.b." are found too. An analysis
// whose first reading says that no dictionary knows the word counts as no
// reading.
//
// It holds the set and the analyser without owning them; both must
// outlive it. A failure is kept for the caller to take: made without an
// analyser, it knows no word and fails every question; a status the
// analyser sets while it reads a word is taken from it and cleared. One
// thread; not copyable.
#pragma once

#include "analysis/text/KnownWordTest.h"
#include "base/strings/RefString.h"

class CWordAnalyserServices;
class CWordSet;

class CKnownAbbreviations final : public CKnownWordTest {
 public:
  // A null analyser stands for a direction without one.
  CKnownAbbreviations(const CWordSet& abbreviations, CWordAnalyserServices* analyser)
      : abbreviations_(&abbreviations), analyser_(analyser) {}

  bool IsKnownWord(const CRefString& word) override;

  // Whether a question since the last call failed; the mark is cleared.
  [[nodiscard]] bool TakeFailure() {
    const bool failed = failed_;
    failed_ = false;
    return failed;
  }

 private:
  const CWordSet* abbreviations_;
  CWordAnalyserServices* analyser_;
  bool failed_ = false;
};
