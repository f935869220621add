// lalrgen: builds the rule parser's LALR(1) tables from the grammar text
// and writes them as a C++ source.
//
//   lalrgen <grammar> <tables.cpp>           writes the tables
//   lalrgen --check <grammar> <tables.cpp>   answers whether the file holds
//                                            exactly what would be written
//
// A summary (states, states without a completed production, the clashes
// precedence settled) goes to the standard error. Exit codes: 0 done (or
// the file is current); 1 the grammar is malformed or has a clash
// precedence cannot settle, or (--check) the file differs; 2 usage; 3 a
// file cannot be read or written.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "Automaton.h"
#include "Grammar.h"

namespace lalrgen {
std::string EmitTables(const SGrammar& grammar, const SAutomaton& automaton);
}  // namespace lalrgen

namespace {

bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void Summarise(const lalrgen::SGrammar& grammar, const lalrgen::SAutomaton& automaton) {
  size_t withoutCompleted = 0;
  for (const lalrgen::SState& state : automaton.states) {
    bool completed = false;
    for (const lalrgen::SItem& item : state.closure) {
      completed |= item.dot == static_cast<int>(grammar.productions[item.production].rhs.size());
    }
    if (!completed) ++withoutCompleted;
  }
  std::cerr << automaton.states.size() << " states, " << withoutCompleted
            << " without a completed production\n";
  for (const std::string& line : automaton.resolved) {
    std::cerr << "settled by precedence: " << line << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 3 && !check) {
    std::cerr << "usage: lalrgen [--check] <grammar> <tables.cpp>\n";
    return 2;
  }
  const char* grammarPath = argv[check ? 2 : 1];
  const char* tablesPath = argv[check ? 3 : 2];
  std::string text;
  if (!ReadText(grammarPath, text)) {
    std::cerr << grammarPath << ": cannot be read\n";
    return 3;
  }
  lalrgen::SGrammar grammar;
  std::string error;
  if (!lalrgen::ReadGrammar(text, grammar, error)) {
    std::cerr << grammarPath << ": " << error << "\n";
    return 1;
  }
  lalrgen::SAutomaton automaton;
  if (!lalrgen::BuildAutomaton(grammar, automaton, error)) {
    std::cerr << grammarPath << ":\n" << error;
    return 1;
  }
  Summarise(grammar, automaton);
  const std::string tables = lalrgen::EmitTables(grammar, automaton);
  if (check) {
    std::string current;
    if (!ReadText(tablesPath, current)) {
      std::cerr << tablesPath << ": cannot be read\n";
      return 3;
    }
    if (current == tables) return 0;
    std::cerr << tablesPath << ": differs from what the grammar gives; regenerate it\n";
    return 1;
  }
  std::ofstream out(tablesPath, std::ios::binary);
  out << tables;
  out.close();
  if (!out) {
    std::cerr << tablesPath << ": cannot be written\n";
    return 3;
  }
  return 0;
}
