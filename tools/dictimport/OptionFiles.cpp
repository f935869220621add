/*
 * Turns a tab-separated source into option files, one per target language. Parse reads the lines
 * into options_ in order, each value, default or name line attaching to the latest option, and
 * then checks the names as a whole. MakeFile may be called for several targets after a successful
 * Parse; it filters the values by target and works out the default's index among those left. Both
 * report through Fail, which keeps one message for the object.
 */
#include "OptionFiles.h"

#include "ImportText.h"
#include "model/grammar/LanguageTable.h"
#include "storage/flat/FlatDictionarySource.h"

namespace {

// The languages in the order of their codes 1000 to 1005.
constexpr char kLetters[] = "ESGFIP";
// One number serves as the position in kLetters, the index in SNames::texts and the language code
// less 1000, so this count must match the letters and the array's size.
constexpr uint32_t kLanguageCount = 6;

int32_t LetterIndex(const std::string& letter) {
  if (letter.size() != 1) return -1;
  for (uint32_t i = 0; i < kLanguageCount; ++i) {
    if (kLetters[i] == letter[0]) return static_cast<int32_t>(i);
  }
  return -1;
}

// "*" counts only when it stands alone: "S*" is refused, because '*' is not one of the letters.
bool ValidTargets(const std::string& targets) {
  if (targets == "*") return true;
  if (targets.empty()) return false;
  for (const char c : targets) {
    if (LetterIndex(std::string(1, c)) < 0) return false;
  }
  return true;
}

bool ParseNumber(const std::string& text, uint32_t& value) {
  // Nine digits give at most 999,999,999, which fits 32 bits, so the loop needs no overflow check.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

void AddLine(std::string& out, const std::string& text) { out += text + "\r\n"; }

// Whether an option file's reader gives the name back as written: it ends a
// line at a zero byte or LF, drops CR bytes, trims blanks at both ends, and
// takes a line "}" for the end of the name block.
bool FitsOptionLine(const std::string& name) {
  for (const char c : name) {
    // The cast matters where char is signed: 'é' (0xE9) would otherwise be negative and be taken
    // for a control character.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return !name.empty() && name.front() != ' ' && name.back() != ' ' && name != "}";
}

}  // namespace

bool COptionFileSource::Fail(uint32_t line, const std::string& message) {
  if (message_.empty()) {
    message_ = line == 0 ? message : "line " + std::to_string(line) + ": " + message;
  }
  return false;
}

bool COptionFileSource::Covers(const std::string& targets, int32_t language) {
  if (targets == "*") return true;
  const char letter = GetLanguageLetter(language);
  return targets.find(letter) != std::string::npos;
}

// Options add up and an earlier message stays, so an object should parse one source only.
bool COptionFileSource::Parse(const std::string& utf8) {
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  uint32_t line = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    // A last line without a line feed runs to the end of the text; start then passes the size and
    // ends the loop.
    if (end == std::string::npos) end = utf8.size();
    std::string text = utf8.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so that messages give the line's real
    // position in the source.
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#' || text.find_first_not_of(" \t") == std::string::npos) {
      continue;
    }
    if (!ParseLine(line, SplitTabs(text))) return false;
  }
  // Names can be checked only now, since the name lines follow the option or value they belong to.
  // texts[0] is already filled by ParseLine and can identify the culprit.
  for (const SOption& option : options_) {
    if (!CheckNames(option.names, "option \"" + option.names.texts[0] + "\"")) return false;
    for (const SValue& value : option.values) {
      if (!CheckNames(value.names, "value \"" + value.names.texts[0] + "\"")) return false;
    }
  }
  return !options_.empty() || Fail(0, "the source names no option");
}

bool COptionFileSource::ParseLine(uint32_t line, const std::vector<std::string>& fields) {
  const std::string& keyword = fields[0];
  if (keyword == "header") {
    if (fields.size() != 3 || !ParseNumber(fields[1], header_[0]) ||
        !ParseNumber(fields[2], header_[1])) {
      return Fail(line, "header takes two numbers");
    }
    return true;
  }
  if (keyword == "option") {
    if (fields.size() != 2 || fields[1].empty()) return Fail(line, "option takes its English name");
    options_.emplace_back();
    options_.back().names.texts[0] = fields[1];
    // Until a value line comes, name lines belong to the option itself.
    namingValue_ = false;
    return true;
  }
  // The header is handled above and may stand anywhere, but each line from here on needs an
  // option; options_.back() would be undefined on an empty list.
  if (options_.empty()) return Fail(line, "\"" + keyword + "\" before the first option");
  SOption& option = options_.back();
  if (keyword == "value" || keyword == "default") {
    if (fields.size() != 3 || !ValidTargets(fields[1]) || fields[2].empty()) {
      return Fail(line, keyword + " takes the target letters (or *) and an English name");
    }
    if (keyword == "default") {
      // Whether the value exists is not tested here, so a default may precede its value; MakeFile
      // looks it up. namingValue_ stays as it was, so a name line after a default still goes to
      // the last value.
      option.defaults.push_back({fields[1], fields[2]});
      return true;
    }
    option.values.emplace_back();
    option.values.back().targets = fields[1];
    option.values.back().names.texts[0] = fields[2];
    namingValue_ = true;
    return true;
  }
  if (keyword == "name") {
    // The index stays -1 unless there are three fields, which keeps the test below from reading a
    // missing fields[2].
    const int32_t index = fields.size() == 3 ? LetterIndex(fields[1]) : -1;
    if (index < 0 || fields[2].empty())
      return Fail(line, "name takes a language letter and a text");
    SNames& names = namingValue_ ? option.values.back().names : option.names;
    if (index == 0) return Fail(line, "the English name is the one the option or value line gives");
    if (!names.texts[index].empty()) return Fail(line, "a second name in the same language");
    names.texts[index] = fields[2];
    return true;
  }
  return Fail(line, "\"" + keyword + "\" is no keyword");
}

bool COptionFileSource::CheckNames(const SNames& names, const std::string& what) {
  for (uint32_t i = 0; i < kLanguageCount; ++i) {
    std::string converted;
    if (names.texts[i].empty()) {
      return Fail(0, what + " has no name in language " + std::string(1, kLetters[i]));
    }
    if (!ConvertToWindows1252(names.texts[i], converted)) {
      return Fail(0, what + " has a name that Windows-1252 cannot spell");
    }
    // The check runs on the converted text, the bytes MakeFile will write, and not on the UTF-8.
    if (!FitsOptionLine(converted)) {
      return Fail(0, what + " has a name that an option file cannot hold in language " +
                         std::string(1, kLetters[i]));
    }
  }
  return true;
}

// On a false answer bytes holds the part written so far and must not be used as a file.
bool COptionFileSource::MakeFile(int32_t target, std::string& bytes) {
  bytes.clear();
  auto addNames = [&bytes](const SNames& names) {
    AddLine(bytes, "{");
    // Each name takes two lines, the text and then its code, in the order 1000 to 1005, so a block
    // always has twelve lines between its braces.
    for (uint32_t i = 0; i < kLanguageCount; ++i) {
      std::string converted;
      (void)ConvertToWindows1252(names.texts[i], converted);  // checked by Parse
      AddLine(bytes, converted);
      AddLine(bytes, std::to_string(kLanguageEnglish + static_cast<int32_t>(i)));
    }
    AddLine(bytes, "}");
  };
  AddLine(bytes, "OptionFile");
  AddLine(bytes, std::to_string(header_[0]));
  AddLine(bytes, std::to_string(header_[1]));
  for (const SOption& option : options_) {
    const std::string& name = option.names.texts[0];
    AddLine(bytes, "optionDescription:");
    AddLine(bytes, "optionName:");
    addNames(option.names);
    AddLine(bytes, "optionValues:");
    // The pointers lead into option.values and hold because nothing here changes the options.
    std::vector<const SValue*> offered;
    for (const SValue& value : option.values) {
      if (Covers(value.targets, target)) offered.push_back(&value);
    }
    if (offered.empty()) return Fail(0, "option \"" + name + "\" offers no value for this target");
    for (const SValue* value : offered) {
      AddLine(bytes, "group");
      addNames(value->names);
    }
    AddLine(bytes, "end");
    // The index counts the offered values, not all of them: if "A" is for "SFI" and "B" for "*", a
    // German file offers only "B", whose index is 0.
    int32_t defaultIndex = -1;
    // The first default line that covers the target decides, even if its value is not offered, and
    // later ones are not tried. A line for "G" must therefore stand before one for "*" to have
    // effect.
    for (const SDefault& choice : option.defaults) {
      if (!Covers(choice.targets, target)) continue;
      for (size_t i = 0; i < offered.size() && defaultIndex < 0; ++i) {
        if (offered[i]->names.texts[0] == choice.value) defaultIndex = static_cast<int32_t>(i);
      }
      break;
    }
    if (defaultIndex < 0) {
      return Fail(0, "option \"" + name + "\" has no default among its values for this target");
    }
    AddLine(bytes, "defaultIndex:");
    AddLine(bytes, std::to_string(defaultIndex));
  }
  AddLine(bytes, "end");
  return true;
}
