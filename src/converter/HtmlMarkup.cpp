/*
 * Reads HTML as a stream of tokens and offers the table lookups and string edits that go with it.
 * CHtmlTokenizer::Next chooses a reader by the next bytes and by two pieces of kept state: the raw
 * text element that is open, and an end tag whose start has already been read. Once result_ is no
 * longer kOk, Next returns nothing more. A token's raw bytes stay as written while its name is
 * lowered, which is the form FindHtmlElement needs. The functions on a tag's bytes share one
 * attribute scanner, NextAttribute, so they agree on where names, values and the tag itself end.
 */
#include "converter/HtmlMarkup.h"

#include <cctype>
#include <cstring>

#include "converter/DocumentEvents.h"

namespace mdfconv {

namespace {

// Where several elements share a role, the writer writes the first.
constexpr SHtmlElement kElements[] = {
    {"p", kRoleParagraph, 0},       {"div", kRoleParagraph, 0},     {"blockquote", kRoleParagraph, 0},
    {"h1", kRoleHeading, 1},        {"h2", kRoleHeading, 2},        {"h3", kRoleHeading, 3},
    {"h4", kRoleHeading, 4},        {"h5", kRoleHeading, 5},        {"h6", kRoleHeading, 6},
    {"li", kRoleListItem, 0},       {"td", kRoleCell, 0},           {"th", kRoleCell, 0},
    {"tr", kRoleRow, 0},            {"table", kRoleTable, 0},       {"ul", kRoleBulletList, 0},
    {"ol", kRoleNumberList, 0},     {"b", kRoleBold, 0},            {"strong", kRoleBold, 0},
    {"i", kRoleItalic, 0},          {"em", kRoleItalic, 0},         {"u", kRoleUnderline, 0},
    {"br", kRoleLineBreak, 0, true},      {"pre", kRolePreformatted, 0},  {"listing", kRolePreformatted, 0},
    {"title", kRoleTitle, 0},       {"img", kRoleObject, 0, true},        {"input", kRoleObject, 0, true},
    {"wbr", kRoleObject, 0, true},        {"embed", kRoleObject, 0, true},      {"area", kRoleObject, 0, true},
    {"source", kRoleObject, 0, true},     {"track", kRoleObject, 0, true},      {"param", kRoleObject, 0, true},
    {"script", kRoleProtected, 0},  {"style", kRoleProtected, 0},   {"code", kRoleProtected, 0},
    {"kbd", kRoleProtected, 0},     {"samp", kRoleProtected, 0},    {"var", kRoleProtected, 0},
    {"svg", kRoleProtected, 0},     {"math", kRoleProtected, 0},    {"template", kRoleProtected, 0},
    {"textarea", kRoleProtected, 0}, {"select", kRoleProtected, 0}, {"iframe", kRoleProtected, 0},
    {"object", kRoleProtected, 0},  {"video", kRoleProtected, 0},   {"audio", kRoleProtected, 0},
    {"canvas", kRoleProtected, 0},  {"noscript", kRoleProtected, 0}, {"picture", kRoleProtected, 0},
    {"xmp", kRoleProtected, 0},     {"tt", kRoleProtected, 0},      {"meta", kRoleHead, 0, true},         {"link", kRoleHead, 0, true},
    {"base", kRoleHead, 0, true},         {"html", kRoleBlock, 0},        {"head", kRoleBlock, 0},
    {"body", kRoleBlock, 0},        {"address", kRoleBlock, 0},     {"article", kRoleBlock, 0},
    {"aside", kRoleBlock, 0},       {"center", kRoleBlock, 0},      {"dd", kRoleBlock, 0},
    {"details", kRoleBlock, 0},     {"dialog", kRoleBlock, 0},      {"dir", kRoleBlock, 0},
    {"dl", kRoleBlock, 0},          {"dt", kRoleBlock, 0},          {"fieldset", kRoleBlock, 0},
    {"figcaption", kRoleBlock, 0},  {"figure", kRoleBlock, 0},      {"footer", kRoleBlock, 0},
    {"form", kRoleBlock, 0},        {"frameset", kRoleBlock, 0},    {"header", kRoleBlock, 0},
    {"hgroup", kRoleBlock, 0},      {"hr", kRoleBlock, 0, true},          {"legend", kRoleBlock, 0},
    {"main", kRoleBlock, 0},        {"menu", kRoleBlock, 0},        {"nav", kRoleBlock, 0},
    {"noframes", kRoleBlock, 0},    {"optgroup", kRoleBlock, 0},    {"option", kRoleBlock, 0},
    {"section", kRoleBlock, 0},     {"summary", kRoleBlock, 0},     {"tbody", kRoleBlock, 0},
    {"tfoot", kRoleBlock, 0},       {"thead", kRoleBlock, 0},       {"caption", kRoleBlock, 0},
    {"colgroup", kRoleBlock, 0},    {"col", kRoleBlock, 0, true},         {"frame", kRoleBlock, 0, true},
};

// Elements whose content is text that no markup interrupts.
bool IsRawTextElement(const std::string& name) {
  // The shortest name in the list has three letters, so frequent tags such as p, b, li and td
  // leave here without a string comparison.
  if (name.size() < 3) return false;
  return name == "script" || name == "style" || name == "title" || name == "textarea" || name == "xmp" ||
         name == "iframe" || name == "noembed";
}

// Takes an int so that both a Peek result and a plain char fit; a negative value, be it end of
// input or a high byte in a signed char, matches nothing.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameCharacter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':' ||
         c == '_' || c == '.';
}

// One attribute of a tag's bytes from `at` on: its name's span and its
// value's (quotes included; empty for none); `at` moves past it. False at
// the tag's end.
struct SAttributeSpan {
  // Offsets into the scanned string, each end one past the last byte. An attribute without a value
  // has valueBegin equal to valueEnd, while alt="" spans its two quotes and so is not empty here.
  size_t nameBegin = 0;
  size_t nameEnd = 0;
  size_t valueBegin = 0;
  size_t valueEnd = 0;
};

// In <a href="x" b> with `at` at 2, the first call gives the name 3 to 7 and the value 8 to 11.
// The second gives the name 12 to 13 with an empty value, and the third returns false with `at` on
// the '>' at 13. TagEnd relies on that resting place.
bool NextAttribute(const std::string& tag, size_t& at, SAttributeSpan& span) {
  while (at < tag.size() && (IsBlank(tag[at]) || tag[at] == '/')) ++at;
  if (at >= tag.size() || tag[at] == '>') return false;
  // A true return has always moved `at`, so loops over this function end: the byte here is no
  // blank, '/' or '>', and if it is a '=' the name is empty but the value branch steps past it.
  span.nameBegin = at;
  while (at < tag.size() && !IsBlank(tag[at]) && tag[at] != '=' && tag[at] != '>' && tag[at] != '/') ++at;
  span.nameEnd = at;
  size_t look = at;
  while (look < tag.size() && IsBlank(tag[look])) ++look;
  // Without a '=' the attribute ends right after its name; `at` does not take the blanks that
  // `look` crossed, and the next call skips them.
  span.valueBegin = span.valueEnd = at;
  if (look >= tag.size() || tag[look] != '=') return true;
  ++look;
  while (look < tag.size() && IsBlank(tag[look])) ++look;
  span.valueBegin = look;
  if (look < tag.size() && (tag[look] == '"' || tag[look] == '\'')) {
    // A quote that never closes makes the value run to the end of the string, so TagEnd then
    // reports the text's size.
    const size_t close = tag.find(tag[look], look + 1);
    at = close == std::string::npos ? tag.size() : close + 1;
  } else {
    // An unquoted value stops at a blank or '>' but not at '/', which keeps href=a/b whole.
    at = look;
    while (at < tag.size() && !IsBlank(tag[at]) && tag[at] != '>') ++at;
  }
  span.valueEnd = at;
  return true;
}

// Where the tag starting at `start` ends (past its '>'), quoted values
// skipped; the text's size when it does not end.
size_t TagEnd(const std::string& text, size_t start) {
  // `start` must be the position of the '<'. The result is at least start + 1, so callers that go
  // on from it always advance.
  size_t at = start + 1;
  while (at < text.size() && IsNameCharacter(static_cast<unsigned char>(text[at]))) ++at;
  SAttributeSpan span;
  while (NextAttribute(text, at, span)) {
  }
  // NextAttribute returns false either on the '>' or at the end of the text, so a position inside
  // the text is the '>' and one more byte goes past it.
  return at < text.size() ? at + 1 : text.size();
}

// Only the text's side is lowered, so `name` must be given in lower case.
bool SameNameIgnoringCase(const std::string& text, size_t begin, size_t end, const char* name) {
  const size_t length = std::strlen(name);
  if (end - begin != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[begin + i])) != name[i]) return false;
  }
  return true;
}

std::string ValueText(const std::string& tag, const SAttributeSpan& span) {
  size_t begin = span.valueBegin;
  size_t end = span.valueEnd;
  if (end > begin && (tag[begin] == '"' || tag[begin] == '\'')) {
    ++begin;
    // The closing quote goes only if it is there and matches the opening one. For a value that is
    // a single quote character, begin has already reached end, so that same byte is not removed
    // twice.
    if (end > begin && tag[end - 1] == tag[span.valueBegin]) --end;
  }
  return tag.substr(begin, end - begin);
}

}  // namespace

namespace {

// The elements by name, for the reader's look-up of every tag.
struct SElementIndex {
  // Positions in kElements sorted by tag name. They are held in one byte each, so the table can
  // have at most 256 entries before this type must grow.
  uint8_t order[sizeof kElements / sizeof kElements[0]] = {};
  // An insertion sort run at compile time. It sorts positions instead of the table itself, because
  // HtmlTagOf depends on the table's own order to choose among elements of the same role.
  constexpr SElementIndex() {
    const size_t count = sizeof kElements / sizeof kElements[0];
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint8_t>(i);
    for (size_t i = 1; i < count; ++i) {
      for (size_t k = i; k > 0 && Before(kElements[order[k]].tag, kElements[order[k - 1]].tag); --k) {
        const uint8_t swap = order[k];
        order[k] = order[k - 1];
        order[k - 1] = swap;
      }
    }
  }
  // Must order names exactly as std::string::compare does, as FindHtmlElement searches with that;
  // hence the unsigned bytes. "h1" comes before "head" since '1' is less than 'e', and "b" before
  // "base" since its terminating zero is less than 'a'.
  static constexpr bool Before(const char* left, const char* right) {
    while (*left != '\0' && *left == *right) {
      ++left;
      ++right;
    }
    return static_cast<unsigned char>(*left) < static_cast<unsigned char>(*right);
  }
};
constexpr SElementIndex kElementIndex;

}  // namespace

// A binary search through kElementIndex. The comparison is exact, so the name must already be in
// lower case. A name that is not in the table comes back as an inline element with an empty tag.
SHtmlElement FindHtmlElement(const std::string& tag) {
  size_t low = 0;
  size_t high = sizeof kElements / sizeof kElements[0];
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const SHtmlElement& element = kElements[kElementIndex.order[middle]];
    const int order = tag.compare(element.tag);
    if (order == 0) return element;
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return SHtmlElement{"", kRoleInline, 0};
}

// Walks the table in its written order, so bold gives "b" and not "strong". The level must match
// too: a heading of level 3 gives "h3", and one of level 0 gives the empty string.
const char* HtmlTagOf(EHtmlRole role, int32_t level) {
  for (const SHtmlElement& element : kElements) {
    if (element.role == role && element.level == level) return element.tag;
  }
  return "";
}

// ---- Tokens ---------------------------------------------------------------

bool CHtmlTokenizer::Add(std::string& out, int c) {
  // The limit is tested before the byte is added, so a construct may hold exactly
  // kMaxHtmlConstruct bytes. Going beyond sets result_, which also stops every later Next.
  if (out.size() >= kMaxHtmlConstruct) {
    result_ = kPastLimit;
    return false;
  }
  out += static_cast<char>(c);
  return true;
}

bool CHtmlTokenizer::Next(SHtmlToken& token) {
  token.raw.clear();
  token.name.clear();
  token.rawText = false;
  if (result_ != kOk) return false;
  // This test must come before the one for raw text: while an end tag is kept, rawTextOf_ is still
  // set, because RawTextEnd takes the token's name from it.
  if (!endTag_.empty()) return RawTextEnd(token);
  if (!rawTextOf_.empty()) return RawText(token);
  const int c = input_.Peek();
  // False with result_ still kOk means the input simply ended; a failed read is told apart by
  // kInputUnreadable.
  if (c < 0) {
    if (input_.HasFailed()) result_ = kInputUnreadable;
    return false;
  }
  token.kind = EHtmlToken::kText;
  if (c != '<') return Text(token);
  (void)input_.Get();
  const int next = input_.Peek();
  // The '<' is already taken from the input, so it goes into the token here, and both Tag and Text
  // append to it.
  token.raw = "<";
  // The check for a negative value comes first because std::isalpha is not defined for arbitrary
  // negative arguments.
  if (next >= 0 && (std::isalpha(next) || next == '/' || next == '!' || next == '?')) return Tag(token);
  // A '<' that begins no markup is text.
  return Text(token);
}

// Copies runs of bytes up to the next '<', which stays in the input. Text longer than
// kHtmlTextPiece comes as several text tokens, cut by byte count alone, so one token need not hold
// a whole run of text.
bool CHtmlTokenizer::Text(SHtmlToken& token) {
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    if (available == 0) break;
    const void* const open = std::memchr(bytes, '<', available);
    const size_t plain = open != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(open) - bytes) : available;
    // Written as a test and not a bare subtraction, because the sizes are unsigned and would wrap
    // if the token were already past the piece size.
    const size_t room = kHtmlTextPiece > token.raw.size() ? kHtmlTextPiece - token.raw.size() : 0;
    const size_t taken = plain < room ? plain : room;
    token.raw.append(reinterpret_cast<const char*>(bytes), taken);
    input_.Take(taken);
    if (open != nullptr || token.raw.size() >= kHtmlTextPiece) break;
  }
  if (input_.HasFailed()) result_ = kInputUnreadable;
  return !token.raw.empty() && result_ == kOk;
}

// The content of a script, style, title or textarea element, up to its
// end tag, whose start is kept for the next token.
bool CHtmlTokenizer::RawText(SHtmlToken& token) {
  token.kind = EHtmlToken::kText;
  token.rawText = true;
  // For a script element this is "</script"; what follows the name is checked separately below.
  const std::string closing = "</" + rawTextOf_;
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    // Unlike ordinary text, this content is not cut into pieces: an element whose content passes
    // kMaxHtmlConstruct ends the reading with kPastLimit.
    if (!Add(token.raw, c)) return false;
    // The full comparison runs only when the byte just read could be the last one of the closing
    // name, which spares it for nearly all content.
    if (std::tolower(c) != closing.back() || token.raw.size() < closing.size()) continue;
    const size_t start = token.raw.size() - closing.size();
    bool same = true;
    for (size_t i = 0; i < closing.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(token.raw[start + i])) == closing[i];
    }
    const int next = input_.Peek();
    // The name must end here, so "</scripts>" inside a script is still content. The byte is only
    // peeked at and is left for RawTextEnd.
    if (!same || !(next < 0 || IsBlank(next) || next == '>' || next == '/')) continue;
    // The start of the end tag is kept as written, for instance "</SCRIPT", and cut from the
    // content, so the raw bytes of the tokens still join up to the input.
    endTag_ = token.raw.substr(start);
    token.raw.resize(start);
    break;
  }
  if (input_.HasFailed()) result_ = kInputUnreadable;
  // The input ended without an end tag. Clearing the name keeps the next call from coming back
  // here; otherwise endTag_ is set and the name is still needed.
  if (endTag_.empty()) rawTextOf_.clear();
  // An empty element such as <script></script> yields no empty text token; Next goes straight on
  // to the kept end tag, or to the end of the input.
  if (token.raw.empty() && result_ == kOk) return Next(token);
  return result_ == kOk;
}

// The end tag of a raw text element, whose start RawText read.
bool CHtmlTokenizer::RawTextEnd(SHtmlToken& token) {
  token.kind = EHtmlToken::kEndTag;
  token.raw = std::move(endTag_);
  // A moved-from string has no guaranteed content, and Next tests this one for emptiness, so it is
  // cleared explicitly.
  endTag_.clear();
  token.name = rawTextOf_;
  rawTextOf_.clear();
  return TakeTag(token.raw) && result_ == kOk;
}

// Appends bytes until `out` ends with the given string. If the input ends first it still returns
// true, so an unclosed comment comes out as a token with what there was.
bool CHtmlTokenizer::Take(std::string& out, const char* end) {
  const size_t length = std::strlen(end);
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    if (!Add(out, c)) return false;
    // The comparison looks at the tail of all of `out`, including bytes added before this call.
    // That is how <!--> closes at once: its "--" is already there when the '>' arrives.
    if (c == end[length - 1] && out.size() >= length && out.compare(out.size() - length, length, end) == 0) {
      return true;
    }
  }
  return true;
}

// The rest of a start or end tag after its name, quoted values whole,
// taken from the input's buffer a run at a time.
bool CHtmlTokenizer::TakeTag(std::string& out) {
  // Both variables live outside the loop because a tag, even a quoted value in it, may spread over
  // several buffers.
  char quote = 0;
  bool afterEquals = false;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    if (available == 0) break;
    size_t i = 0;
    bool closed = false;
    for (; i < available; ++i) {
      const char c = static_cast<char>(bytes[i]);
      if (quote != 0) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '>') {
        closed = true;
        ++i;
        break;
      }
      // A quote character opens a value only after a '='. In <p it's> the apostrophe is part of a
      // name and the '>' still ends the tag, whereas in a="x>y" the '>' is content.
      if ((c == '"' || c == '\'') && afterEquals) {
        quote = c;
      } else if (c == '=') {
        afterEquals = true;
        continue;
      }
      // Blanks keep the state, so a = "x" is read as a quoted value; any other byte, the opening
      // quote included, ends it.
      if (!IsBlank(c)) afterEquals = false;
    }
    // Checked for the whole run before it is copied, so `out` never grows past the limit.
    if (out.size() + i > kMaxHtmlConstruct) {
      result_ = kPastLimit;
      return false;
    }
    out.append(reinterpret_cast<const char*>(bytes), i);
    input_.Take(i);
    if (closed) return true;
  }
  // A tag cut off by the end of the input still returns true. A failed read shows only in result_,
  // which callers must test as well.
  if (input_.HasFailed()) result_ = kInputUnreadable;
  return true;
}

bool CHtmlTokenizer::Tag(SHtmlToken& token) {
  // Comments, declarations and malformed end tags keep this kind; it changes only once a named tag
  // has been read in full.
  token.kind = EHtmlToken::kOther;
  int c = input_.Get();
  if (!Add(token.raw, c)) return false;
  if (c == '!' && input_.Peek() == '-') {
    if (!Add(token.raw, input_.Get())) return false;
    if (input_.Peek() == '-') {
      if (!Add(token.raw, input_.Get())) return false;
      return Take(token.raw, "-->") && result_ == kOk;
    }
  }
  if (c == '!' || c == '?') {
    const bool cdata = c == '!' && input_.Peek() == '[';
    return Take(token.raw, cdata ? "]]>" : ">") && result_ == kOk;
  }
  const bool closing = c == '/';
  if (closing) {
    c = input_.Get();
    // "</" without a letter after it is no end tag, so everything up to the next '>' becomes one
    // kOther token.
    if (c < 0 || !std::isalpha(c)) {
      if (c >= 0 && !Add(token.raw, c)) return false;
      // In "</>" the byte just read is itself the end. Calling Take then would swallow the
      // following text up to some later '>'.
      return (c == '>' || Take(token.raw, ">")) && result_ == kOk;
    }
    if (!Add(token.raw, c)) return false;
  }
  // From here on raw and name differ: <Div ID=a> keeps its bytes in raw but has the name "div".
  token.name = static_cast<char>(std::tolower(c));
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    size_t length = 0;
    while (length < available && IsNameCharacter(bytes[length])) ++length;
    if (token.name.size() + length > kMaxHtmlConstruct) {
      result_ = kPastLimit;
      return false;
    }
    token.raw.append(reinterpret_cast<const char*>(bytes), length);
    const size_t start = token.name.size();
    token.name.append(reinterpret_cast<const char*>(bytes), length);
    // Only the part just appended needs lowering. The ASCII arithmetic does not depend on the
    // locale.
    for (size_t i = start; i < token.name.size(); ++i) {
      if (token.name[i] >= 'A' && token.name[i] <= 'Z') token.name[i] = static_cast<char>(token.name[i] - 'A' + 'a');
    }
    input_.Take(length);
    // A run shorter than the buffer was stopped by a byte outside the name; a run that fills it
    // may go on in the next buffer.
    if (length < available || available == 0) break;
  }
  if (!TakeTag(token.raw)) return false;
  token.kind = closing ? EHtmlToken::kEndTag : EHtmlToken::kStartTag;
  // <script src=x /> opens no raw text here. Otherwise RawText would look for an end tag and take
  // the markup that follows as content.
  const bool selfClosing = token.raw.size() >= 2 && token.raw[token.raw.size() - 2] == '/';
  if (!closing && !selfClosing && IsRawTextElement(token.name)) rawTextOf_ = token.name;
  return result_ == kOk;
}

// ---- Tags' bytes ----------------------------------------------------------

bool FindHtmlAttribute(const std::string& tag, const char* name, SAttributeValue& value) {
  // Starts past the '<' and the element's name, so `tag` must be a start tag from its '<' on. The
  // first attribute of that name wins, as in browsers. On success begin and end include the
  // quotes, so they serve to replace the value in place, while text is without them; on false
  // `value` is untouched.
  size_t at = 1;
  while (at < tag.size() && IsNameCharacter(static_cast<unsigned char>(tag[at]))) ++at;
  SAttributeSpan span;
  while (NextAttribute(tag, at, span)) {
    if (!SameNameIgnoringCase(tag, span.nameBegin, span.nameEnd, name)) continue;
    value.begin = span.valueBegin;
    value.end = span.valueEnd;
    value.text = ValueText(tag, span);
    return true;
  }
  return false;
}

std::vector<std::string> SplitHtmlTags(const std::string& context) {
  std::vector<std::string> tags;
  // Text between the tags is dropped. A last tag without '>' is kept as the rest of the string.
  for (size_t at = context.find('<'); at != std::string::npos; at = context.find('<', at)) {
    const size_t end = TagEnd(context, at);
    tags.push_back(context.substr(at, end - at));
    at = end;
  }
  return tags;
}

std::string HtmlTagName(const std::string& tag) {
  std::string name;
  // Works with or without the leading '<', so "<H2 id=a>" and "H2" both give "h2". An end tag
  // gives an empty name, since '/' is not a name character.
  for (size_t at = tag.empty() || tag[0] != '<' ? 0 : 1; at < tag.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(tag[at]);
    if (!IsNameCharacter(c)) break;
    name += static_cast<char>(std::tolower(c));
  }
  return name;
}

namespace {

// Whether a language tag's primary subtag is the code (any case).
bool IsLanguage(const std::string& value, const std::string& code) {
  const size_t dash = value.find_first_of("-_");
  // Without a separator `dash` is npos and the whole value is the primary subtag. "en-US" and
  // "en_US" both match the code "en", while "eng" fails on its length.
  const std::string primary = value.substr(0, dash);
  if (primary.size() != code.size()) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(primary[i])) != std::tolower(static_cast<unsigned char>(code[i]))) {
      return false;
    }
  }
  return true;
}

void RewriteTagLanguage(const std::string& tag, const std::string& from, const std::string& to, std::string& out) {
  size_t at = 1;
  while (at < tag.size() && IsNameCharacter(static_cast<unsigned char>(tag[at]))) ++at;
  // Everything before `copied` has already been written or replaced. Each match writes the gap
  // since the last one and then the new value, so the other bytes of the tag pass through
  // unchanged.
  size_t copied = 0;
  SAttributeSpan span;
  while (NextAttribute(tag, at, span)) {
    const bool language = SameNameIgnoringCase(tag, span.nameBegin, span.nameEnd, "lang") ||
                          SameNameIgnoringCase(tag, span.nameBegin, span.nameEnd, "xml:lang");
    if (!language || span.valueEnd == span.valueBegin || !IsLanguage(ValueText(tag, span), from)) continue;
    out.append(tag, copied, span.valueBegin - copied);
    // The whole value is replaced and always double-quoted: from "en" to "fr", lang='en-US'
    // becomes lang="fr", without the region.
    out += '"' + to + '"';
    copied = span.valueEnd;
  }
  out.append(tag, copied, std::string::npos);
}

}  // namespace

std::string RewriteHtmlLanguage(const std::string& markup, const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || markup.find("lang") == std::string::npos) return markup;
  std::string out;
  size_t copied = 0;
  for (size_t at = markup.find('<'); at != std::string::npos; at = markup.find('<', at)) {
    if (at + 1 >= markup.size() || !std::isalpha(static_cast<unsigned char>(markup[at + 1]))) {
      // Comments and other markup hold no attributes.
      const size_t close = markup.compare(at, 4, "<!--") == 0 ? markup.find("-->", at) : at;
      // A comment is skipped as a whole, so tags inside it keep their language; an unclosed one
      // takes the rest of the markup. For other markup only the '<' is stepped over. `copied`
      // stays behind, and these bytes go out unchanged with the next append.
      at = close == std::string::npos ? markup.size() : close + 1;
      continue;
    }
    const size_t end = TagEnd(markup, at);
    out.append(markup, copied, at - copied);
    RewriteTagLanguage(markup.substr(at, end - at), from, to, out);
    copied = at = end;
  }
  out.append(markup, copied, std::string::npos);
  return out;
}

// Expects the name without '&' and ';'. "#65" and "#x41" both give 65. Zero and surrogate values
// come out as they are, so true does not promise a printable character.
bool DecodeHtmlEntity(const std::string& name, uint32_t& codePoint) {
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    if (name.size() == (hex ? 2u : 1u)) return false;
    uint32_t value = 0;
    for (size_t i = hex ? 2 : 1; i < name.size(); ++i) {
      const char d = name[i];
      uint32_t digit = 0;
      if (d >= '0' && d <= '9') digit = static_cast<uint32_t>(d - '0');
      else if (hex && d >= 'a' && d <= 'f') digit = static_cast<uint32_t>(d - 'a' + 10);
      else if (hex && d >= 'A' && d <= 'F') digit = static_cast<uint32_t>(d - 'A' + 10);
      else return false;
      value = value * (hex ? 16 : 10) + digit;
      // 0x110000 is one past the last Unicode code point and tells the caller that the number
      // names no character. Returning at once also keeps `value` from overflowing on long numbers;
      // the remaining characters are not looked at.
      if (value > 0x10FFFF) {
        codePoint = 0x110000;
        return true;
      }
    }
    codePoint = value;
    return true;
  }
  return FindNamedHtmlEntity(name, codePoint);
}

namespace {

// The names HTML lets stand without their semicolon, as browsers have
// always read them: the Latin-1 characters' and the markup's own, in
// order.
constexpr const char* kBareEntityNames[] = {
    "AElig", "AMP", "Aacute", "Acirc", "Agrave", "Aring", "Atilde", "Auml", "COPY", "Ccedil", "ETH", "Eacute",
    "Ecirc", "Egrave", "Euml", "GT", "Iacute", "Icirc", "Igrave", "Iuml", "LT", "Ntilde", "Oacute", "Ocirc",
    "Ograve", "Oslash", "Otilde", "Ouml", "QUOT", "REG", "THORN", "Uacute", "Ucirc", "Ugrave", "Uuml",
    "Yacute", "aacute", "acirc", "acute", "aelig", "agrave", "amp", "aring", "atilde", "auml", "brvbar",
    "ccedil", "cedil", "cent", "copy", "curren", "deg", "divide", "eacute", "ecirc", "egrave", "eth", "euml",
    "frac12", "frac14", "frac34", "gt", "iacute", "icirc", "iexcl", "igrave", "iquest", "iuml", "laquo", "lt",
    "macr", "micro", "middot", "nbsp", "not", "ntilde", "oacute", "ocirc", "ograve", "ordf", "ordm", "oslash",
    "otilde", "ouml", "para", "plusmn", "pound", "quot", "raquo", "reg", "sect", "shy", "sup1", "sup2",
    "sup3", "szlig", "thorn", "times", "uacute", "ucirc", "ugrave", "uml", "uuml", "yacute", "yen", "yuml",
};

bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Returns how many bytes the reference takes, '&' included, or 0 if there is none. A semicolon is
// not counted, and "&notin;" would match as "not", so a caller that also accepts closed references
// must try those first.
size_t BareHtmlReferenceAt(const std::string& text, size_t at, bool attribute, uint32_t& codePoint) {
  if (at >= text.size() || text[at] != '&') return 0;
  size_t end = at + 1;
  if (end < text.size() && text[end] == '#') {
    // A number's digits, as many as there are.
    const bool hex = end + 1 < text.size() && (text[end + 1] == 'x' || text[end + 1] == 'X');
    size_t digits = end + (hex ? 2 : 1);
    while (digits < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[digits])) != 0
                                        : text[digits] >= '0' && text[digits] <= '9')) {
      ++digits;
    }
    // For "&#65x" the digits end at 4, "#65" is decoded and 4 is returned. "&#x" with no digits is
    // refused by the decoder. The attribute rule for names below does not apply to numbers.
    if (!DecodeHtmlEntity(text.substr(end, digits - end), codePoint)) return 0;
    return digits - at;
  }
  // The longest name the text begins with.
  size_t longest = 0;
  for (const char* name : kBareEntityNames) {
    const size_t length = std::char_traits<char>::length(name);
    // Case counts: "&AMP" and "&amp" are both listed, "&Amp" is not. Near the end of the text
    // compare works on the shorter rest, which then does not match.
    if (length > longest && text.compare(end, length, name) == 0) longest = length;
  }
  if (longest == 0) return 0;
  end += longest;
  // In an attribute's value a name followed by a letter, a digit or '='
  // is text: a query's "&copy=1" stays a parameter.
  if (attribute && end < text.size() && (IsAsciiAlphanumeric(text[end]) || text[end] == '=')) return 0;
  if (!FindNamedHtmlEntity(text.substr(at + 1, longest), codePoint)) return 0;
  return end - at;
}

}  // namespace mdfconv
