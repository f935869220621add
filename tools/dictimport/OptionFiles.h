// The option files <S><T>.bop of the installation, written from one
// readable source that names every option and value in the six interface
// languages and says which values each target language offers.
//
// Source (UTF-8, fields separated by tabs, '#' lines and blank lines
// skipped):
//   header   <first> <second>       the file's two header numbers
//   option   <English name>         starts an option
//   value    <targets> <English>    a value of the option for the target
//                                   languages, by letter ("SFI"), or "*"
//                                   for every target
//   name     <letter> <text>        the name of the option or value just
//                                   started in the language of the letter
//   default  <targets> <English>    the option's default value for those
//                                   targets
// Every option and value must be named in all six languages (English by
// its own line), and every option must offer at least one value and a
// default for every target.
//
// The written file is the text the engine's option sets read: "OptionFile",
// the two header numbers, per option its name block, its values and its
// default index, then "end"; names with their language codes (1000 English
// to 1005 Portuguese); Windows-1252 with CR LF line ends. Failures are a
// false answer and a message naming the line; nothing is thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class COptionFileSource {
 public:
  COptionFileSource() = default;
  COptionFileSource(const COptionFileSource&) = delete;
  COptionFileSource& operator=(const COptionFileSource&) = delete;

  [[nodiscard]] bool Parse(const std::string& utf8);
  // The file of every direction into the target language (a code 1000 to
  // 1005): the values offered depend on the target alone. Windows-1252.
  [[nodiscard]] bool MakeFile(int32_t target, std::string& bytes);

  uint32_t GetOptionCount() const { return static_cast<uint32_t>(options_.size()); }
  const std::string& GetMessage() const { return message_; }

 private:
  // A name in each language, by language code - 1000; UTF-8.
  struct SNames {
    std::string texts[6];
  };
  struct SValue {
    SNames names;
    std::string targets;  // letters, or "*"
  };
  struct SDefault {
    std::string targets;
    std::string value;  // English
  };
  struct SOption {
    SNames names;
    std::vector<SValue> values;
    std::vector<SDefault> defaults;
  };

  bool Fail(uint32_t line, const std::string& message);
  [[nodiscard]] bool ParseLine(uint32_t line, const std::vector<std::string>& fields);
  [[nodiscard]] bool CheckNames(const SNames& names, const std::string& what);
  // Whether the targets ("*" or letters) take in the language.
  static bool Covers(const std::string& targets, int32_t language);

  std::string message_;
  uint32_t header_[2] = {1, 0};
  std::vector<SOption> options_;
  // What the next name belongs to: the last option, and its last value
  // unless no value followed the option.
  bool namingValue_ = false;
};
