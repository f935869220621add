// What the HTML reader and writer share: the one table of the elements the
// converter knows with the role each plays, the tokenizer that cuts a file
// into text, tags and other markup while keeping every byte, and the
// helpers over a tag's bytes (attributes, the tags of an inline context,
// the language attributes).
//
// The tokenizer never parses the markup of script and style elements nor
// the text of title and textarea elements (their content comes as one text
// token). A construct longer than kMaxHtmlConstruct is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/ByteInput.h"

namespace mdfconv {

inline constexpr size_t kMaxHtmlConstruct = 64 * 1024 * 1024;
// Text comes in tokens of at most this many bytes.
inline constexpr size_t kHtmlTextPiece = 16 * 1024;

// What an element means to a document.
enum EHtmlRole : uint8_t {
  kRoleInline,      // wraps text inline (links, spans, emphasis; any element the table lacks)
  kRoleBlock,       // starts and ends paragraphs
  kRoleParagraph,   // a block whose text is a paragraph of the normal style
  kRoleHeading,     // a heading paragraph of the element's level
  kRoleListItem,    // a paragraph of the style of the list around it
  kRoleCell,        // a table cell's paragraph
  kRoleRow,         // what the writer puts around cells
  kRoleTable,
  kRoleBulletList,
  kRoleNumberList,
  kRoleBold,        // inline, and mapped to the bold format
  kRoleItalic,
  kRoleUnderline,
  kRoleLineBreak,
  kRolePreformatted,  // a block whose blanks and line ends count
  kRoleTitle,       // the document's title: a paragraph of the title style
  kRoleObject,      // an inline element without content (images, inputs)
  kRoleProtected,   // kept whole with its content, never translated (scripts, code)
  kRoleHead,        // markup of the document's head (meta, link, base)
  kRoleNone,        // no element: what the writer stands a paragraph in when not in a list or table
};

struct SHtmlElement {
  const char* tag;
  EHtmlRole role;
  int32_t level;  // a heading's level, 1 to 6; 0 for the others
  bool isVoid = false;  // it has no end tag
};

// The element of a lower-case tag name; kRoleInline for one the table
// does not hold.
SHtmlElement FindHtmlElement(const std::string& tag);
// The tag the writer writes for the role (and a heading's level).
const char* HtmlTagOf(EHtmlRole role, int32_t level = 0);

enum class EHtmlToken { kText, kStartTag, kEndTag, kOther };

struct SHtmlToken {
  EHtmlToken kind = EHtmlToken::kText;
  std::string raw;   // the bytes as the file has them
  std::string name;  // a tag's lower-case name
  // Text of a script or style element (raw) or of a title or textarea
  // (entities still to decode), which no markup interrupts.
  bool rawText = false;
};

class CHtmlTokenizer {
 public:
  explicit CHtmlTokenizer(CByteInput& input) : input_(input) {}

  // The next token; false at the end of the input or on a failure
  // (Result tells which).
  bool Next(SHtmlToken& token);
  int Result() const { return result_; }
  // Whether the next token is text that starts with something other than
  // a blank (so an inline element just opened holds text).
  bool NextIsVisibleText() {
    if (!rawTextOf_.empty() || !endTag_.empty()) return false;
    const int c = input_.Peek();
    return c >= 0 && c != '<' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f';
  }

 private:
  bool Text(SHtmlToken& token);
  bool RawText(SHtmlToken& token);
  bool RawTextEnd(SHtmlToken& token);
  bool Tag(SHtmlToken& token);
  bool Take(std::string& out, const char* end);
  bool TakeTag(std::string& out);
  bool Add(std::string& out, int c);

  CByteInput& input_;
  // The element whose content is raw text, after its start tag, and the
  // start of its end tag once the content is read.
  std::string rawTextOf_;
  std::string endTag_;
  int result_ = 0;
};

// The value of an attribute of a start tag's bytes: where it lies in them
// (quotes included) and its text (quotes taken off, entities left);
// false when the tag has no such attribute.
struct SAttributeValue {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
};
bool FindHtmlAttribute(const std::string& tag, const char* name, SAttributeValue& value);

// The start tags an inline context is made of, in order.
std::vector<std::string> SplitHtmlTags(const std::string& context);
// The lower-case name of a tag's bytes.
std::string HtmlTagName(const std::string& tag);

// The tags of the markup with every lang and xml:lang attribute whose
// language is `from` (its primary subtag, any case) set to `to`.
std::string RewriteHtmlLanguage(const std::string& markup, const std::string& from, const std::string& to);

// Decodes an entity's name (what stands between '&' and ';') to its code
// point; false for a name it does not know. A number out of Unicode's
// range answers true with the code point 0x110000, and so does a name that
// stands for two characters (kHtmlEntityOfTwo): no one character is the
// entity, which a reader keeps as it stood.
bool DecodeHtmlEntity(const std::string& name, uint32_t& codePoint);
inline constexpr uint32_t kHtmlEntityOfTwo = 0x110000;
// The code point of a name of HTML's list of named references
// (HtmlEntities.cpp); false for a name the list lacks.
bool FindNamedHtmlEntity(const std::string& name, uint32_t& codePoint);
// A reference written without its semicolon whose '&' stands at `at`, read
// as browsers read it: a number ("&#169", "&#xA9"), or the longest of the
// names HTML lets go without it (the Latin-1 characters', "amp", "lt",
// "gt", "quot" and a few in capitals: "&copy 2024"; "&notit" is the
// sign "not" before "it"); in an attribute's value such a name followed
// by a letter, a digit or '=' is no reference. Its length with the '&'
// and its code point; 0 where the '&' begins none.
size_t BareHtmlReferenceAt(const std::string& text, size_t at, bool attribute, uint32_t& codePoint);

}  // namespace mdfconv
