// MDF on both sides of the converter. CMdfWriter receives a document's
// events and writes the MDF the engine reads: the "dx0" and "da0" header,
// the properties as "dt" elements, the fonts ("dh0"), the style
// definitions ("de0" ... "df0", each stating the default of every
// character format below), a text-free "s" group, then the body:
//   "pa"  a paragraph of a defined style;
//   "ca" "cb" "cc"  bold, italic, underline (logicals), "cg" the font and
//         "ci" the size (numbers; 9999 and 0 mean the style's), "co" the
//         inline-object anchor, "cM" the origin's inline markup (bytes):
//         flagged c elements, which the engine carries with the words;
//   "pL"  a line break with its markup (bytes, when it had some): a p
//         element, so that the engine translates the words on either side
//         of the break on their own;
//   "sZ"  markup between paragraphs, in pieces of at most kMaxCarriedPiece
//         bytes, each an s group and so a record of its own that the engine
//         passes over;
//   "eO"  a piece of inline object n's markup (a number and bytes), which
//         the engine keeps in its record;
//   "eI"  the formats before it are those the paragraph begins in;
//   "pO"  object n's text follows, to be translated on its own;
//   "eB" "eA"  a blank stood before (after) object n;
//   "eC"  the formats object n stood in (a number and bytes: a digit of
//         bold 1, italic 2 and underline 4, then the inline markup);
//   "es"  a section break;
// and text with '<', '>' and the backslash escaped and NUL bytes dropped.
// Bytes values are eight digits of their length and the bytes with '<',
// '>', the backslash and NUL escaped. String values lose '"' and '>',
// which they cannot hold. The header's "dl0" names the translation's
// languages (written by the documents), "dy0" the source file.
//
// ReadMdf streams an MDF file into events: every declaration (fonts,
// styles, properties, wherever they stand) first, then the body; a markup
// element longer than kMaxMdfElement, or input that ends inside one, is
// refused (kMalformed). CMdfEventReader does the same a step at a
// time, for a writer that pulls the document while it writes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"

namespace mdfconv {

inline constexpr size_t kMaxMdfElement = 64 * 1024;
// The most bytes of carried markup one element holds, escaped at most four
// times as long: far below what the engine's records hold.
inline constexpr size_t kMaxCarriedPiece = 4096;
// The font number that stands for the style's font.
inline constexpr int32_t kStyleFontNumber = 9999;
// Style numbers of MDF documents start here, the first one being the root.
inline constexpr int32_t kFirstMdfStyle = 1024;

class CMdfWriter final : public IDocumentEvents {
 public:
  explicit CMdfWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string& name) override { name_ = name; }
  void DeclareFont(int32_t index, const std::string& name) override;
  void DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) override;
  void DeclareProperty(char code, int32_t value) override;
  void DeclareSource(const std::string& path, const std::string& fingerprint) override;
  // The body goes to a temporary file until End writes the header, then
  // the body, to the output.
  void StylesFollow() override;
  void BeginParagraph(int32_t style) override;
  void ParagraphFormat(const SCharFormat& format) override;
  void Format(const SCharFormat& format) override { pending_ = format; }
  void Text(const char* bytes, size_t length) override;
  void LineBreak(const std::string& markup) override;
  void SectionBreak() override;
  void Markup(const char* bytes, size_t length) override;
  void Object(int32_t index, const char* bytes, size_t length) override;
  void ObjectText(int32_t index, const std::string& text) override;
  void ObjectBlank(int32_t index, bool after) override;
  void ObjectContext(int32_t index, const SCharFormat& format) override;
  int End() override;

 private:
  void WriteHeader();
  void Declare(const std::string& element);
  void StartBody();
  CByteOutput& Body() { return held_ != nullptr ? *held_ : output_; }
  void WriteFormatChanges();
  // An element of a name and one number: its first five characters
  // ("<cg1n") and the number's four digits.
  void NumberElement(const char* start, int32_t value);
  int32_t StyleNumber(int32_t style);
  void OpenParagraph();
  void Escaped(const char* bytes, size_t length, bool keepNul);
  // An element of the name and an optional number, then a bytes value:
  // whole, or in pieces of at most kMaxCarriedPiece bytes, one element per
  // piece (none for no bytes).
  void CarriedPieces(const char* name, int32_t number, const char* bytes, size_t length, bool whole);

  CByteOutput& output_;
  std::unique_ptr<CByteOutput> held_;
  std::string name_ = "Document";
  std::string header_;
  std::map<int32_t, int32_t> styles_;  // the reader's numbers to MDF numbers
  int32_t nextStyle_ = kFirstMdfStyle;
  bool headerWritten_ = false;
  bool inParagraph_ = false;
  SCharFormat written_;
  SCharFormat pending_;
};

class CMdfEventReader {
 public:
  CMdfEventReader(CByteInput& input, IDocumentEvents& events) : input_(input), events_(events) {}
  CMdfEventReader(const CMdfEventReader&) = delete;
  CMdfEventReader& operator=(const CMdfEventReader&) = delete;

  // Reads one element or one piece of text and tells its events; at the
  // end of the input tells End. False once the document has ended or
  // failed.
  bool Step();
  // kOk while all is well; the first failure, or at the end End's result.
  int Result() const { return result_; }
  bool HasEnded() const { return ended_; }

 private:
  int ReadElement(std::string& element);
  void TellDeclarations();
  void Declaration(const std::string& element);
  void Element(const std::string& element);
  void BodyElement(char category, char code, int32_t number);
  void CarriedElement(char category, char code, const std::string& element);
  void FlushText();
  void Finish();

  CByteInput& input_;
  IDocumentEvents& events_;
  std::string text_;
  std::string element_;
  SCharFormat format_;
  // Kept from element to element.
  std::string bytes_;
  // The object whose text the text that follows is (0 for none).
  int32_t objectText_ = 0;
  std::string objectTextBytes_;
  bool declarationsTold_ = false;
  bool inStyle_ = false;
  bool ended_ = false;
  int result_ = kOk;
};

int ReadMdf(CByteInput& input, IDocumentEvents& events);

// Whether the file is MDF (it begins with the "dx0" element).
bool LooksLikeMdf(CByteInput& input);

// A text fit for an MDF string value: '"' and '>' dropped, NUL too.
std::string MdfStringValue(const std::string& text);

// A bytes value's text and back: eight digits of the length, then the
// bytes with '<', '>', the backslash and NUL escaped. Decoding reads the
// value that starts at `from` (its digits) to the text's end; false when
// an escape is broken.
void AppendBytesValue(const char* bytes, size_t length, std::string& out);
bool DecodeBytesValue(const std::string& text, size_t from, std::string& bytes);

}  // namespace mdfconv
