// IParagraphSplitter: cuts the tagged text of one paragraph (MDF text:
// markup elements from '<' to '>', characters escaped as a backslash and
// three digits) into tokens, each with the markup that stood in front of
// it. Blanks and tabs between tokens are dropped; a token's escapes are
// decoded, so '<', '>' and the backslash come back as themselves.
//
// Token kinds: 0 a word, 1 a number (or a word with digits), 2 punctuation,
// 6 a word with the full stop after it (the caller decides whether that is
// an abbreviation). CSimpleParagraphSplitter is a plain implementation of
// the interface; the document translation takes any.
#pragma once

#include <cstdint>
#include <string>

#include "base/RefString.h"

enum : int32_t {
  kSplitWord = 0,
  kSplitNumber = 1,
  kSplitPunctuation = 2,
  kSplitWordWithStop = 6,
};

class IParagraphSplitter {
 public:
  virtual ~IParagraphSplitter() = default;
  // Starts over on the text (kept as a shared copy).
  virtual void Start(const CRefString& text) = 0;
  // The next token and the markup before it; false at the end, when `gap`
  // holds the markup after the last token and `token` is empty.
  virtual bool Next(CRefString& gap, CRefString& token, int32_t& kind) = 0;
};

class CSimpleParagraphSplitter final : public IParagraphSplitter {
 public:
  void Start(const CRefString& text) override {
    text_ = text;
    position_ = 0;
  }
  bool Next(CRefString& gap, CRefString& token, int32_t& kind) override;

 private:
  // The character at the position, escapes decoded; `width` receives how
  // many bytes of the text it takes. -1 at the end.
  int Peek(uint32_t at, uint32_t& width) const;

  CRefString text_;
  uint32_t position_ = 0;
};
