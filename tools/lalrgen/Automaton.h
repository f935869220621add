// The LALR(1) automaton of a grammar, built and numbered the way the rule
// parser's error texts expect:
// - a state is its kernel, kept sorted by production and then dot; state 0
//   has the kernel {production 0, dot 0};
// - states are processed in number order; the closure is a list: the
//   kernel, then, scanning the list from its start, every production of
//   each nonterminal not yet expanded, in production order, appended unless
//   present;
// - transitions are made in closure-list order: the first unused item whose
//   dot stands before a symbol X (not the end of input) takes every later
//   item with X after the dot; a kernel not seen before is the next state;
// - look-aheads are the LALR(1) ones; a shift/reduce clash is settled by
//   the precedence of the token against that of the production's last
//   terminal (all left-associative); every other clash is an error.
// Each state then has its explicit actions and one default: the reduction
// with the most look-aheads (all of them when it is the only one), accept
// in the state after the start symbol, or an error.
#pragma once

#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "Grammar.h"

namespace lalrgen {

struct SItem {
  int production = 0;
  int dot = 0;
  friend bool operator==(const SItem&, const SItem&) = default;
  friend auto operator<=>(const SItem&, const SItem&) = default;
};

// Terminal sets: bit 0 the end of input, bit c - 257 the token class c.
using CTerminalSet = std::bitset<128>;

struct SState {
  std::vector<SItem> kernel;
  std::vector<SItem> closure;
  std::vector<CTerminalSet> lookaheads;           // per closure item
  std::vector<std::pair<int, int>> transitions;  // (symbol, state), in order
};

// An explicit action: shift (target > 0) or reduce (-production).
struct SAction {
  int token = 0;
  int action = 0;
};

constexpr int kDefaultError = 0;
constexpr int kDefaultAccept = -1;

struct SAutomaton {
  std::vector<SState> states;
  std::vector<std::vector<SAction>> actions;  // per state, by token
  std::vector<int> defaults;  // per state: a production, kDefaultError or kDefaultAccept
  std::vector<std::string> resolved;  // the clashes precedence settled
};

// Builds the automaton; false with the clashes left unsettled in `error`.
bool BuildAutomaton(const SGrammar& grammar, SAutomaton& automaton, std::string& error);

int TerminalBit(int terminal);
int BitTerminal(int bit);

}  // namespace lalrgen
