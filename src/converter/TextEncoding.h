// The character encodings of the text formats (plain text and HTML) beside
// the 8-bit ones their readers tell apart themselves: UTF-8 behind a
// byte-order mark, and UTF-16 in either byte order, which is read only
// behind its mark (without one it cannot be told from other bytes). A
// document read in one of them declares it (kPropertyEncoding) and is
// written back in it, with its mark. UTF-16 is turned into UTF-8 on its way
// in, through an unnamed temporary file, and back on its way out; the mark
// of UTF-8 is stepped over. Nothing here holds more than a buffer of the
// text. UTF-32, whose mark begins as UTF-16's does, is told apart by it and
// refused as an encoding the readers do not read.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/ByteInput.h"

namespace mdfconv {

inline constexpr char kPropertyEncoding = 'e';
// The single-byte code page (CodePages.h) of an HTML page that declares
// one other than Windows-1252, or of an RTF document (\ansicpgN); a value
// of 256 times a font's number and its RTF character set (\fcharsetN) for
// kPropertyFontCharset, and the RTF default font (\deffN) for
// kPropertyDefaultFont.
inline constexpr char kPropertyCodePage = 'c';
inline constexpr char kPropertyFontCharset = 'g';
inline constexpr char kPropertyDefaultFont = 'd';

enum ETextEncoding : int32_t {
  kEncodingPlain = 0,     // no mark: UTF-8 or Windows-1252, as the reader finds
  kEncodingUtf8Mark = 1,  // UTF-8 behind its mark
  kEncodingUtf16Le = 2,
  kEncodingUtf16Be = 3,
  // Told by EncodingOfMark only; never declared.
  kEncodingUtf32 = 4,
};

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The encoding the input's first bytes mark; the input starts over.
ETextEncoding EncodingOfMark(CByteInput& input);

// Whether a byte no text of the encodings above holds (a zero) stands in
// the input, as it does in UTF-16 without its mark or in UTF-32; the input
// starts over.
bool HoldsZeroByte(CByteInput& input);

// UTF-16 behind its mark, the mark left out, as UTF-8 into a new unnamed
// temporary file, which the caller closes; a pair of halves is one code
// point. Null (kMalformed in `result`) for a half without its partner or an
// odd number of bytes, which no UTF-16 text holds, or when the file cannot
// be written (kOutputUnwritable).
std::FILE* Utf16ToUtf8File(CByteInput& input, bool bigEndian, int& result);

// Writes UTF-8 bytes as UTF-16 in the byte order, its mark first; bytes
// that are not UTF-8 are taken as Windows-1252. A sequence may be cut
// between two calls of Put.
// Whether a character Windows-1252 lacks belongs in a word: a letter of any
// script, a mark that goes with one, or the no-break hyphen. The readers code such a character
// into the text (AppendCharacterCode), so that its word reaches the
// translation whole and comes back whole; any other (symbols, emoji,
// punctuation and spaces of other scripts, controls, halves of UTF-16
// pairs) they carry as an inline object, which is no part of a word.
bool IsWordCharacter(uint32_t code);
// Whether the readers carry the character as an inline object of its own:
// one Windows-1252 lacks that belongs in no word.
bool IsObjectCharacter(uint32_t code);

class CUtf16Output final : public IByteSink {
 public:
  CUtf16Output(CByteOutput& output, bool bigEndian);
  void Put(const char* bytes, size_t length) override;
  // Ends a cut sequence as its bytes; true when nothing failed.
  bool Finish();

 private:
  void Unit(uint32_t unit);
  void CodePoint(uint32_t code);

  CByteOutput& output_;
  bool bigEndian_;
  uint8_t pending_[4] = {};
  size_t pendingLength_ = 0;
};

}  // namespace mdfconv
