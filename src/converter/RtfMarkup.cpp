#include "converter/RtfMarkup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "converter/DocumentEvents.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// The longest name ReadRtfWord accepts: the 32nd letter still goes in, the 33rd ends the read with
// kPastLimit, so damaged input cannot grow the name without bound.
constexpr size_t kMaxControlWord = 32;

// A row of the table. `special` matters for kSpecial rows alone, where it is the Windows-1252 byte
// the word stands for, such as 0x95 for \bullet; the other rows hold 0.
struct SRtfWordName {
  std::string_view name;
  ERtfWord kind;
  uint8_t special;
};

// Sorted by name, looked up by binary search.
constexpr SRtfWordName kWords[] = {
    {"ab", ERtfWord::kCharacterFormat, 0},        {"acaps", ERtfWord::kCharacterFormat, 0},
    {"acf", ERtfWord::kCharacterFormat, 0},       {"adn", ERtfWord::kCharacterFormat, 0},
    {"aexpnd", ERtfWord::kCharacterFormat, 0},    {"af", ERtfWord::kCharacterFormat, 0},
    {"afs", ERtfWord::kCharacterFormat, 0},       {"ai", ERtfWord::kCharacterFormat, 0},
    {"alang", ERtfWord::kCharacterFormat, 0},     {"annotation", ERtfWord::kDestination, 0},
    {"aoutl", ERtfWord::kCharacterFormat, 0},     {"ascaps", ERtfWord::kCharacterFormat, 0},
    {"ashad", ERtfWord::kCharacterFormat, 0},     {"astrike", ERtfWord::kCharacterFormat, 0},
    {"atnauthor", ERtfWord::kDestination, 0},     {"atnid", ERtfWord::kDestination, 0},
    {"aul", ERtfWord::kCharacterFormat, 0},       {"aup", ERtfWord::kCharacterFormat, 0},
    {"b", ERtfWord::kBold, 0},                    {"bin", ERtfWord::kBin, 0},
    {"bkmkend", ERtfWord::kDestination, 0},       {"bkmkstart", ERtfWord::kDestination, 0},
    {"bullet", ERtfWord::kSpecial, 0x95},         {"caps", ERtfWord::kCharacterFormat, 0},
    {"cb", ERtfWord::kCharacterFormat, 0},        {"cbpat", ERtfWord::kCharacterFormat, 0},
    {"cell", ERtfWord::kParagraphEnd, 0},         {"cf", ERtfWord::kCharacterFormat, 0},
    {"charrsid", ERtfWord::kCharacterFormat, 0},  {"charscalex", ERtfWord::kCharacterFormat, 0},
    {"chcbpat", ERtfWord::kCharacterFormat, 0},   {"chcfpat", ERtfWord::kCharacterFormat, 0},
    {"chshdng", ERtfWord::kCharacterFormat, 0},   {"colorschememapping", ERtfWord::kDestination, 0},
    {"colortbl", ERtfWord::kDestination, 0},      {"cs", ERtfWord::kOtherStyleKind, 0},
    {"datastore", ERtfWord::kDestination, 0},     {"dbch", ERtfWord::kCharacterFormat, 0},
    {"deleted", ERtfWord::kCharacterFormat, 0},   {"dn", ERtfWord::kCharacterFormat, 0},
    {"ds", ERtfWord::kOtherStyleKind, 0},         {"embo", ERtfWord::kCharacterFormat, 0},
    {"emdash", ERtfWord::kSpecial, 0x97},         {"endash", ERtfWord::kSpecial, 0x96},
    {"expnd", ERtfWord::kCharacterFormat, 0},     {"expndtw", ERtfWord::kCharacterFormat, 0},
    {"f", ERtfWord::kFont, 0},                    {"fcs", ERtfWord::kCharacterFormat, 0},
    {"filetbl", ERtfWord::kDestination, 0},       {"fldinst", ERtfWord::kDestination, 0},
    {"fonttbl", ERtfWord::kFontTable, 0},         {"footer", ERtfWord::kDestination, 0},
    {"footerf", ERtfWord::kDestination, 0},       {"footerl", ERtfWord::kDestination, 0},
    {"footerr", ERtfWord::kDestination, 0},       {"footnote", ERtfWord::kDestination, 0},
    {"fs", ERtfWord::kFontSize, 0},               {"generator", ERtfWord::kDestination, 0},
    {"header", ERtfWord::kDestination, 0},        {"headerf", ERtfWord::kDestination, 0},
    {"headerl", ERtfWord::kDestination, 0},       {"headerr", ERtfWord::kDestination, 0},
    {"hich", ERtfWord::kCharacterFormat, 0},      {"highlight", ERtfWord::kCharacterFormat, 0},
    {"i", ERtfWord::kItalic, 0},                  {"impr", ERtfWord::kCharacterFormat, 0},
    {"info", ERtfWord::kDestination, 0},          {"insrsid", ERtfWord::kCharacterFormat, 0},
    {"kerning", ERtfWord::kCharacterFormat, 0},   {"lang", ERtfWord::kCharacterFormat, 0},
    {"langfe", ERtfWord::kCharacterFormat, 0},    {"langfenp", ERtfWord::kCharacterFormat, 0},
    {"langnp", ERtfWord::kCharacterFormat, 0},    {"latentstyles", ERtfWord::kDestination, 0},
    {"ldblquote", ERtfWord::kSpecial, 0x93},      {"line", ERtfWord::kLine, 0},
    {"listoverridetable", ERtfWord::kDestination, 0}, {"listtable", ERtfWord::kDestination, 0},
    {"loch", ERtfWord::kCharacterFormat, 0},      {"lquote", ERtfWord::kSpecial, 0x91},
    {"ltrch", ERtfWord::kCharacterFormat, 0},     {"mmathPr", ERtfWord::kDestination, 0},
    {"nestcell", ERtfWord::kParagraphEnd, 0},     {"nestrow", ERtfWord::kParagraphEnd, 0},
    {"nonshppict", ERtfWord::kDestination, 0},    {"noproof", ERtfWord::kCharacterFormat, 0},
    {"nosupersub", ERtfWord::kCharacterFormat, 0}, {"object", ERtfWord::kDestination, 0},
    {"outl", ERtfWord::kCharacterFormat, 0},      {"par", ERtfWord::kParagraphEnd, 0},
    {"pard", ERtfWord::kParagraphDefault, 0},     {"pgdsctbl", ERtfWord::kDestination, 0},
    {"pict", ERtfWord::kDestination, 0},          {"plain", ERtfWord::kPlain, 0},
    {"rdblquote", ERtfWord::kSpecial, 0x94},      {"revtbl", ERtfWord::kDestination, 0},
    {"row", ERtfWord::kParagraphEnd, 0},          {"rquote", ERtfWord::kSpecial, 0x92},
    {"rsidtbl", ERtfWord::kDestination, 0},       {"rtlch", ERtfWord::kCharacterFormat, 0},
    {"s", ERtfWord::kStyle, 0},                   {"sbasedon", ERtfWord::kBasedOn, 0},
    {"scaps", ERtfWord::kCharacterFormat, 0},     {"sect", ERtfWord::kSection, 0},
    {"shad", ERtfWord::kCharacterFormat, 0},      {"shp", ERtfWord::kDestination, 0},
    {"shppict", ERtfWord::kDestination, 0},       {"strike", ERtfWord::kCharacterFormat, 0},
    {"striked", ERtfWord::kCharacterFormat, 0},   {"stylesheet", ERtfWord::kStyleSheet, 0},
    {"sub", ERtfWord::kCharacterFormat, 0},       {"super", ERtfWord::kCharacterFormat, 0},
    {"tab", ERtfWord::kTab, 0},                   {"themedata", ERtfWord::kDestination, 0},
    {"ts", ERtfWord::kOtherStyleKind, 0},         {"u", ERtfWord::kUnicode, 0},
    {"uc", ERtfWord::kUnicodeSkip, 0},            {"ul", ERtfWord::kUnderline, 0},
    {"ulc", ERtfWord::kCharacterFormat, 0},       {"uld", ERtfWord::kCharacterFormat, 0},
    {"uldash", ERtfWord::kCharacterFormat, 0},    {"uldashd", ERtfWord::kCharacterFormat, 0},
    {"uldashdd", ERtfWord::kCharacterFormat, 0},  {"uldb", ERtfWord::kCharacterFormat, 0},
    {"ulhwave", ERtfWord::kCharacterFormat, 0},   {"ulldash", ERtfWord::kCharacterFormat, 0},
    {"ulnone", ERtfWord::kUnderlineNone, 0},      {"ulth", ERtfWord::kCharacterFormat, 0},
    {"ulthd", ERtfWord::kCharacterFormat, 0},     {"ulthdash", ERtfWord::kCharacterFormat, 0},
    {"ulw", ERtfWord::kCharacterFormat, 0},       {"ulwave", ERtfWord::kCharacterFormat, 0},
    {"up", ERtfWord::kCharacterFormat, 0},        {"v", ERtfWord::kCharacterFormat, 0},
    {"webhidden", ERtfWord::kCharacterFormat, 0}, {"xmlnstbl", ERtfWord::kDestination, 0},
};

// The comparison is strict, so a word entered twice fails as well as one out of order. It runs at
// compile time: a misplaced row stops the build instead of making some lookups miss.
constexpr bool IsSorted() {
  for (size_t i = 1; i < sizeof kWords / sizeof kWords[0]; ++i) {
    if (!(kWords[i - 1].name < kWords[i].name)) return false;
  }
  return true;
}
static_assert(IsSorted(), "the control words are looked up by binary search");

}  // namespace

// The lookup is case-sensitive. `special` is written only when the word is found, so callers set
// it to 0 beforehand.
ERtfWord RtfWordKind(std::string_view word, uint8_t& special) {
  const SRtfWordName* const end = kWords + sizeof kWords / sizeof kWords[0];
  const SRtfWordName* const found = std::lower_bound(
      kWords, end, word, [](const SRtfWordName& entry, std::string_view name) { return entry.name < name; });
  // For an unknown word lower_bound gives the next greater row or the end, so both must be ruled
  // out before the row is used.
  if (found == end || word != found->name) return ERtfWord::kOther;
  special = found->special;
  return found->kind;
}

// Reads one control word or symbol from the stream. The caller has already taken the backslash,
// which is why raw starts with one. raw gathers the bytes taken, so the word can be written out as
// it stood, while the other fields hold its meaning: "\fs24 " gives the name "fs", the parameter
// 24 and a raw that includes the blank.
int ReadRtfWord(CByteInput& input, SRtfWord& word) {
  word.raw = "\\";
  word.name.clear();
  word.symbol = 0;
  word.hasParameter = false;
  word.parameter = 0;
  int c = input.Get();
  if (c < 0) return kMalformed;
  word.raw += static_cast<char>(c);
  if (!std::isalpha(c)) {
    // A symbol is a single byte after the backslash and leaves name empty. For \' the two hex
    // digits are still in the input when this returns.
    word.symbol = static_cast<char>(c);
    return kOk;
  }
  word.name = static_cast<char>(c);
  for (c = input.Get(); c >= 0 && std::isalpha(c); c = input.Get()) {
    if (word.name.size() >= kMaxControlWord) return kPastLimit;
    word.name += static_cast<char>(c);
    word.raw += static_cast<char>(c);
  }
  bool negative = false;
  // A minus sign without digits stays in raw, but hasParameter remains false and the parameter 0.
  if (c == '-') {
    negative = true;
    word.raw += '-';
    c = input.Get();
  }
  int64_t parameter = 0;
  for (; c >= 0 && std::isdigit(c); c = input.Get()) {
    word.hasParameter = true;
    word.raw += static_cast<char>(c);
    parameter = parameter * 10 + (c - '0');
    // Tested after each digit, so the 64-bit sum cannot overflow and the result fits 32 bits with
    // either sign.
    if (parameter > 0x7FFFFFFF) return kPastLimit;
  }
  // A blank only ends the word and is used up with it. Any other byte belongs to what follows and
  // goes back; at the end of the input there is nothing to put back.
  if (c == ' ') {
    word.raw += ' ';
  } else if (c >= 0) {
    input.Unget();
  }
  word.parameter = static_cast<int32_t>(negative ? -parameter : parameter);
  return kOk;
}

// ---- The texts of kept groups ---------------------------------------------------

namespace {

// The destinations whose text is the document's, and the groups that may
// hold them deeper down (shapes, drawing objects).
constexpr std::string_view kTextDestinations[] = {"annotation", "dptxbxtext", "footer",  "footerf",
                                                  "footerl",    "footerr",    "footnote", "header",
                                                  "headerf",    "headerl",    "headerr",  "shptxt"};
// Groups that are no text themselves but make MayHoldRtfText say yes, because a text destination
// may be nested in them.
constexpr std::string_view kTextHolders[] = {"do", "shp", "shpgrp", "shpinst"};

bool IsTextDestination(std::string_view name) {
  return std::find(std::begin(kTextDestinations), std::end(kTextDestinations), name) != std::end(kTextDestinations);
}

// Gives -1 for anything but a hex digit, which Symbol uses to tell a well-formed \'hh from a
// damaged one.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The word the group that opens at `at` begins with (after \\*, which
// `starred` tells).
std::string_view GroupWord(const std::string& group, size_t at, bool& starred) {
  // `at` is the index of the opening brace. For "{\*\atnid 5}" the result is "atnid" with
  // `starred` set.
  ++at;
  starred = group.compare(at, 2, "\\*") == 0;
  if (starred) at += 2;
  while (at < group.size() && (group[at] == ' ' || group[at] == '\r' || group[at] == '\n')) ++at;
  // A group that starts with text or another brace has no word: the empty view matches no table,
  // so such a group counts as plain.
  if (at >= group.size() || group[at] != '\\') return std::string_view();
  size_t end = ++at;
  while (end < group.size() && std::isalpha(static_cast<unsigned char>(group[end]))) ++end;
  // The view points into `group` and is good only while that string lives unchanged.
  return std::string_view(group.data() + at, end - at);
}

bool IsLetter(uint8_t byte) { return std::isalpha(byte) != 0 || byte >= 0xC0 || byte == 0x8A || byte == 0x9A; }

// One pass over a kept group: the groups in text destinations (and the
// plain groups inside them) give their characters as text, which a control
// word, a brace or a paragraph's end breaks; destinations that are no
// text (pictures, fields' instructions, bookmarks) stay markup.
class CRtfTextSplitter {
 public:
  // The group, the pieces and the pages are held by reference and must outlive the splitter.
  // `font` and `skip` are the state in force where the group begins; they seed outer_, from which
  // the first level is copied.
  CRtfTextSplitter(const std::string& group, std::vector<SRtfPiece>& pieces, const CRtfCodePages& pages,
                   int32_t font, int32_t skip)
      : group_(group), pieces_(pieces), pages_(pages), outer_{false, skip, font} {}

  // Walks the group once, each branch moving at_ past what it has handled. Returns true when at
  // least one text piece came out, not merely when a text destination was seen.
  bool Run() {
    while (at_ < group_.size()) {
      const char c = group_[at_];
      if (c == '{') {
        // A brace ends a fallback early, so characters still to be skipped are not carried into or
        // out of a group.
        skipLeft_ = 0;
        OpenGroup();
      } else if (c == '}') {
        skipLeft_ = 0;
        // The stretch must end before the level is popped, since EndStretch reads the innermost
        // level.
        EndStretch();
        Markup(std::string_view("}"));
        ++at_;
        // A closing brace with no open group stays as markup and leaves the stack empty.
        if (!levels_.empty()) levels_.pop_back();
      } else if (c == '\\') {
        Word();
      } else if (c == '\r' || c == '\n') {
        // Line ends are no text: inside a text they go with its bytes.
        if (!stretchRaw_.empty()) {
          stretchRaw_ += c;
        } else {
          Markup(std::string_view(&group_[at_], 1));
        }
        ++at_;
      } else {
        Character(static_cast<uint8_t>(c), std::string_view(&group_[at_], 1), true);
        ++at_;
      }
    }
    EndStretch();
    return texts_;
  }

 private:
  // The state that RTF scopes to a group. Levels are copied on opening and dropped on closing, so
  // a change inside a group ends with it.
  struct SLevel {
    bool text = false;
    int32_t unicodeSkip = 1;
    int32_t font = -1;
  };

  bool InText() const { return !levels_.empty() && levels_.back().text; }

  // Markup in a row gathers in one piece. An empty `bytes` still opens a piece after a text, and
  // EndStretch relies on this: it calls here before and after each text, so markup and text pieces
  // strictly alternate, with markup first and last.
  void Markup(std::string_view bytes) {
    if (pieces_.empty() || pieces_.back().text) pieces_.push_back({false, std::string()});
    pieces_.back().bytes.append(bytes);
  }

  // The text so far: a piece of its own when it has a letter, else markup
  // as it stood.
  void EndStretch() {
    if (stretchRaw_.empty()) return;
    if (!hasLetter_) {
      Markup(stretchRaw_);
    } else {
      // hasLetter_ guarantees a character other than a blank, so both searches succeed. Outer
      // blanks go to the markup around the text: "  Hi " has first 2 and last 3, giving two
      // blanks, "Hi" and 5 - 1 - 3 = 1 blank. From here on stretchRaw_ is dropped, and with it the
      // line ends and optional hyphens it held.
      const size_t first = stretch_.find_first_not_of(' ');
      const size_t last = stretch_.find_last_not_of(' ');
      Markup(std::string(first, ' '));
      const SLevel& level = levels_.empty() ? outer_ : levels_.back();
      pieces_.push_back({true, stretch_.substr(first, last + 1 - first), level.font, level.unicodeSkip});
      Markup(std::string(stretch_.size() - 1 - last, ' '));
      texts_ = true;
    }
    stretch_.clear();
    stretchRaw_.clear();
    hasLetter_ = false;
  }

  // A \u character's fallback goes where the character went.
  void Fallback(std::string_view raw) {
    // Each call uses up one character of the fallback. The bytes join the raw side only, so the
    // text does not show the character twice.
    --skipLeft_;
    if (!stretchRaw_.empty()) {
      stretchRaw_.append(raw);
    } else {
      Markup(raw);
    }
  }

  // A character: a byte of the code page of the font in force (`inPage`)
  // or of Windows-1252.
  void Character(uint8_t byte, std::string_view raw, bool inPage = false) {
    // Fallbacks are counted off before anything else, because their bytes must not reach stretch_
    // whatever they would mean as text.
    if (skipLeft_ > 0) {
      Fallback(raw);
      return;
    }
    if (!InText()) {
      Markup(raw);
      return;
    }
    // Bytes below 0x80 are taken as they are on every page. Higher ones are turned into Unicode
    // unless the page is Windows-1252, whose bytes stretch_ already uses.
    if (inPage && byte >= 0x80) {
      const SCodePage& page = pages_.Of(levels_.back().font);
      if (page.number != kWindows1252) {
        Coded(PageToUnicode(page, byte), raw);
        return;
      }
    }
    stretch_ += static_cast<char>(byte);
    stretchRaw_.append(raw);
    hasLetter_ = hasLetter_ || IsLetter(byte);
  }

  // A character by its code: Windows-1252's byte for it, a letter it
  // lacks as its code, anything else markup that parts the text.
  void Coded(uint32_t code, std::string_view raw) {
    const int byte = UnicodeToCp1252(code);
    // Character is called without `inPage`, so the byte is not converted a second time. A byte
    // that IsCodeByte claims does not go in as an ordinary character, which would make it look
    // like part of a character code.
    if (byte >= 0 && !IsCodeByte(static_cast<char>(byte))) {
      Character(static_cast<uint8_t>(byte), raw);
      return;
    }
    if (!IsWordCharacter(code)) {
      EndStretch();
      Markup(raw);
      return;
    }
    AppendCharacterCode(code, stretch_);
    stretchRaw_.append(raw);
    hasLetter_ = true;
  }

  // Decides from the group's first word whether its characters are text, but moves past the brace
  // only; Run then meets the word itself and Word handles it.
  void OpenGroup() {
    EndStretch();
    bool starred = false;
    const std::string_view name = GroupWord(group_, at_, starred);
    SLevel level = levels_.empty() ? outer_ : levels_.back();
    uint8_t special = 0;
    // This test comes first because names such as "footnote" are also kDestination in the word
    // table, and because a text destination may be starred. A group with neither mark keeps its
    // parent's setting, so a plain group inside a footnote is text too.
    if (IsTextDestination(name)) {
      level.text = true;
    } else if (starred || RtfWordKind(name, special) == ERtfWord::kDestination) {
      level.text = false;
    }
    levels_.push_back(level);
    Markup(std::string_view("{"));
    ++at_;
  }

  // A control word or symbol at at_.
  void Word() {
    const size_t start = at_;
    size_t end = start + 1;
    // A backslash as the last byte has nothing to escape and stays as markup.
    if (end >= group_.size()) {
      EndStretch();
      Markup(std::string_view(&group_[start], 1));
      at_ = end;
      return;
    }
    if (!std::isalpha(static_cast<unsigned char>(group_[end]))) {
      Symbol(start);
      return;
    }
    while (end < group_.size() && std::isalpha(static_cast<unsigned char>(group_[end]))) ++end;
    const std::string_view name(group_.data() + start + 1, end - start - 1);
    bool negative = false;
    if (end < group_.size() && group_[end] == '-') {
      negative = true;
      ++end;
    }
    int64_t parameter = 0;
    bool hasParameter = false;
    while (end < group_.size() && std::isdigit(static_cast<unsigned char>(group_[end]))) {
      // Growth stops once the limit is reached, while the remaining digits are still consumed:
      // eleven nines leave the value at 9999999999, well inside 64 bits.
      if (parameter < 0x7FFFFFFF) parameter = parameter * 10 + (group_[end] - '0');
      hasParameter = true;
      ++end;
    }
    if (negative) parameter = -parameter;
    if (end < group_.size() && group_[end] == ' ') ++end;
    at_ = end;
    const std::string_view raw(group_.data() + start, end - start);
    uint8_t special = 0;
    const ERtfWord kind = RtfWordKind(name, special);
    if (kind == ERtfWord::kBin) {
      // Binary data is markup, however it looks.
      EndStretch();
      // A missing, zero or negative length means no data, and a length beyond the group is cut to
      // its end. The data must be passed over by count, since its bytes may look like braces or
      // backslashes.
      const size_t length = hasParameter && parameter > 0 ? static_cast<size_t>(parameter) : 0;
      const size_t stop = std::min(group_.size(), at_ + length);
      Markup(raw);
      Markup(std::string_view(group_.data() + at_, stop - at_));
      at_ = stop;
      return;
    }
    if (skipLeft_ > 0 && kind != ERtfWord::kSpecial && kind != ERtfWord::kTab && kind != ERtfWord::kUnicode) {
      // A word in a fallback is one character of it.
      Fallback(raw);
      return;
    }
    if (!levels_.empty() && kind == ERtfWord::kFont) levels_.back().font = static_cast<int32_t>(parameter);
    if (!levels_.empty() && kind == ERtfWord::kPlain) levels_.back().font = -1;
    if (!InText()) {
      if (kind == ERtfWord::kUnicodeSkip && parameter >= 0 && parameter <= 16 && !levels_.empty()) {
        levels_.back().unicodeSkip = static_cast<int32_t>(parameter);
      }
      Markup(raw);
      return;
    }
    if (kind == ERtfWord::kSpecial || kind == ERtfWord::kTab) {
      Character(kind == ERtfWord::kTab ? '\t' : special, raw);
      return;
    }
    if (kind == ERtfWord::kUnicode && parameter >= -32768 && parameter <= 65535) {
      skipLeft_ = 0;
      Coded(static_cast<uint32_t>(parameter < 0 ? parameter + 65536 : parameter), raw);
      skipLeft_ = levels_.back().unicodeSkip;
      return;
    }
    if (kind == ERtfWord::kUnicodeSkip && parameter >= 0 && parameter <= 16) {
      levels_.back().unicodeSkip = static_cast<int32_t>(parameter);
    }
    EndStretch();
    Markup(raw);
  }

  void Symbol(size_t start) {
    const char symbol = group_[start + 1];
    at_ = start + 2;
    // Both hex digits must be present and valid; otherwise \' is handled as a two-byte symbol.
    // With \'e4 the value is 14 * 16 + 4 = 228, a byte of the page in force just like an unescaped
    // one.
    if (symbol == '\'' && start + 3 < group_.size() && HexDigit(group_[start + 2]) >= 0 &&
        HexDigit(group_[start + 3]) >= 0) {
      at_ = start + 4;
      const int value = HexDigit(group_[start + 2]) * 16 + HexDigit(group_[start + 3]);
      Character(static_cast<uint8_t>(value), std::string_view(group_.data() + start, 4), true);
      return;
    }
    const std::string_view raw(group_.data() + start, at_ - start);
    // The symbols excluded here stand for characters and reach Character below, which counts them
    // off itself. Any other symbol is one fallback character.
    if (skipLeft_ > 0 && symbol != '~' && symbol != '_' && symbol != '\\' && symbol != '{' && symbol != '}') {
      Fallback(raw);
      return;
    }
    if (!InText()) {
      Markup(raw);
      return;
    }
    switch (symbol) {
      case '~':
        // The no-break space has the byte 0xA0 in Windows-1252.
        Character(0xA0, raw);
        return;
      case '_':
        Character('-', raw);
        return;
      case '\\':
      case '{':
      case '}':
        // The text receives the bare character without its backslash, so a backslash or brace in a
        // text piece is literal.
        Character(static_cast<uint8_t>(symbol), raw);
        return;
      case '-':
        // An optional hyphen: the word is translated whole.
        if (!stretchRaw_.empty()) {
          // Only the raw side gets the hyphen: "trans\-late" yields the text "translate". With no
          // stretch open it is left to the markup below.
          stretchRaw_.append(raw);
          return;
        }
        break;
      default:
        break;
    }
    EndStretch();
    Markup(raw);
  }

  const std::string& group_;
  std::vector<SRtfPiece>& pieces_;
  const CRtfCodePages& pages_;
  // Its `text` is false, so bytes outside any group are markup.
  const SLevel outer_;
  size_t at_ = 0;
  // The open groups, innermost last; empty before the first brace and after the last one closes.
  std::vector<SLevel> levels_;
  // stretch_ is the decoded text and stretchRaw_ the source bytes of the same run. They start and
  // are cleared together; which of them is used depends on whether a letter turns up.
  std::string stretch_;
  std::string stretchRaw_;
  bool hasLetter_ = false;
  int32_t skipLeft_ = 0;
  bool texts_ = false;
};

}  // namespace

// A cheap first test that reads no further than the group's first word. True means only that text
// is possible; SplitRtfTexts finds out whether there is any.
bool MayHoldRtfText(const std::string& group) {
  bool starred = false;
  const std::string_view name = GroupWord(group, 0, starred);
  return IsTextDestination(name) ||
         std::find(std::begin(kTextHolders), std::end(kTextHolders), name) != std::end(kTextHolders);
}

bool SplitRtfTexts(const std::string& group, std::vector<SRtfPiece>& pieces, const CRtfCodePages& pages,
                   int32_t font, int32_t skip) {
  // The splitter adds to the last piece when that is markup, so pieces left from an earlier call
  // would be joined to this group's.
  pieces.clear();
  if (CRtfTextSplitter(group, pieces, pages, font, skip).Run()) return true;
  // A group without text leaves no pieces, so the caller sees either a full split or nothing.
  pieces.clear();
  return false;
}

// Packs the format to go back to into the closing brace's own bytes. A format with bold on, font 3
// and size 24 gives a brace, a NUL and "1 0 0 3 24 ", followed by its markup.
std::string RtfGroupEnd(const SCharFormat& restored) {
  std::string raw = "}";
  // The NUL sets such a record apart from a bare closing brace; RestoredByGroupEnd looks for it.
  // It is added as a char, since a string literal would end at it.
  raw += '\0';
  raw += std::to_string(restored.bold) + " " + std::to_string(restored.italic) + " " +
         std::to_string(restored.underline) + " " + std::to_string(restored.font) + " " +
         std::to_string(restored.size) + " " + restored.markup;
  return raw;
}

// Reads back what RtfGroupEnd wrote, so the order of the fields must be changed in both together.
// When it returns false, `restored` is untouched.
bool RestoredByGroupEnd(const std::string& raw, SCharFormat& restored) {
  if (raw.size() < 2 || raw[0] != '}' || raw[1] != '\0') return false;
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int font = -1;
  int size = 0;
  int used = 0;
  // %n is not counted in the result, so five means all the numbers were read. It stores how far
  // the scan got, which is where the markup is taken from.
  if (std::sscanf(raw.c_str() + 2, "%d %d %d %d %d %n", &bold, &italic, &underline, &font, &size, &used) < 5) {
    return false;
  }
  restored = SCharFormat();
  restored.bold = bold != 0;
  restored.italic = italic != 0;
  restored.underline = underline != 0;
  restored.font = font;
  restored.size = size;
  restored.markup = raw.substr(2 + static_cast<size_t>(used));
  return true;
}

// The texts are joined in the container's order, and the names are dropped.
std::string JoinRtfFormats(const CRtfCarriedFormats& formats) {
  std::string joined;
  for (const auto& [name, text] : formats) joined += text;
  return joined;
}

// A number without a known page falls back to Windows-1252, so Of can follow document_ without a
// null test.
void CRtfCodePages::SetDocument(int32_t codePage) {
  const SCodePage* page = CodePageNumbered(codePage);
  document_ = page != nullptr ? page : &Windows1252Page();
}

void CRtfCodePages::SetFontCharset(int32_t font, int32_t charset) {
  // Charset 1 is the Windows default charset and names no page of its own. Removing the entry,
  // instead of storing one, makes Of use the document's page for this font.
  if (charset == 1) {
    fonts_.erase(font);
    return;
  }
  const SCodePage* page = CodePageOfCharset(charset);
  fonts_[font] = page != nullptr ? page : &Windows1252Page();
}

// A negative font, as \plain leaves it, stands for the default font. A font with no entry uses the
// document's page.
const SCodePage& CRtfCodePages::Of(int32_t font) const {
  const auto found = fonts_.find(font >= 0 ? font : defaultFont_);
  return found != fonts_.end() ? *found->second : *document_;
}

// Takes apart the word or symbol whose backslash is at `at` and returns the index just after it.
// `name` points into `raw` and is empty for a symbol.
size_t ScanRtfWord(const std::string& raw, size_t at, std::string_view& name, int32_t& parameter,
                   bool& hasParameter) {
  size_t end = at + 1;
  while (end < raw.size() && std::isalpha(static_cast<unsigned char>(raw[end]))) ++end;
  name = std::string_view(raw.data() + at + 1, end - at - 1);
  parameter = 0;
  hasParameter = false;
  // For a symbol `end` is just past the backslash: \' takes three more bytes, the quote and two
  // digits, and others take one. The result is held to the end of `raw` when the bytes stop short.
  if (name.empty()) return std::min(raw.size(), end + (end < raw.size() && raw[end] == '\'' ? 3 : 1));
  const size_t digits = end;
  if (end < raw.size() && raw[end] == '-') ++end;
  while (end < raw.size() && std::isdigit(static_cast<unsigned char>(raw[end])) && end - digits < 9) ++end;
  // A minus sign alone is no parameter, so the last byte taken must be a digit.
  hasParameter = end > digits && std::isdigit(static_cast<unsigned char>(raw[end - 1]));
  if (hasParameter) parameter = std::atoi(raw.c_str() + digits);
  if (end < raw.size() && raw[end] == ' ') ++end;
  return end;
}

int32_t RtfUnicodeSkipOf(const std::string& markup) {
  for (size_t at = markup.find("\\uc"); at != std::string::npos; at = markup.find("\\uc", at + 1)) {
    int32_t value = 0;
    size_t digit = at + 3;
    while (digit < markup.size() && digit < at + 6 && std::isdigit(static_cast<unsigned char>(markup[digit]))) {
      value = value * 10 + (markup[digit++] - '0');
    }
    if (digit > at + 3 && (digit == markup.size() || !std::isalpha(static_cast<unsigned char>(markup[digit])))) {
      return value;
    }
  }
  return 1;
}

namespace rtf_markup {

// The control word whose backslash stands at `at`: where its letters end,
// where it ends (after its parameter and the blank that ends it), its
// parameter; false when the bytes end inside it.
bool WordAt(const std::string& raw, size_t at, size_t& letters, size_t& end, int64_t& parameter, bool& hasParameter) {
  letters = at + 1;
  while (letters < raw.size() && std::isalpha(static_cast<unsigned char>(raw[letters]))) ++letters;
  end = letters;
  if (end < raw.size() && raw[end] == '-') ++end;
  parameter = 0;
  hasParameter = false;
  while (end < raw.size() && std::isdigit(static_cast<unsigned char>(raw[end]))) {
    if (parameter < 0x7FFFFFFF) parameter = parameter * 10 + (raw[end] - '0');
    hasParameter = true;
    ++end;
  }
  // A word that touches the end of the bytes counts as unfinished, because more letters or digits
  // could follow. Even "\b" as the last two bytes gives false.
  if (end >= raw.size()) return false;
  if (raw[end] == ' ') ++end;
  return true;
}

}  // namespace rtf_markup

// `skip` and `font` are input and output: they bring the state at the start of `raw` and leave
// with the state at `end`. A word that begins before `end` is applied whole.
void RtfStateAt(const std::string& raw, size_t end, int32_t& skip, int32_t& font) {
  struct SState {
    int32_t skip;
    int32_t font;
  };
  std::vector<SState> states = {{skip, font}};
  for (size_t at = 0; at < end && at < raw.size();) {
    const char c = raw[at];
    if (c == '{') {
      states.push_back(states.back());
      ++at;
    } else if (c == '}') {
      // The first entry is the caller's state and is never popped, so back() stays valid even with
      // surplus closing braces.
      if (states.size() > 1) states.pop_back();
      ++at;
    } else if (c == '\\' && at + 1 < raw.size() && std::isalpha(static_cast<unsigned char>(raw[at + 1]))) {
      size_t letters = 0;
      size_t after = 0;
      int64_t parameter = 0;
      bool hasParameter = false;
      if (!rtf_markup::WordAt(raw, at, letters, after, parameter, hasParameter)) break;
      const std::string_view name(raw.data() + at + 1, letters - at - 1);
      if (name == "uc" && parameter >= 0 && parameter <= 16) states.back().skip = static_cast<int32_t>(parameter);
      if (name == "f" && hasParameter) states.back().font = static_cast<int32_t>(parameter);
      if (name == "plain") states.back().font = -1;
      // Binary data is jumped over, so braces and words that appear in it do not alter the state.
      if (name == "bin" && parameter > 0) after += static_cast<size_t>(parameter);
      at = after;
    } else {
      // An escaped brace or backslash is passed with its backslash and so opens or closes no
      // group. The digits of \'hh then go by as ordinary bytes.
      at += c == '\\' ? 2 : 1;
    }
  }
  skip = states.back().skip;
  font = states.back().font;
}

namespace rtf_markup {

// Takes the word `name` with its parameter (and the blank that ends it)
// at `at`; false, leaving `at`, when another word or anything else stands
// there.
bool TakeWord(const std::string& raw, size_t& at, std::string_view name, int64_t& parameter) {
  // The length is tested first, so the comparisons stay inside `raw`.
  if (raw.size() < at + 1 + name.size() || raw[at] != '\\' || raw.compare(at + 1, name.size(), name) != 0) {
    return false;
  }
  size_t end = at + 1 + name.size();
  if (end < raw.size() && std::isalpha(static_cast<unsigned char>(raw[end]))) return false;
  const bool negative = end < raw.size() && raw[end] == '-';
  if (negative) ++end;
  const size_t digits = end;
  parameter = 0;
  while (end < raw.size() && end - digits < 6 && std::isdigit(static_cast<unsigned char>(raw[end]))) {
    parameter = parameter * 10 + (raw[end++] - '0');
  }
  // The number is required and may have at most six digits. On this failure `parameter` may
  // already have changed, though `at` has not.
  if (end == digits || (end < raw.size() && std::isdigit(static_cast<unsigned char>(raw[end])))) return false;
  if (end < raw.size() && raw[end] == ' ') ++end;
  if (negative) parameter = -parameter;
  at = end;
  return true;
}

}  // namespace rtf_markup

bool RtfUnicodeObject(const std::string& raw, int32_t& leading, int32_t& fallbacks) {
  leading = -1;
  fallbacks = 0;
  size_t at = 0;
  int64_t parameter = 0;
  if (rtf_markup::TakeWord(raw, at, "uc", parameter)) {
    if (parameter < 0 || parameter > 16) return false;
    leading = static_cast<int32_t>(parameter);
  }
  if (!rtf_markup::TakeWord(raw, at, "u", parameter)) return false;
  while (at < raw.size()) {
    const char c = raw[at];
    // A brace ends a fallback: none stands in a character's bytes.
    if (c == '{' || c == '}') return false;
    // Counted before its length is known, so a last item cut off by the end of the bytes still
    // counts as one character.
    ++fallbacks;
    if (c != '\\' || at + 1 >= raw.size()) {
      ++at;
    } else if (raw[at + 1] == '\'') {
      // The backslash, the quote and two hex digits make one fallback character.
      at += 4;
    } else if (std::isalpha(static_cast<unsigned char>(raw[at + 1]))) {
      size_t letters = 0;
      size_t after = 0;
      bool hasParameter = false;
      if (!rtf_markup::WordAt(raw, at, letters, after, parameter, hasParameter)) break;
      if (std::string_view(raw.data() + at + 1, letters - at - 1) == "bin" && parameter > 0) {
        after += static_cast<size_t>(parameter);
      }
      at = after;
    } else {
      at += 2;
    }
  }
  return true;
}

// Adds the positions of the NUL bytes outside binary data to `slots`, which is not cleared first.
// The result is how far the scan got: it is short of the end when the bytes stop inside a word or
// escape, so the scan can go on from there once more bytes follow.
size_t FindRtfTextSlots(const std::string& raw, size_t from, uint64_t& binaryLeft, std::vector<size_t>& slots) {
  size_t at = from;
  while (at < raw.size()) {
    if (binaryLeft > 0) {
      // Data longer than the buffer carries over through binaryLeft: with \bin3 and two data bytes
      // present, 1 is left for the next call. NUL bytes in the data are no slots.
      const size_t taken = static_cast<size_t>(std::min<uint64_t>(binaryLeft, raw.size() - at));
      binaryLeft -= taken;
      at += taken;
      continue;
    }
    const char c = raw[at];
    if (c == '\0') {
      slots.push_back(at);
      ++at;
    } else if (c != '\\') {
      ++at;
    } else if (at + 1 >= raw.size()) {
      // A lone backslash at the end may begin any word or symbol, so it is left unread.
      break;
    } else if (!std::isalpha(static_cast<unsigned char>(raw[at + 1]))) {
      at += 2;
    } else {
      size_t letters = 0;
      size_t after = 0;
      int64_t parameter = 0;
      bool hasParameter = false;
      if (!rtf_markup::WordAt(raw, at, letters, after, parameter, hasParameter)) break;
      if (std::string_view(raw.data() + at + 1, letters - at - 1) == "bin" && parameter > 0) {
        binaryLeft = static_cast<uint64_t>(parameter);
      }
      at = after;
    }
  }
  return at;
}

}  // namespace mdfconv
