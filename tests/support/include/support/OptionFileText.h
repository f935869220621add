// Writers of option-file text for the option tests: lines, name blocks,
// options and whole files, each line ended with CR LF as the files are
// written on the installation.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace option_text {

using Names = std::vector<std::pair<std::string, int>>;

inline std::string Line(const std::string& text) { return text + "\r\n"; }

inline std::string Block(const Names& names) {
  std::string text = Line("{");
  for (const auto& [name, language] : names) text += Line(name) + Line(std::to_string(language));
  return text + Line("}");
}

// A block of `count` English names "n0", "n1" ...
inline std::string BlockOf(int count) {
  Names names;
  for (int i = 0; i < count; ++i) names.emplace_back("n" + std::to_string(i), 1000);
  return Block(names);
}

inline std::string Option(const Names& name, const std::vector<Names>& values,
                          const std::string& defaultLine) {
  std::string text = Line("optionDescription:") + Line("optionName:") + Block(name) +
                     Line("optionValues:");
  for (const Names& value : values) text += Line("group") + Block(value);
  return text + Line("end") + Line("defaultIndex:") + Line(defaultLine);
}

inline std::string File(const std::string& options) {
  return Line("OptionFile") + Line("7") + Line("8") + options + Line("end");
}

// An English-named option with English-named values.
inline std::string SimpleOption(const std::string& name, const std::vector<std::string>& values,
                                const std::string& defaultLine) {
  std::vector<Names> valueNames;
  for (const std::string& value : values) valueNames.push_back({{value, 1000}});
  return Option({{name, 1000}}, valueNames, defaultLine);
}

}  // namespace option_text
