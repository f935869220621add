// The expected-cells table an oracle writes for paradigmcheck: UTF-8 text,
// one cell a line,
//
//   lemma <TAB> word class <TAB> form name <TAB> inflection name <TAB> forms
//
// where the names are those of the language definition (English interface
// names: the word class as the definition's part of speech, the form and
// inflection as GetFormName and GetInflectionName give them), and forms are
// the accepted forms separated by "|". A form and inflection name both "*"
// stand for every cell the inflection window shows for that lemma and word
// class: each must be one of the forms. Empty lines and lines starting with
// "#" are skipped. The reader refuses anything else with the line number;
// it never throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace paradigm_check {

struct SExpectedCell {
  std::string lemma;
  std::string wordClass;
  std::string formName;
  std::string inflectionName;
  std::vector<std::string> forms;
  size_t line = 0;

  bool IsWildcard() const { return formName == "*" && inflectionName == "*"; }
};

// Appends the table's cells; false with the first fault in `error` (and
// `cells` holding the lines before it) when a line breaks the format.
[[nodiscard]] bool ParseCellTable(std::string_view text, std::vector<SExpectedCell>& cells,
                                  std::string& error);

}  // namespace paradigm_check
