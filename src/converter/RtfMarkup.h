// What the RTF reader and writer share: the control words the converter
// knows, by what they do, and the reading of one control word or symbol
// with its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/CodePages.h"
#include "converter/DocumentEvents.h"

namespace mdfconv {

enum class ERtfWord : uint8_t {
  kOther,             // anything else: kept where it stands
  kDestination,       // a group it opens is kept whole and not read
  kFontTable,
  kStyleSheet,
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kFont,
  kFontSize,
  kPlain,
  kCharacterFormat,   // a character format not mapped: carried with the runs
  kParagraphEnd,      // \par and the ends of table cells and rows
  kSection,
  kParagraphDefault,  // \pard
  kStyle,             // \s
  kBasedOn,
  kOtherStyleKind,    // \cs \ds \ts: a style that is no paragraph style
  kLine,
  kTab,
  kSpecial,           // a character by name (\emdash, \lquote ...)
  kUnicode,
  kUnicodeSkip,
  kBin,
};

// What the word does, and for kSpecial the Windows-1252 byte it stands for.
ERtfWord RtfWordKind(std::string_view word, uint8_t& special);

// One control word or control symbol as it stood, after its backslash.
struct SRtfWord {
  std::string raw;      // from the backslash on, with the space that ends a word
  std::string name;     // the letters of a word; empty for a symbol
  char symbol = 0;      // a symbol's character
  bool hasParameter = false;
  int32_t parameter = 0;
};

// Reads the word or symbol after a backslash (already taken); kOk,
// kMalformed at the end of the input, kPastLimit for a word or number
// out of bounds.
int ReadRtfWord(CByteInput& input, SRtfWord& word);

// The character formats the converter does not map, as the writer puts
// them back: each word's text by its name, in the names' order.
using CRtfCarriedFormats = std::map<std::string, std::string>;
std::string JoinRtfFormats(const CRtfCarriedFormats& formats);

// The code pages of an RTF document's bytes (\'hh and 8-bit bytes): a
// font's character set (\fcharsetN, or the set of its \cpgN) names it;
// the default set (1), and a font with none, stand for the document's page
// (\ansicpgN); text in no font is in the default font's (\deffN). The
// sets of several bytes a character and the symbol sets have no page here:
// their bytes stay Windows-1252, as they always were read.
class CRtfCodePages {
 public:
  void SetDocument(int32_t codePage);
  void SetDefaultFont(int32_t font) { defaultFont_ = font; }
  void SetFontCharset(int32_t font, int32_t charset);
  // The page of text in the font (-1: in none).
  const SCodePage& Of(int32_t font) const;
  int32_t Document() const { return document_->number; }

 private:
  const SCodePage* document_ = &Windows1252Page();
  int32_t defaultFont_ = -1;
  std::map<int32_t, const SCodePage*> fonts_;
};

// A group the reader keeps whole, in pieces: its markup, and the texts of
// the destinations in it that hold text to translate (notes, headers and
// footers, comments, the text of shapes and text boxes), each text in
// Windows-1252 with the blanks around it left to the markup.
struct SRtfPiece {
  bool text = false;
  std::string bytes;
  // A text's font and unicode skip.
  int32_t font = -1;
  int32_t skip = 1;
};

// Whether a kept group (from its "{") may hold such destinations, by the
// word it opens with.
bool MayHoldRtfText(const std::string& group);

// Splits the group (from its "{" to its "}") into pieces; false, with no
// pieces, when it holds no text with a letter in it. Written back - the
// markup as it is, each text escaped - the pieces give the group again.
// The group's bytes are read in the code pages of the fonts in force
// (`font` and `skip` are the font and the unicode skip where it opens).
bool SplitRtfTexts(const std::string& group, std::vector<SRtfPiece>& pieces, const CRtfCodePages& pages,
                   int32_t font, int32_t skip);

// A group's end that takes a paragraph back below the group it began in
// restores formats the paragraph never saw: the kept "}" carries them,
// after a NUL byte, for the writer. Decoding answers false for a "}"
// without them.
std::string RtfGroupEnd(const SCharFormat& restored);
bool RestoredByGroupEnd(const std::string& raw, SCharFormat& restored);

// One control word of bytes held whole, whose backslash stands at `at`:
// its name (empty for a control symbol), its parameter (`hasParameter`
// false: none; at most nine digits are read) and where it ends, after the
// blank that ends a word and after the two hex digits of \'hh.
// REQUIRES: raw[at] == '\\'
size_t ScanRtfWord(const std::string& raw, size_t at, std::string_view& name, int32_t& parameter,
                   bool& hasParameter);

// The unicode skip (\ucN) a run's carried markup sets; 1 where it sets
// none. The reader carries \ucN among a run's character formats whenever
// it is not 1.
int32_t RtfUnicodeSkipOf(const std::string& markup);

// The unicode skip and the font in force at `end` of a kept group's bytes
// (a NUL byte that stands for a text) when `skip` and `font` were in force
// at its start: the \ucN and \fN words of the groups still open there.
void RtfStateAt(const std::string& raw, size_t end, int32_t& skip, int32_t& font);

// A kept character Windows-1252 lacks, as the reader keeps it: a \uN word
// with its fallback characters, after the \ucN word that stood right
// before it, if one did. False for any other object; `leading` is that
// \ucN's N (-1: none), `fallbacks` how many characters follow the \uN
// (a \'hh, a control word or a control symbol each counting one).
bool RtfUnicodeObject(const std::string& raw, int32_t& leading, int32_t& fallbacks);

// Where the NUL bytes that stand for texts are in a kept object's bytes
// (added to `slots`): every one not inside a \binN word's data, which may
// hold any byte. Scans from `from` and answers where it stopped (at the
// end, or before a word the bytes cut off), with the data still to pass
// over in `binaryLeft`: the bytes may come in pieces.
size_t FindRtfTextSlots(const std::string& raw, size_t from, uint64_t& binaryLeft, std::vector<size_t>& slots);

}  // namespace mdfconv
