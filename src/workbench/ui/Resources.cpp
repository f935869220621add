/*
 * Parses a line-based text format into trees of SResource and keeps them in a set searched by type
 * and id. LoadDirectory feeds its files one by one to LoadText, whose CParser splits each line
 * into tokens and opens a resource, closes a body or adds a property to the innermost open one.
 * Translations go through the same parser but only replace texts and entries of resources already
 * present, so the set must be loaded first. LoadTranslationNamed also relies on the directory
 * LoadDirectory remembered. The first error stays in error_ until Clear.
 */
#include "workbench/ui/Resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "workbench/ui/CharSets.h"

namespace sv {

namespace {

// Read in both directions: TypeFromName while parsing, GetResourceTypeName for messages. A type
// needs an entry here before a resource file can name it.
constexpr std::array<std::pair<ERscType, std::string_view>, 25> kTypeNames = {{
    {RSC_WORKWINDOW, "WorkWindow"},     {RSC_MODALDIALOG, "ModalDialog"},
    {RSC_WINDOW, "Window"},             {RSC_CONTROL, "Control"},
    {RSC_PUSHBUTTON, "PushButton"},     {RSC_OKBUTTON, "OKButton"},
    {RSC_CANCELBUTTON, "CancelButton"}, {RSC_HELPBUTTON, "HelpButton"},
    {RSC_SYMBOLBUTTON, "SymbolButton"}, {RSC_RADIOBUTTON, "RadioButton"},
    {RSC_CHECKBOX, "CheckBox"},         {RSC_TRISTATEBOX, "TriStateBox"},
    {RSC_FIXEDTEXT, "FixedText"},       {RSC_FIXEDBITMAP, "FixedBitmap"},
    {RSC_GROUPBOX, "GroupBox"},         {RSC_EDIT, "Edit"},
    {RSC_MULTILINEEDIT, "MultiLineEdit"}, {RSC_LISTBOX, "ListBox"},
    {RSC_COMBOBOX, "ComboBox"},         {RSC_SCROLLBAR, "ScrollBar"},
    {RSC_SPINBUTTON, "SpinButton"},     {RSC_STRING, "String"},
    {RSC_BITMAP, "Bitmap"},             {RSC_ICON, "Icon"},
    {RSC_ACCELERATOR, "Accelerator"},
}};

// Words a style line may use, matched with their case; ParseProperty combines their bits.
constexpr std::array<std::pair<std::string_view, uint32_t>, 17> kStyleNames = {{
    {"Hide", WB_HIDE},         {"Border", WB_BORDER},       {"Default", WB_DEFBUTTON},
    {"Horz", WB_HORZ},         {"Vert", WB_VERT},           {"DropDown", WB_DROPDOWN},
    {"Sort", WB_SORT},         {"VScroll", WB_VSCROLL},     {"HScroll", WB_HSCROLL},
    {"Sizeable", WB_SIZEABLE}, {"Closeable", WB_CLOSEABLE}, {"Center", WB_CENTER},
    {"Right", WB_RIGHT},       {"TabStop", WB_TABSTOP},     {"ReadOnly", WB_READONLY},
    {"Moveable", WB_MOVEABLE},     {"WordBreak", WB_WORDBREAK},
}};

ERscType TypeFromName(std::string_view name) {
  for (const auto& [type, typeName] : kTypeNames) {
    if (typeName == name) return type;
  }
  // Tells ParseLine that the word is no type and may be a property.
  return RSC_NONE;
}

// The kind keeps quoted text apart from bare words: "12" in quotes is a kString, and ToInt refuses
// it. Braces carry no text.
struct SToken {
  enum EKind { kWord, kString, kOpen, kClose };
  EKind kind = kWord;
  std::string text;  // words as written; strings as Windows-1252 bytes
};

// Decodes one UTF-8 character at text[i]; false for a malformed sequence.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& character) {
  // The lead byte tells how many bytes follow and gives the top bits. For C3 A4, 0x03 is kept, one
  // byte follows, and (0x03 << 6) | 0x24 gives 0xE4.
  const auto lead = static_cast<unsigned char>(text[i]);
  int extra = 0;
  if (lead < 0x80) {
    character = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    character = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    character = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    character = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // A sequence cut off by the end of the text is malformed. On failure i stays at the lead byte.
  if (i + size_t(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
    if ((next & 0xC0) != 0x80) return false;
    character = (character << 6) | (next & 0x3F);
  }
  i += size_t(extra) + 1;
  return true;
}

// Parses one text once: the line number, the open bodies and the finished resources build up in
// members. It holds views only, so the text and the source name must outlive it.
class CParser {
 public:
  CParser(std::string_view text, std::string_view sourceName)
      : text_(text), sourceName_(sourceName) {}

  bool Parse(std::vector<SResource>& out) {
    size_t start = 0;
    // With <= the stretch after the last newline is handled as a line too, even when empty; start
    // then becomes size + 1 and the loop ends.
    while (start <= text_.size()) {
      size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      // Raised before parsing, so messages count lines from 1.
      ++line_;
      if (!ParseLine(text_.substr(start, end - start))) return false;
      start = end + 1;
    }
    // Reported with the number of the last line, not of the line that opened the body.
    if (!stack_.empty()) return Fail("a body is not closed");
    // The caller's vector is touched only here, after the whole text has parsed.
    out = std::move(parsed_);
    return true;
  }

  const std::string& GetError() const { return error_; }

 private:
  // Answers false so that callers can write return Fail(...). The message reads like "name:12:
  // what".
  bool Fail(const std::string& what) {
    std::ostringstream message;
    message << sourceName_ << ":" << line_ << ": " << what;
    error_ = message.str();
    return false;
  }

  bool Tokenize(std::string_view line, std::vector<SToken>& tokens) {
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '{' || c == '}') {
        tokens.push_back({c == '{' ? SToken::kOpen : SToken::kClose, {}});
        ++i;
      } else if (c == '"') {
        SToken token{SToken::kString, {}};
        ++i;
        // A text has to close on the line it began on, since only one line is seen here.
        bool closed = false;
        while (i < line.size()) {
          if (line[i] == '"') {
            closed = true;
            ++i;
            break;
          }
          char32_t character = 0;
          if (line[i] == '\\' && i + 1 < line.size()) {
            const char escaped = line[i + 1];
            character = escaped == 'n' ? U'\n' : escaped == 't' ? U'\t' : char32_t(escaped);
            i += 2;
          } else if (!DecodeUtf8(line, i, character)) {
            return Fail("malformed UTF-8");
          }
          // Remains for characters beyond U+FFFF, which the table lookup cannot take.
          uint8_t byte = '?';
          if (character <= 0xFFFF) {
            (void)UnicodeToByte(char16_t(character), ECharTable::kAnsi, byte);
          }
          // One character becomes one byte, even if UTF-8 needed several. Palette keys and row
          // pixels rely on this.
          token.text.push_back(static_cast<char>(byte));
        }
        if (!closed) return Fail("a text is not closed");
        tokens.push_back(std::move(token));
      } else {
        const size_t start = i;
        // Quotes and braces end a word without a space: Window 12{ gives Window, 12 and an opening
        // brace.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
               line[i] != '"' && line[i] != '{' && line[i] != '}') {
          ++i;
        }
        tokens.push_back({SToken::kWord, std::string(line.substr(start, i - start))});
      }
    }
    return true;
  }

  static bool ToInt(const SToken& token, int32_t& value) {
    if (token.kind != SToken::kWord) return false;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The number must use up the whole word: "12px" stops at 'p' and is refused, as is a value too
    // large for int32_t.
    return error == std::errc() && end == last;
  }

  // Pictures are small: a coordinate far outside any of them is a damaged
  // resource, and refusing it keeps the painter's sums (width - x) from
  // overflowing.
  static bool IsPaintCoordinate(int32_t value) { return value >= -32768 && value <= 32767; }

  static bool ToColor(const SToken& token, RgbColor& color) {
    if (token.kind != SToken::kWord) return false;
    if (token.text == "none") {
      color = kTransparent;
      return true;
    }
    // Exactly six hex digits after '#': "#FF8000" becomes 0xFFFF8000, opaque, and "#12345G" fails
    // because parsing stops before the end.
    if (token.text.size() != 7 || token.text[0] != '#') return false;
    uint32_t rgb = 0;
    const char* first = token.text.data() + 1;
    const char* last = token.text.data() + token.text.size();
    const auto [end, error] = std::from_chars(first, last, rgb, 16);
    if (error != std::errc() || end != last) return false;
    color = 0xFF000000u | rgb;
    return true;
  }

  bool ParseLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    // '#' starts a comment only as the first character of a line; further on it belongs to a
    // colour.
    if (first == std::string_view::npos || line[first] == '#') return true;
    std::vector<SToken> tokens;
    if (!Tokenize(line, tokens)) return false;
    if (tokens.empty()) return true;
    if (tokens[0].kind == SToken::kClose) {
      if (tokens.size() != 1) return Fail("text after '}'");
      if (stack_.empty()) return Fail("'}' without a body");
      CloseBody();
      return true;
    }
    if (tokens[0].kind != SToken::kWord) return Fail("a line must begin with a word");
    const ERscType type = TypeFromName(tokens[0].text);
    // Types are tried before properties, also inside a body, where they start a child. A property
    // named like a type could never be reached.
    if (type != RSC_NONE) return OpenResource(type, tokens);
    if (stack_.empty()) return Fail("unknown resource type '" + tokens[0].text + "'");
    return ParseProperty(tokens);
  }

  // Takes a line such as PushButton 3 "~Save" { where text and brace are optional. next moves past
  // each part found, and a token left over is an error.
  bool OpenResource(ERscType type, const std::vector<SToken>& tokens) {
    SResource resource;
    resource.type = type;
    int32_t id = 0;
    // The range is checked before the id is narrowed to 16 bits; otherwise 65536 would turn into
    // 0.
    if (tokens.size() < 2 || !ToInt(tokens[1], id) || id < 0 || id > 0xFFFF) {
      return Fail("a resource needs an id from 0 to 65535");
    }
    resource.id = uint16_t(id);
    size_t next = 2;
    if (next < tokens.size() && tokens[next].kind == SToken::kString) {
      resource.text = CRefString::FromBytes(tokens[next].text.data(),
                                            uint32_t(tokens[next].text.size()));
      ++next;
    }
    bool opens = false;
    if (next < tokens.size() && tokens[next].kind == SToken::kOpen) {
      opens = true;
      ++next;
    }
    if (next != tokens.size()) return Fail("unexpected text after the resource's id");
    // Ids need to be unique only per type among siblings, so the same pair may occur again under
    // another parent.
    std::vector<SResource>& siblings = stack_.empty() ? parsed_ : stack_.back()->children;
    const bool duplicate = std::any_of(siblings.begin(), siblings.end(), [&](const SResource& r) {
      return r.type == resource.type && r.id == resource.id;
    });
    if (duplicate) return Fail("a second resource of the same type and id");
    siblings.push_back(std::move(resource));
    if (opens) {
      // Taken after the move into the vector, because the properties that follow must reach the
      // stored resource and not the local one.
      stack_.push_back(&siblings.back());
      palettes_.emplace_back();
    }
    return true;
  }

  void CloseBody() {
    // ParseLine has already refused a '}' without an open body, so neither stack is empty here.
    stack_.pop_back();
    palettes_.pop_back();
  }

  bool ParseProperty(const std::vector<SToken>& tokens) {
    // Reached only with a body open. Which properties suit the resource's type is not checked
    // here.
    SResource& r = *stack_.back();
    const std::string& name = tokens[0].text;
    const size_t count = tokens.size() - 1;
    if (name == "text") {
      if (count != 1 || tokens[1].kind != SToken::kString) return Fail("text \"...\" expected");
      // Replaces a text given on the resource's opening line.
      r.text = CRefString::FromBytes(tokens[1].text.data(), uint32_t(tokens[1].text.size()));
    } else if (name == "pos" || name == "size") {
      int32_t a = 0;
      int32_t b = 0;
      if (count != 2 || !ToInt(tokens[1], a) || !ToInt(tokens[2], b)) {
        return Fail(name + " needs two numbers");
      }
      if (name == "pos") {
        // Positions may be negative, unlike sizes.
        r.pos = Point(a, b);
        r.hasPos = true;
      } else {
        if (a < 0 || b < 0) return Fail("a size cannot be negative");
        r.size = Size(a, b);
        r.hasSize = true;
      }
    } else if (name == "style") {
      for (size_t i = 1; i < tokens.size(); ++i) {
        const auto found = std::find_if(kStyleNames.begin(), kStyleNames.end(),
                                        [&](const auto& s) { return s.first == tokens[i].text; });
        if (found == kStyleNames.end()) return Fail("unknown style '" + tokens[i].text + "'");
        // Styles add up over the words of a line and over several style lines.
        r.style |= found->second;
      }
    } else if (name == "entry") {
      if (count != 1 || tokens[1].kind != SToken::kString) return Fail("entry \"...\" expected");
      r.entries.push_back(CRefString::FromBytes(tokens[1].text.data(), uint32_t(tokens[1].text.size())));
    } else if (name == "key") {
      return ParseKey(r, tokens);
    } else {
      // Words not known here are tried as paint commands, and ParsePaint reports those it does not
      // know either.
      return ParsePaint(r, tokens);
    }
    return true;
  }

  bool ParseKey(SResource& r, const std::vector<SToken>& tokens) {
    KeyCode key;
    int32_t id = 0;
    // The count is tested first, since the tests after it index tokens 1 and 2. A command id of 0
    // is refused, although a resource may have it.
    if (tokens.size() != 3 || tokens[1].kind != SToken::kWord || !ParseKeyName(tokens[1].text, key) ||
        !ToInt(tokens[2], id) || id <= 0 || id > 0xFFFF) {
      return Fail("key <name> <command id> expected");
    }
    // Keys are compared within this resource only; another one may bind the same key.
    if (std::any_of(r.keys.begin(), r.keys.end(), [&](const SAcceleratorKey& k) { return k.key == key; })) {
      return Fail("a key bound twice");
    }
    r.keys.push_back({key, uint16_t(id)});
    return true;
  }

  bool ParsePaint(SResource& r, const std::vector<SToken>& tokens) {
    const std::string& name = tokens[0].text;
    SPaintCommand command;
    if (name == "palette") {
      RgbColor color = 0;
      if (tokens.size() != 3 || tokens[1].kind != SToken::kString || tokens[1].text.size() != 1 ||
          !ToColor(tokens[2], color)) {
        return Fail("palette \"c\" #RRGGBB expected");
      }
      // Lookup takes the first match, so a repeated character keeps its earlier colour.
      palettes_.back().emplace_back(tokens[1].text[0], color);
      return true;
    }
    if (name == "row") {
      if (tokens.size() != 2 || tokens[1].kind != SToken::kString) return Fail("row \"...\" expected");
      command.op = SPaintCommand::kRow;
      for (const char c : tokens[1].text) {
        const auto& palette = palettes_.back();
        // Colours are looked up now and stored in the command, so a palette line must stand before
        // the rows using it, in the same body. After palette "a" #FF0000, row "aa" stores
        // 0xFFFF0000 twice.
        const auto found = std::find_if(palette.begin(), palette.end(),
                                        [c](const auto& entry) { return entry.first == c; });
        if (found == palette.end()) return Fail(std::string("no palette entry for '") + c + "'");
        command.pixels.push_back(found->second);
      }
      r.paint.push_back(std::move(command));
      return true;
    }
    struct SShape {
      std::string_view name;
      SPaintCommand::EOp op;
      size_t numbers;  // numbers before the colour (fill: 0); polygon: after it
    };
    static constexpr std::array<SShape, 7> kShapes = {{
        {"fill", SPaintCommand::kFill, 0},
        {"rect", SPaintCommand::kRect, 4},
        {"frame", SPaintCommand::kFrame, 4},
        {"line", SPaintCommand::kLine, 4},
        {"ellipse", SPaintCommand::kEllipse, 4},
        {"polygon", SPaintCommand::kPolygon, 0},
        {"glyph", SPaintCommand::kGlyph, 3},
    }};
    const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                    [&](const SShape& s) { return s.name == name; });
    if (shape == kShapes.end()) return Fail("unknown property '" + name + "'");
    command.op = shape->op;
    size_t i = 1;
    // rect 2 3 10 5 #FF0000 collects {2, 3, 10, 5} and leaves i at the colour. PaintShape relies
    // on these counts.
    for (size_t n = 0; n < shape->numbers; ++n, ++i) {
      int32_t value = 0;
      if (i >= tokens.size() || !ToInt(tokens[i], value)) return Fail(name + ": a number expected");
      if (!IsPaintCoordinate(value)) return Fail(name + ": a number out of range");
      command.numbers.push_back(value);
    }
    if (i >= tokens.size() || !ToColor(tokens[i], command.color)) return Fail(name + ": a colour expected");
    ++i;
    if (command.op == SPaintCommand::kPolygon) {
      // A polygon's points follow its colour, as their number is open.
      for (; i < tokens.size(); ++i) {
        int32_t value = 0;
        if (!ToInt(tokens[i], value)) return Fail("polygon: a number expected");
        if (!IsPaintCoordinate(value)) return Fail("polygon: a number out of range");
        command.numbers.push_back(value);
      }
      // Six numbers are three points of x and y; an odd count would leave half a point.
      if (command.numbers.size() < 6 || command.numbers.size() % 2 != 0) {
        return Fail("polygon: three or more points expected");
      }
    } else if (command.op == SPaintCommand::kGlyph) {
      // The text must be the last token, after x, y, height and colour.
      if (i + 1 != tokens.size() || tokens[i].kind != SToken::kString) return Fail("glyph: a text expected");
      command.text = CRefString::FromBytes(tokens[i].text.data(), uint32_t(tokens[i].text.size()));
    } else if (i != tokens.size()) {
      return Fail(name + ": unexpected text at the end");
    }
    r.paint.push_back(std::move(command));
    return true;
  }

  std::string_view text_;
  std::string_view sourceName_;
  int line_ = 0;
  std::vector<SResource> parsed_;
  // Bodies open, innermost last. The pointers stay valid: a body's own
  // children vector only grows while it is the innermost one.
  std::vector<SResource*> stack_;
  // One palette for each open body, pushed and popped together with stack_, so back() of both
  // belongs to the same body. A child does not see its parent's palette.
  std::vector<std::vector<std::pair<char, RgbColor>>> palettes_;
  std::string error_;
};

}  // namespace

bool CResourceSet::LoadText(std::string_view text, std::string_view sourceName) {
  std::vector<SResource> parsed;
  CParser parser(text, sourceName);
  if (!parser.Parse(parsed)) {
    // Only the first error is kept, so a later failure does not hide the cause.
    if (error_.empty()) error_ = parser.GetError();
    return false;
  }
  // The parser has refused duplicates within the text; this compares with what earlier loads
  // added. Nothing is added until the whole list has passed, so a refused text leaves the set as
  // it was.
  for (const SResource& r : parsed) {
    if (Find(r.type, r.id) != nullptr) {
      if (error_.empty()) {
        error_ = std::string(sourceName) + ": " + std::string(GetResourceTypeName(r.type)) + " " +
                 std::to_string(r.id) + " is defined in an earlier file too";
      }
      return false;
    }
  }
  // Growing the vector can move the resources, so pointers from an earlier Find must not be used
  // after a load.
  for (SResource& r : parsed) resources_.push_back(std::move(r));
  return true;
}

namespace {

// Checks that every resource of a translation names one of the target list,
// so that a translation is either applied whole or not at all.
bool TranslationFits(const std::vector<SResource>& target, const std::vector<SResource>& overlay,
                     std::string& missing) {
  for (const SResource& r : overlay) {
    const auto found = std::find_if(target.begin(), target.end(), [&](const SResource& t) {
      return t.type == r.type && t.id == r.id;
    });
    if (found == target.end()) {
      missing = std::string(GetResourceTypeName(r.type)) + " " + std::to_string(r.id);
      return false;
    }
    // Children are looked for only under the matching parent, not in the whole set.
    if (!TranslationFits(found->children, r.children, missing)) return false;
  }
  return true;
}

// Takes over texts and entries only; positions, sizes and styles in a translation have no effect.
// An empty text keeps the old one, while a list of entries replaces the old list whole.
void ApplyTranslation(std::vector<SResource>& target, const std::vector<SResource>& overlay) {
  for (const SResource& r : overlay) {
    for (SResource& t : target) {
      if (t.type != r.type || t.id != r.id) continue;
      if (!r.text.IsEmpty()) t.text = r.text;
      if (!r.entries.empty()) t.entries = r.entries;
      ApplyTranslation(t.children, r.children);
      // Type and id are unique among siblings, so there is no second match to look for.
      break;
    }
  }
}


}  // namespace

bool ReadWholeFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream stream;
  stream << in.rdbuf();
  if (!in && !in.eof()) return false;
  // Assigned last, so a file that cannot be opened leaves the caller's string untouched. An empty
  // file succeeds with an empty string.
  content = stream.str();
  return true;
}

bool CResourceSet::LoadTranslation(std::string_view text, std::string_view sourceName) {
  std::vector<SResource> parsed;
  CParser parser(text, sourceName);
  if (!parser.Parse(parsed)) {
    if (error_.empty()) error_ = parser.GetError();
    return false;
  }
  std::string missing;
  // Has to run before ApplyTranslation, which passes over unmatched resources without a word.
  if (!TranslationFits(resources_, parsed, missing)) {
    if (error_.empty()) {
      error_ = std::string(sourceName) + ": " + missing + " is not in the set it translates";
    }
    return false;
  }
  ApplyTranslation(resources_, parsed);
  return true;
}

// The name "de" reads texts/de.res below the directory given to LoadDirectory. Without a
// directory, or when the file cannot be read, the answer is false and error_ is not set.
bool CResourceSet::LoadTranslationNamed(std::string_view name) {
  if (directory_.empty() || name.empty()) return false;
  const std::filesystem::path path =
      std::filesystem::path(directory_) / "texts" / (std::string(name) + ".res");
  std::string content;
  if (!ReadWholeFile(path.string(), content)) return false;
  return LoadTranslation(content, "texts/" + path.filename().string());
}

bool CResourceSet::LoadDirectory(const std::string& directory) {
  // Remembered before anything is read, so it is set even if loading fails.
  directory_ = directory;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // Does not go down into subdirectories, so the translations under texts are not loaded as
  // resources. With the error code, a failure ends the loop and does not throw.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".res") files.push_back(it->path());
  }
  if (error || files.empty()) {
    if (error_.empty()) error_ = directory + ": no resource files";
    return false;
  }
  // Directory order is unspecified; sorting makes the load order, and so the file blamed for a
  // duplicate, the same each time.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in && !in.eof()) {
      if (error_.empty()) error_ = path.string() + ": cannot be read";
      return false;
    }
    // Files loaded before a failing one stay in the set; Clear removes them.
    if (!LoadText(content.str(), path.filename().string())) return false;
  }
  return true;
}

// Also forgets the error, so that the next failure can be recorded, and invalidates pointers
// handed out by Find.
void CResourceSet::Clear() {
  resources_.clear();
  directory_.clear();
  error_.clear();
}

// Searches the top level only; resources inside a body are reached through FindChild.
const SResource* CResourceSet::Find(ERscType type, uint16_t id) const {
  for (const SResource& r : resources_) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

const SResource* CResourceSet::FindChild(const SResource& parent, ERscType type, uint16_t id) {
  for (const SResource& r : parent.children) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

bool CResourceSet::GetString(uint16_t id, CRefString& text) const {
  const SResource* r = Find(RSC_STRING, id);
  if (r == nullptr) {
    // Emptied so that the caller does not go on with an old text. A string defined with an empty
    // text answers true, which tells the two cases apart.
    text.Empty();
    return false;
  }
  text = r->text;
  return true;
}

bool CResourceSet::HasString(uint16_t id) const { return Find(RSC_STRING, id) != nullptr; }

CResourceSet& GetResources() {
  // Made on the first call; later calls get the same set.
  static CNeverDestroyed<CResourceSet> resources;
  return resources.Get();
}

std::string_view GetResourceTypeName(ERscType type) {
  for (const auto& [t, name] : kTypeNames) {
    if (t == type) return name;
  }
  // Types without an entry in the table give an empty name.
  return {};
}

}  // namespace sv
