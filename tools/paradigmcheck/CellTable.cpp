/*
 * Cuts the table text into lines, fields and forms with one splitter that works on views, and
 * copies text only into the cells. A cell is built apart and appended after its whole line has
 * passed, so a bad line adds nothing to the list.
 */
#include "CellTable.h"

namespace paradigm_check {

namespace {

// Keeps empty parts: "a||b" split at "|" gives three and an empty text gives one, so callers can
// detect a missing field or form. The parts point into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool ParseLine(std::string_view line, SExpectedCell& cell, std::string& why) {
  const std::vector<std::string_view> fields = Split(line, '\t');
  if (fields.size() != 5) {
    why = "5 fields separated by tabs expected, found " + std::to_string(fields.size());
    return false;
  }
  for (std::string_view field : fields) {
    if (field.empty()) {
      why = "an empty field";
      return false;
    }
  }
  if ((fields[2] == "*") != (fields[3] == "*")) {
    why = "\"*\" stands for both the form and the inflection name or for neither";
    return false;
  }
  cell.lemma = fields[0];
  cell.wordClass = fields[1];
  cell.formName = fields[2];
  cell.inflectionName = fields[3];
  for (std::string_view form : Split(fields[4], '|')) {
    if (form.empty()) {
      why = "an empty form among the expected ones";
      return false;
    }
    cell.forms.emplace_back(form);
  }
  return true;
}

}  // namespace

bool ParseCellTable(std::string_view text, std::vector<SExpectedCell>& cells,
                    std::string& error) {
  size_t number = 0;
  for (std::string_view line : Split(text, '\n')) {
    // Skipped lines count too, so the number matches the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    SExpectedCell cell;
    std::string why;
    if (!ParseLine(line, cell, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    cell.line = number;
    cells.push_back(std::move(cell));
  }
  return true;
}

}  // namespace paradigm_check
