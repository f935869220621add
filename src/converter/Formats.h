// The document formats the converter reads and writes besides MDF. Each
// reader streams its input into events (the header events first) and
// answers kOk or the first failure; each writer is the events' receiver
// for an output file. Nesting in the input is followed on explicit stacks
// bounded by kMaxNesting, never by recursion.
#pragma once

#include <memory>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"

namespace mdfconv {

inline constexpr size_t kMaxNesting = 256;

// Plain text: a line is a paragraph; the line ends (LF or CR LF), the code
// page (UTF-8 when the whole file is valid UTF-8, else Windows-1252) and a
// final line end are kept as properties for the way back.
int ReadPlainText(CByteInput& input, const std::string& name, IDocumentEvents& events);
std::unique_ptr<IDocumentEvents> MakePlainTextWriter(CByteOutput& output);

// HTML: paragraphs, headings, list items and table cells with their
// styles, line breaks, bold, italic and underline, entities; UTF-8 (or a
// Windows-1252 byte where a sequence is malformed). Head, script and style
// contents are not text.
int ReadHtml(CByteInput& input, const std::string& name, IDocumentEvents& events);
std::unique_ptr<IDocumentEvents> MakeHtmlWriter(CByteOutput& output);

// RTF: the font table, the style sheet with \sbasedon, \pard and \sN, \b
// \i \ul \f \fs \plain, \par, \line, \tab, \sect, \'xx, \uN with its
// fallback (\ucN), \binN; other destinations are skipped.
int ReadRtf(CByteInput& input, const std::string& name, IDocumentEvents& events);
std::unique_ptr<IDocumentEvents> MakeRtfWriter(CByteOutput& output);

// OpenDocument text (.odt) and Office Open XML (.docx): paragraphs with
// their styles, headings, list items and table cells, bold, italic and
// underline runs, tabs and line breaks; everything else in a paragraph
// (images, frames, fields, bookmarks, notes, links) is an inline object,
// kept whole and not read, whose place the text's anchors keep. Read from
// the archive at the path in one streamed pass over its text member. A
// member that is not well-formed XML, has a document type, or inflates
// past kMaxZipMember, is refused.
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
