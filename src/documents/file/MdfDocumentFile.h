// CMdfDocumentFile: an MDF file read on import - the header pass that takes
// the document name and preserves the other header elements, and the
// segment reader that cuts the body into translatable segments.
//
// A segment ends after a sentence mark (! . : ?) followed, perhaps after
// closing quotes and brackets, by blanks (which it includes); after a tab
// (tabs lay out columns, each of which is read on its own); before an s or
// p group, but for a line break (pL) inside a sentence, which cuts no
// sentence in two; or at the end of the body. A full stop inside a
// word the known-word test accepts (an abbreviation) or followed directly
// by a non-blank (3.5) does not end it. Inline c and e groups travel inside
// the segment text as the lexer cut them; d elements, other groups and style definitions are
// dropped. So that every segment fits one record, a segment is also cut at
// a blank once it passes kMdfSegmentSoftBound bytes, and anywhere at
// kMdfSegmentHardBound bytes; a group that would carry it past the hard
// bound starts the next segment.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "documents/file/KnownWords.h"
#include "documents/file/MdfFile.h"

inline constexpr uint32_t kMdfSegmentSoftBound = 16 * 1024;
inline constexpr uint32_t kMdfSegmentHardBound = 32 * 1024;

// Decodes the escapes of a text run in place: a backslash and three digits
// become the byte of their value (modulo 256), except the escapes of '<',
// '>' and the backslash, which stay as written. A backslash not followed by
// three digits stays as text. True when anything was decoded.
bool UnescapeText(CRefString& text);

class CMdfDocumentFile : public CMdfFile {
 public:
  explicit CMdfDocumentFile(const CRefString& name) : CMdfFile(name, true) {}

  void ResetSegmentReader();
  // The header pass: the "da" element names the document, "dx" is
  // dropped, every other header element is preserved. True when the
  // status is 0.
  bool ReadDocumentHeader();
  // The next segment into out; false at the end of the body or on a file
  // status. Without `words` no abbreviation test is made.
  bool ReadParagraphText(IMdfKnownWords* words, int32_t session, CRefString& out);

 private:
  bool NextPiece();
  bool HandleGroup(std::string& out, bool& done);
  bool HandleCharacter(uint8_t c, IMdfKnownWords* words, int32_t session, std::string& out);
  size_t TakePlainRun(std::string& out);

  std::string piece_;
  std::string segment_;
  uint32_t position_ = 0;
  int32_t kind_ = 0;
  bool reread_ = false;
  int state_ = 1;
  int returnState_ = 1;
  // Where the current word starts in the segment being built.
  size_t wordStart_ = 0;
  // Whether the segment being built holds a word.
  bool wordSeen_ = false;
  // Whether a line break here stands inside the segment's sentence:
  // after a word of it, and not right after its final mark.
  bool InsideSentence() const { return wordSeen_ && (state_ == 1 || state_ == 2); }
};
