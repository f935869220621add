/*
 * Parses the grammar text line by line into numbered symbols and productions. Production 0 is
 * reserved before the first line and gets its right side after the last one, when the start
 * symbol's number can be looked up. Names may be used before they are defined, so the check that
 * each nonterminal has a production also waits until the end. The first fault stops the reading.
 */
#include "Grammar.h"

#include <map>
#include <sstream>

#include "model/rules/TokenClasses.h"

namespace lalrgen {
namespace {

struct SReader {
  SGrammar& grammar;
  std::string& error;
  std::map<std::string, int> nonterminalIds;
  std::vector<std::string> startName;
  int precedenceLevel = 0;
  int lineNumber = 0;

  // Returns false so that callers can pass the failure on in one statement.
  bool Fail(const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  }

  // A new name gets its number at first use, on either side of a production: $accept has 1000, the
  // next new name 1001.
  int Nonterminal(const std::string& name) {
    const auto found = nonterminalIds.find(name);
    if (found != nonterminalIds.end()) return found->second;
    const int id = kFirstNonterminal + static_cast<int>(grammar.nonterminals.size());
    grammar.nonterminals.push_back(name);
    nonterminalIds.emplace(name, id);
    return id;
  }

  bool Symbol(const std::string& name, int& symbol) {
    if (name.rfind("Tok", 0) != 0) {
      symbol = Nonterminal(name);
      return true;
    }
    symbol = FindTokenClass(name.c_str());
    return symbol >= 0 || Fail("no token class is named " + name);
  }

  bool Directive(std::istringstream& words) {
    std::string keyword, name;
    words >> keyword >> name;
    if (name.empty()) return Fail("a directive needs a name");
    if (keyword == "%start") {
      startName.push_back(name);
      return true;
    }
    if (keyword != "%left") return Fail("unknown directive " + keyword);
    // Each %left line opens a higher level, so a terminal declared later binds tighter.
    ++precedenceLevel;
    int symbol = 0;
    if (!Symbol(name, symbol)) return false;
    if (IsNonterminal(symbol)) return Fail("only terminals have a precedence");
    grammar.terminalPrecedence[symbol] = precedenceLevel;
    return true;
  }

  bool Production(std::istringstream& words) {
    int number = 0;
    std::string lhs, colon, name;
    if (!(words >> number >> lhs >> colon) || colon != ":") return Fail("expected: number left :");
    // Production 0 is already in the list, so the first one written must be numbered 1.
    if (number != static_cast<int>(grammar.productions.size())) {
      return Fail("production " + std::to_string(number) + " is out of order");
    }
    if (lhs.rfind("Tok", 0) == 0) return Fail("a terminal cannot be a left side");
    SProduction production;
    production.lhs = Nonterminal(lhs);
    // No names after the colon leave an empty right side, which is a valid production.
    while (words >> name) {
      int symbol = 0;
      if (!Symbol(name, symbol)) return false;
      production.rhs.push_back(symbol);
    }
    grammar.productions.push_back(production);
    return true;
  }
};

}  // namespace

bool ReadGrammar(const std::string& text, SGrammar& grammar, std::string& error) {
  grammar = SGrammar();
  SReader reader{grammar, error, {}, {}, 0, 0};
  // Production 0 and its accepting symbol come first; its right side is
  // filled in once the start symbol is known.
  reader.Nonterminal("$accept");
  grammar.productions.push_back(SProduction{kFirstNonterminal, {}});
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ++reader.lineNumber;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    const bool ok = line[first] == '%' ? reader.Directive(words) : reader.Production(words);
    if (!ok) return false;
  }
  reader.lineNumber = 0;
  if (reader.startName.size() != 1) return reader.Fail("exactly one %start is needed");
  // Looked up with find, since Nonterminal would add an unknown name instead of revealing it.
  const auto start = reader.nonterminalIds.find(reader.startName[0]);
  if (start == reader.nonterminalIds.end()) return reader.Fail("the start symbol is undefined");
  grammar.productions[0].rhs = {start->second, kEndOfInput};
  std::vector<bool> defined(grammar.nonterminals.size(), false);
  for (const SProduction& production : grammar.productions) {
    defined[production.lhs - kFirstNonterminal] = true;
  }
  for (size_t i = 0; i < defined.size(); ++i) {
    if (!defined[i]) return reader.Fail("nonterminal " + grammar.nonterminals[i] + " has no production");
  }
  return true;
}

}  // namespace lalrgen
