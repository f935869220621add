// The readable source text of a flat main dictionary, as the build tool
// reads it: parsed into readings, grouped into entries by key and handed
// to a CFlatDictionaryWriter in key order.
//
// The text is UTF-8 (converted to Windows-1252; a byte-order mark is
// skipped, a CR before a line end dropped). One reading a line, its fields
// separated by tabs:
//
//   headword <TAB> class <TAB> translation [<TAB> attributes [<TAB> comment
//            [<TAB> phrase [<TAB> pattern]]]]
//
//   headword     the entry text as written; left empty, the headword of the
//                line before, so an entry can be written as a block whose
//                further lines begin with a tab
//   class        the part of speech: its abbreviation ("Noun", "Adj.",
//                any case) or its code 0 to 21
//   translation  the translation line (the reading's first string)
//   attributes   feature specifications as stored: "+Neuter",
//                "+Gender=m,f+Animate" (empty: none)
//   comment      the reading's second string
//   phrase       the phrase key (the source phrase of a word combination)
//   pattern      the inflection-pattern byte, 0 to 255 (default 0)
//
// Lines that begin with '#' and blank lines are skipped. Directives:
//   @languages <first> <second>   the pair, by letter (E S G F I P) or code
//                                 ("germ"); once, before the first reading
//   @description <text>           the file's description, up to 41 bytes
//   @abbreviations <a|b|...>      abbreviations; several lines are joined
//
// Readings whose headwords make the same key (folded to plain letters for
// the first language and upper-cased) are one entry, their readings in the
// order of the lines; entries go to the writer sorted by key. Every failure
// is a false answer and a message that starts "line <n>: " (Windows-1252),
// naming the entry where there is one. Holds the readings in memory; not
// copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "storage/flat/FlatDictionaryWriter.h"

// The fields of a reading line, in the order above.
namespace flat_source {
enum : size_t {
  kHeadwordField,
  kClassField,
  kTranslationField,
  kAttributesField,
  kCommentField,
  kPhraseField,
  kPatternField,
  kFieldCount,
};
}  // namespace flat_source

// The fields of a line of a readable source: the text between tabs, empty
// fields included.
std::vector<std::string> SplitTabs(const std::string& text);

class CFlatDictionarySource {
 public:
  CFlatDictionarySource() = default;
  CFlatDictionarySource(const CFlatDictionarySource&) = delete;
  CFlatDictionarySource& operator=(const CFlatDictionarySource&) = delete;

  // Reads the whole source; false at the first line that does not parse.
  [[nodiscard]] bool Parse(const std::string& utf8);
  // Gives the writer the description, the abbreviations and every entry;
  // false when the writer refuses one (its message, with the line of the
  // entry's first reading) or an entry has more readings than a record
  // holds.
  [[nodiscard]] bool WriteTo(CFlatDictionaryWriter& writer);

  int32_t GetLanguage() const { return language_; }
  int32_t GetOtherLanguage() const { return otherLanguage_; }
  uint32_t GetReadingCount() const { return static_cast<uint32_t>(readings_.size()); }
  const CRefString& GetDescription() const { return description_; }
  const CRefString& GetAbbreviations() const { return abbreviations_; }
  const CRefString& GetMessage() const { return message_; }

 private:
  struct SReading {
    uint32_t line;
    CRefString headword;
    uint8_t category;
    uint8_t pattern;
    CRefString translation;
    CRefString attributes;
    CRefString comment;
    CRefString phrase;
  };

  [[nodiscard]] bool ParseLine(uint32_t line, const std::string& text);
  [[nodiscard]] bool ParseDirective(uint32_t line, const std::string& text);
  [[nodiscard]] bool ParseReading(uint32_t line, const std::string& text);
  bool Fail(uint32_t line, const CRefString& message);

  int32_t language_ = 0;
  int32_t otherLanguage_ = 0;
  CRefString description_;
  CRefString abbreviations_;
  CRefString message_;
  std::vector<SReading> readings_;
};
