// What every reader of a document format tells, and every writer hears: the
// fonts and paragraph styles first, then the body as paragraphs, text runs
// in Windows-1252, character-format changes and breaks. A reader streams
// its input into an IDocumentEvents; the MDF writer and the format writers
// are the receivers. Nothing here allocates with the input's size.
//
// Nothing of a document is lost on its way through: what a reader does not
// map to paragraphs, formats and text it carries as markup of its own
// format - the markup between paragraphs, the inline markup around a run
// (SCharFormat::markup), inline objects anchored among the runs, the markup
// of a line break - which only a writer of that format (the document's
// origin) writes back, byte for byte; writers of other formats pass over
// it.
#pragma once

#include <cstdint>
#include <new>
#include <string>

namespace mdfconv {

// Results of MDFConvert and of every reader and writer.
enum EResult : int {
  kOk = 0,
  kInputUnreadable = 1,
  kOutputUnwritable = 2,
  kUnknownFormat = 3,
  kPathRefused = 4,
  kMalformed = 5,       // the input breaks its format's rules
  kPastLimit = 6,       // nesting, a number or a size beyond what is accepted
  kOutOfMemory = 7,     // an allocation failed
  kInternalFailure = 8, // anything else the standard library threw
  kUnknownEncoding = 9, // text in a character encoding the readers do not read
  kOutputNoSpace = 10,  // the output could not be written: its disk is full
};

// The formats, as the document's origin property names them.
enum EFormat : int32_t { kFormatUnknown, kFormatText, kFormatHtml, kFormatRtf, kFormatOdt, kFormatDocx };

// The properties every document declares (DeclareProperty).
inline constexpr char kPropertyOrigin = 'o';  // the EFormat the document was read from

// The result an exception stands for. REQUIRES: called inside a catch
// block. The converter raises nothing itself, but its strings, containers
// and objects allocate with the C++ library's new, which throws when memory
// runs out; this turns that into a result at each place a C caller or a C
// library (the documents, libzip) would otherwise see it.
inline int CaughtResult() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (...) {
    return kInternalFailure;
  }
}

struct SCharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t font = -1;  // -1: the style's font
  int32_t size = 0;   // half points; 0: the style's size
  // How many of its paragraph's inline objects (images, fields, bookmarks)
  // come before the run: the text keeps it through translation, so that
  // the objects go back among the translated runs where they stood.
  int32_t anchor = 0;
  // The origin format's inline markup in force around the run: the start
  // tags of the HTML or office elements open around it, the RTF control
  // words of the character formats not mapped above.
  std::string markup;

  bool operator==(const SCharFormat& other) const = default;
};

// The paragraph styles the plain formats know, by name. Readers of formats
// with style sheets of their own declare theirs instead.
inline constexpr const char* kStyleNormal = "Normal";
inline constexpr const char* kStyleListBullet = "List Bullet";
inline constexpr const char* kStyleListNumber = "List Number";
inline constexpr const char* kStyleTableCell = "Table Contents";
inline constexpr const char* kStyleTitle = "Title";
inline constexpr const char* kStylePreformatted = "Preformatted Text";
// "heading 1" to "heading 6".
std::string HeadingStyleName(int level);
// 1 to 6 for a heading style's name (any case), else 0.
int HeadingLevelOf(const std::string& styleName);

class IDocumentEvents {
 public:
  virtual ~IDocumentEvents() = default;

  // Before the body. Styles are named by the number the reader gives them;
  // basedOn is the style's own number for a root style.
  virtual void DocumentName(const std::string& name) = 0;
  virtual void DeclareFont(int32_t index, const std::string& name) = 0;
  virtual void DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) = 0;
  // A property of the source that its writer wants back (line ends, code
  // page): a short name and a number, carried through untouched.
  virtual void DeclareProperty(char code, int32_t value) = 0;
  // The file the document came from, for writers that carry what they do
  // not read (an office archive's images, styles and layout) from it into
  // the translated file, with a fingerprint of the part that was read, by
  // which a writer sees whether the file still holds what was read. Readers
  // of other formats do not tell it.
  virtual void DeclareSource(const std::string&, const std::string&) {}
  // Told before the body by a reader that learns its paragraph styles only
  // as it reads the body (the office formats name them paragraph by
  // paragraph): it declares each further style before the first paragraph
  // that uses it. A receiver that needs every style ahead of the body holds
  // the body back until End.
  virtual void StylesFollow() {}

  // The languages of the translation (ISO 639-1 codes), when the document
  // is written translated: a writer marks the text that was in the source
  // language as being in the target language.
  virtual void Languages(const std::string&, const std::string&) {}

  virtual void BeginParagraph(int32_t style) = 0;
  // The formats in force where the paragraph begins, as the markup before
  // it left them (told by a reader whose formats outlast paragraphs).
  virtual void ParagraphFormat(const SCharFormat& format) { Format(format); }
  virtual void Format(const SCharFormat& format) = 0;
  virtual void Text(const char* bytes, size_t length) = 0;
  // A break of the line inside the paragraph, with the markup it had.
  virtual void LineBreak(const std::string& markup) = 0;
  virtual void SectionBreak() = 0;
  // The origin format's markup between paragraphs, in the order it stood;
  // it ends the paragraph before it.
  virtual void Markup(const char*, size_t) {}
  // Part of inline object `index` (from 1) of the current paragraph: its
  // markup, parts in order. A NUL byte in it stands for one of the
  // object's texts, which ObjectText tells in order after the paragraph.
  virtual void Object(int32_t, const char*, size_t) {}
  virtual void ObjectText(int32_t, const std::string&) {}
  // A blank stood before (or after) object `index` in the source: a
  // writer puts one back where the translated text has none.
  virtual void ObjectBlank(int32_t, bool) {}
  // The formats in force where object `index` stood (the elements open
  // around it), told before it: the translation moves the runs around it,
  // and a writer puts it back inside the elements it stood in, not in
  // those of the run that follows it now.
  virtual void ObjectContext(int32_t, const SCharFormat&) {}
  // The end of the document; answers kOk or the first failure.
  virtual int End() = 0;
};

}  // namespace mdfconv
