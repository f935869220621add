// The one question the reading of a text asks about its words: whether a
// word that ends in a period is a known word, an abbreviation ("z.B.",
// "etc.") whose period belongs to it, or a word with a sentence's period
// after it, which the reader cuts off as a word of its own.
//
// The text readers own the question; whoever reads a text answers it. A
// direction's answer is its source side's known abbreviations
// (analysis/analyser/KnownAbbreviations.h); a caller may answer by a rule
// of its own. The word comes as the text holds it, in Windows-1252.
#pragma once

#include "base/strings/RefString.h"

class CKnownWordTest {
 public:
  CKnownWordTest(const CKnownWordTest&) = delete;
  CKnownWordTest& operator=(const CKnownWordTest&) = delete;

  // True when the word, its period included, is a known word.
  virtual bool IsKnownWord(const CRefString& word) = 0;

 protected:
  CKnownWordTest() = default;
  // Not deleted through this interface: a reader only asks.
  ~CKnownWordTest() = default;
};
