// The grammar a parser table is built from, as lalrgen reads it.
//
// Symbols are numbers: a terminal is its token class (0 the end of input,
// 258 to 355 the classes of the rule language), a nonterminal is
// kFirstNonterminal plus its index in order of first appearance as a left
// side, with index 0 for the accepting symbol of production 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lalrgen {

constexpr int kFirstNonterminal = 1000;
constexpr int kEndOfInput = 0;

struct SProduction {
  int lhs = 0;
  std::vector<int> rhs;
};

struct SGrammar {
  std::vector<SProduction> productions;  // production 0 first
  std::vector<std::string> nonterminals;  // by index
  // Precedence level (1 lowest) of each terminal, 0 for none; all levels
  // are left-associative, the only kind the rule grammar uses.
  std::vector<int> terminalPrecedence = std::vector<int>(1024, 0);
};

inline bool IsNonterminal(int symbol) { return symbol >= kFirstNonterminal; }

// Reads the grammar text; false with a message (line and reason) in `error`
// when a line is malformed, a number is out of order, a terminal is no
// token class or a nonterminal is never defined.
bool ReadGrammar(const std::string& text, SGrammar& grammar, std::string& error);

}  // namespace lalrgen
