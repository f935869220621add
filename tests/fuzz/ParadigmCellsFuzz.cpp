// The expected-cells table of the paradigm check, as an oracle writes it.
// Every cell read must have its five fields filled, and a wildcard must
// stand for both names.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string>
#include <string_view>
#include <vector>

#include "CellTable.h"

namespace paradigm_cells_fuzz {

WB_FUZZ_TARGET(ParadigmCells) {
  std::vector<paradigm_check::SExpectedCell> cells;
  std::string error;
  const bool read = paradigm_check::ParseCellTable(
      std::string_view(reinterpret_cast<const char*>(data), size), cells, error);
  FuzzCheck(read || !error.empty(), "a refused table names its fault");
  uint32_t sum = 0;
  for (const paradigm_check::SExpectedCell& cell : cells) {
    FuzzCheck(!cell.lemma.empty() && !cell.wordClass.empty() && !cell.forms.empty(),
              "a cell with its fields");
    FuzzCheck((cell.formName == "*") == (cell.inflectionName == "*"), "a whole wildcard");
    sum += static_cast<uint32_t>(cell.forms.size() + cell.line);
  }
  KeepResult(sum);
  return 0;
}

}  // namespace paradigm_cells_fuzz
