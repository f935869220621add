#include "converter/RtfMarkup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "converter/DocumentEvents.h"

namespace mdfconv {

namespace {

constexpr size_t kMaxControlWord = 32;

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

constexpr bool IsSorted() {
  for (size_t i = 1; i < sizeof kWords / sizeof kWords[0]; ++i) {
    if (!(kWords[i - 1].name < kWords[i].name)) return false;
  }
  return true;
}
static_assert(IsSorted(), "the control words are looked up by binary search");

}  // namespace

ERtfWord RtfWordKind(std::string_view word, uint8_t& special) {
  const SRtfWordName* const end = kWords + sizeof kWords / sizeof kWords[0];
  const SRtfWordName* const found = std::lower_bound(
      kWords, end, word, [](const SRtfWordName& entry, std::string_view name) { return entry.name < name; });
  if (found == end || word != found->name) return ERtfWord::kOther;
  special = found->special;
  return found->kind;
}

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
    if (parameter > 0x7FFFFFFF) return kPastLimit;
  }
  if (c == ' ') {
    word.raw += ' ';
  } else if (c >= 0) {
    input.Unget();
  }
  word.parameter = static_cast<int32_t>(negative ? -parameter : parameter);
  return kOk;
}

std::string RtfGroupEnd(const SCharFormat& restored) {
  std::string raw = "}";
  raw += '\0';
  raw += std::to_string(restored.bold) + " " + std::to_string(restored.italic) + " " +
         std::to_string(restored.underline) + " " + std::to_string(restored.font) + " " +
         std::to_string(restored.size) + " " + restored.markup;
  return raw;
}

bool RestoredByGroupEnd(const std::string& raw, SCharFormat& restored) {
  if (raw.size() < 2 || raw[0] != '}' || raw[1] != '\0') return false;
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int font = -1;
  int size = 0;
  int used = 0;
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

std::string JoinRtfFormats(const CRtfCarriedFormats& formats) {
  std::string joined;
  for (const auto& [name, text] : formats) joined += text;
  return joined;
}

}  // namespace mdfconv
