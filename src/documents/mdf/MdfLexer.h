// CMdfMarkupLexer: cuts MDF text from a character source into tokens - a
// run of plain text, one group of elements, or a whole style definition -
// without parsing values. Next answers the token's kind:
//   -1 end of input or an error (the status says which: 0 is a clean end)
//    0 plain text (escapes left as written)   1 one d element
//    2 a group of s elements                  3 a group of p elements
//    4 one e element                          5 a group of another category
//    6 a group of c elements                  7 a "de" style definition up to
//                                                and including its "df" element
// A pa element starts a token of its own and ends its group; an sZ element
// ends its s group; d and e elements are single tokens.
//
// Tokens are bounded, so memory stays flat in document length: a text run
// is cut into several text tokens of at most kMdfMaxTextToken bytes, and a
// group or style definition over kMdfMaxMarkupToken bytes is refused with
// kMdfStatusOutOfRoom. Malformed markup (no flag digit, input ending inside
// an element, a "df" element with values, a style definition that stops
// before its "df") ends lexing with kMdfStatusMalformed. The source (not
// owned) is a byte source, whose window makes reading a byte and stepping
// back by up to one token's length cheap.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"
#include "documents/mdf/MdfSource.h"

inline constexpr uint32_t kMdfMaxTextToken = 16 * 1024;
inline constexpr uint32_t kMdfMaxMarkupToken = 1024 * 1024;

enum EMdfTokenKind : int32_t {
  kMdfTokenEnd = -1,
  kMdfTokenText = 0,
  kMdfTokenDocument = 1,
  kMdfTokenStyleRun = 2,
  kMdfTokenParagraph = 3,
  kMdfTokenExtra = 4,
  kMdfTokenOther = 5,
  kMdfTokenCharacter = 6,
  kMdfTokenStyleDefinition = 7,
};

class CMdfMarkupLexer final : public CMdfCharSource {
 public:
  explicit CMdfMarkupLexer(CMdfByteSource* source);

  int32_t Next() override;
  void Rewind() override;
  // Only n = 1 does something: the next Next answers the last token again.
  void BackUp(uint32_t n) override;
  void GetCurrent(CRefString& out) override;
  // The last token's bytes, valid until the next Next.
  const std::string& TokenText() const { return token_; }

 private:
  int32_t Kind() const;
  int32_t End(bool clean);
  // Rule for an element's code letter: d, e and pa elements begin tokens
  // of their own. Answers a token kind to return, or -2 to read on.
  int32_t OnCode(int32_t c, int& state);
  int32_t Step(int32_t c, int& state);

  CMdfByteSource* source_;
  std::string token_;
  uint32_t backUpLength_ = 0;
  bool style_ = false;
  char group_ = 0;
  char category_ = 0;  // of the element being read
  char code_ = 0;
  char inner_ = 0;  // the category of an element inside a style definition
};
