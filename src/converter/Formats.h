// The document formats the converter reads and writes besides MDF. Each
// reader streams its input into events (the header events first) and
// answers kOk or the first failure; each writer is the events' receiver
// for an output file. Nesting in the input is followed on explicit stacks
// bounded by kMaxNesting, never by recursion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"

namespace mdfconv {

inline constexpr size_t kMaxNesting = 256;

// The styles the readers of HTML and the office formats declare for what
// every document of theirs may have, by number; a reader numbers its own
// further styles from kFirstOwnStyle.
enum EReadStyle : int32_t {
  kReadNormal = 0,
  kReadHeading1 = 1,  // to 6
  kReadBullet = 7,
  kReadNumber = 8,
  kReadCell = 9,
  kFirstOwnStyle = 10,
};

// Declares the styles of EReadStyle below kFirstOwnStyle.
inline void DeclareReadStyles(IDocumentEvents& events) {
  events.DeclareStyle(kReadNormal, kReadNormal, kStyleNormal);
  for (int level = 1; level <= 6; ++level) {
    events.DeclareStyle(kReadHeading1 + level - 1, kReadNormal, HeadingStyleName(level));
  }
  events.DeclareStyle(kReadBullet, kReadNormal, kStyleListBullet);
  events.DeclareStyle(kReadNumber, kReadNormal, kStyleListNumber);
  events.DeclareStyle(kReadCell, kReadNormal, kStyleTableCell);
}

// The spaces other than the blank and the tab that part words: the
// no-break ones, the fixed widths, the zero-width one, the narrow and the
// ideographic one. A reader tells one as a blank of the text followed by
// an object of its own, which a writer puts in the place of the blank
// before it.
inline bool IsUnicodeSpace(uint32_t code) {
  return code == 0xA0 || (code >= 0x2000 && code <= 0x200B) || code == 0x202F || code == 0x205F || code == 0x3000;
}

// What a writer of carried markup holds of a paragraph while an inline
// object its runs need has not come: its runs and breaks in order, each in
// its format.
struct SWaitingItem {
  bool lineBreak = false;
  SCharFormat format;
  std::string bytes;
};

// Adds a run, to the last item when that is a run of the same format.
inline void AddWaitingText(std::vector<SWaitingItem>& items, const SCharFormat& format, const char* bytes,
                           size_t length) {
  if (!items.empty() && !items.back().lineBreak && items.back().format == format) {
    items.back().bytes.append(bytes, length);
  } else {
    items.push_back({false, format, std::string(bytes, length)});
  }
}

// Plain text: a line is a paragraph; the line ends (LF, CR LF or CR: the
// first line's as a property, a line that ends otherwise with its own end
// as markup after it), the code page (UTF-8 when the whole file is valid
// UTF-8, else Windows-1252) and a final line end are kept for the way back.
int ReadPlainText(CByteInput& input, const std::string& name, IDocumentEvents& events);
std::unique_ptr<IDocumentEvents> MakePlainTextWriter(CByteOutput& output);

// HTML: paragraphs, headings, list items, table cells and the title with
// their styles, line breaks, bold, italic and underline, entities; in the
// single-byte code page a meta element declares (kPropertyCodePage), else
// UTF-8 when the whole file is, else Windows-1252; UTF-8 whatever the page
// declares when it was `marked` (a byte-order mark). Every byte of markup is
// carried (HtmlRead.cpp): a document read from HTML is written back with
// all of it, its text the document's (HtmlWrite.cpp).
int ReadHtml(CByteInput& input, const std::string& name, IDocumentEvents& events, bool marked = false);
std::unique_ptr<IDocumentEvents> MakeHtmlWriter(CByteOutput& output);

// RTF: the font table, the style sheet with \sbasedon, \pard and \sN, \b
// \i \ul \f \fs \plain, \par, \line, \tab, \sect, \'xx, \uN with its
// fallback (\ucN), \binN; every other group and word is carried
// (RtfRead.cpp) and written back where it stood (RtfWrite.cpp).
int ReadRtf(CByteInput& input, const std::string& name, IDocumentEvents& events);
std::unique_ptr<IDocumentEvents> MakeRtfWriter(CByteOutput& output);

// OpenDocument text (.odt) and Office Open XML (.docx): paragraphs with
// their styles, headings, list items and table cells, bold, italic and
// underline runs, tabs and line breaks; the runs' spans, links and run
// properties are their carried context; the paragraphs inside notes, text
// boxes and captions and the content of DOCX content controls are
// paragraphs of their own, a field's result is
// text; everything else in a paragraph (images, bookmarks, field
// instructions) is an inline object, kept whole and not read, whose place
// the text's anchors keep. Read from the archive at the path in one
// streamed pass over each text member (the body, notes, comments, headers
// and footers). A member that is not well-formed XML, has a document
// type, or inflates past kMaxZipMember, is refused.
// The office format of an archive by the text member it holds;
// kFormatUnknown for neither.
EFormat OfficeFormatOf(const char* path);
int ReadOdt(const char* path, const std::string& name, IDocumentEvents& events);
int ReadDocx(const char* path, const std::string& name, IDocumentEvents& events);
// Writes the MDF document as an archive at the path, member by member
// while the MDF is read, so memory does not grow with the document. When
// the MDF names the archive it was read from and that archive still holds
// the text member that was read, the new archive carries every other
// member of it unchanged and its text member node for node, with each
// paragraph's text the document's and its inline objects among the text
// where the anchors put them; otherwise a new archive holds the text alone.
int WriteOdt(CByteInput& mdf, const char* path);
int WriteDocx(CByteInput& mdf, const char* path);

}  // namespace mdfconv
