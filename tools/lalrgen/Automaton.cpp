/*
 * Turns a grammar into numbered parser states with their actions, in three stages that build on
 * each other. States come first, because look-aheads are stored per closure item and travel along
 * transitions. The look-aheads then decide which tokens carry a reduction, and the action tables
 * are filled last. One index serves a state's closure list and its look-ahead list. Unsettled
 * clashes are gathered as text, so one run reports them all.
 */
#include "Automaton.h"

#include <algorithm>
#include <map>

namespace lalrgen {

// Packs terminals into small bit numbers: 258 becomes bit 1 and 355 becomes bit 98, while bit 0 is
// the end of input. BitTerminal reverses this.
int TerminalBit(int terminal) { return terminal == kEndOfInput ? 0 : terminal - 257; }
int BitTerminal(int bit) { return bit == 0 ? kEndOfInput : bit + 257; }

namespace {

struct SBuilder {
  const SGrammar& grammar;
  SAutomaton& automaton;
  std::vector<std::vector<int>> productionsOf;  // by nonterminal index
  std::vector<CTerminalSet> first;               // by nonterminal index
  std::vector<bool> nullable;                    // by nonterminal index

  explicit SBuilder(const SGrammar& g, SAutomaton& a)
      : grammar(g),
        automaton(a),
        productionsOf(g.nonterminals.size()),
        first(g.nonterminals.size()),
        nullable(g.nonterminals.size(), false) {
    for (size_t p = 0; p < g.productions.size(); ++p) {
      productionsOf[g.productions[p].lhs - kFirstNonterminal].push_back(static_cast<int>(p));
    }
  }

  // The symbol after the item's dot, or -1 when the item is complete.
  int Next(const SItem& item) const {
    const std::vector<int>& rhs = grammar.productions[item.production].rhs;
    return item.dot < static_cast<int>(rhs.size()) ? rhs[item.dot] : -1;
  }

  // The loop also visits items appended during it, so nonterminals reached only through other
  // productions are expanded too. It goes by index because push_back may move the list's storage.
  void Close(SState& state) const {
    state.closure = state.kernel;
    std::vector<bool> expanded(grammar.nonterminals.size(), false);
    for (size_t i = 0; i < state.closure.size(); ++i) {
      const int symbol = Next(state.closure[i]);
      if (!IsNonterminal(symbol) || expanded[symbol - kFirstNonterminal]) continue;
      expanded[symbol - kFirstNonterminal] = true;
      for (int p : productionsOf[symbol - kFirstNonterminal]) {
        const SItem item{p, 0};
        if (std::find(state.closure.begin(), state.closure.end(), item) == state.closure.end()) {
          state.closure.push_back(item);
        }
      }
    }
  }

  void BuildStates() {
    std::map<std::vector<SItem>, int> numbers;
    automaton.states.push_back(SState{{SItem{0, 0}}, {}, {}, {}});
    numbers.emplace(automaton.states[0].kernel, 0);
    for (size_t s = 0; s < automaton.states.size(); ++s) {
      Close(automaton.states[s]);
      // A copy, because adding a state below may move the states vector and leave a reference into
      // it dangling.
      const std::vector<SItem> closure = automaton.states[s].closure;
      std::vector<bool> used(closure.size(), false);
      for (size_t i = 0; i < closure.size(); ++i) {
        const int symbol = Next(closure[i]);
        if (used[i] || symbol < 0 || symbol == kEndOfInput) continue;
        std::vector<SItem> kernel;
        for (size_t j = i; j < closure.size(); ++j) {
          if (used[j] || Next(closure[j]) != symbol) continue;
          used[j] = true;
          kernel.push_back(SItem{closure[j].production, closure[j].dot + 1});
        }
        // Sorting gives equal item sets one spelling for the map lookup; PropagateOnce also needs
        // it for its binary search.
        std::sort(kernel.begin(), kernel.end());
        auto [place, added] = numbers.emplace(kernel, static_cast<int>(automaton.states.size()));
        if (added) automaton.states.push_back(SState{kernel, {}, {}, {}});
        automaton.states[s].transitions.emplace_back(symbol, place->second);
      }
    }
  }

  // FIRST of rhs[from..]; answers whether all of it can derive nothing.
  bool FirstOf(const std::vector<int>& rhs, size_t from, CTerminalSet& out) const {
    // Adds to out without clearing it; an empty remainder answers true and leaves out unchanged.
    for (size_t i = from; i < rhs.size(); ++i) {
      if (!IsNonterminal(rhs[i])) {
        out.set(TerminalBit(rhs[i]));
        return false;
      }
      out |= first[rhs[i] - kFirstNonterminal];
      if (!nullable[rhs[i] - kFirstNonterminal]) return false;
    }
    return true;
  }

  void BuildFirstSets() {
    for (bool changed = true; changed;) {
      changed = false;
      for (const SProduction& production : grammar.productions) {
        const int lhs = production.lhs - kFirstNonterminal;
        CTerminalSet set = first[lhs];
        const bool empty = FirstOf(production.rhs, 0, set);
        // A change of nullable alone also calls for another pass: productions already handled may
        // now see past this nonterminal.
        if (set != first[lhs] || (empty && !nullable[lhs])) changed = true;
        first[lhs] = set;
        if (empty) nullable[lhs] = true;
      }
    }
  }

  static bool Merge(CTerminalSet& into, const CTerminalSet& from) {
    const CTerminalSet before = into;
    into |= from;
    return into != before;
  }

  // One pass of look-ahead propagation over every state; answers whether
  // anything grew.
  bool PropagateOnce() {
    bool changed = false;
    for (SState& state : automaton.states) {
      for (size_t i = 0; i < state.closure.size(); ++i) {
        const SItem item = state.closure[i];
        const int symbol = Next(item);
        if (symbol < 0) continue;
        if (IsNonterminal(symbol)) {
          // What may follow the nonterminal goes to its dot-0 items. In state 0, production 0 has
          // the start symbol before the end of input, so the start symbol's productions get bit 0.
          // The item's own look-aheads join in when the rest can be empty.
          CTerminalSet follow;
          const auto& rhs = grammar.productions[item.production].rhs;
          if (FirstOf(rhs, static_cast<size_t>(item.dot) + 1, follow)) follow |= state.lookaheads[i];
          for (size_t j = 0; j < state.closure.size(); ++j) {
            const SItem& other = state.closure[j];
            if (other.dot == 0 && grammar.productions[other.production].lhs == symbol) {
              changed |= Merge(state.lookaheads[j], follow);
            }
          }
        }
        for (const auto& [on, target] : state.transitions) {
          if (on != symbol) continue;
          SState& next = automaton.states[target];
          const SItem advanced{item.production, item.dot + 1};
          // BuildStates put the advanced item into this kernel, so the search finds it exactly.
          // Its position also serves for lookaheads, because Close puts the kernel at the front of
          // the closure.
          const auto at = std::lower_bound(next.kernel.begin(), next.kernel.end(), advanced);
          changed |= Merge(next.lookaheads[at - next.kernel.begin()], state.lookaheads[i]);
        }
      }
    }
    return changed;
  }

  void BuildLookaheads() {
    BuildFirstSets();
    for (SState& state : automaton.states) state.lookaheads.assign(state.closure.size(), {});
    // Look-aheads can flow round cycles between states, so passes repeat until one adds nothing.
    // The sets only grow and have 128 bits, so this ends.
    while (PropagateOnce()) {
    }
  }

  // Takes the level of the last terminal that has one; terminals without a level are passed over,
  // so levels 2 then 0 give 2.
  int ProductionPrecedence(int production) const {
    int precedence = 0;
    for (int symbol : grammar.productions[production].rhs) {
      if (!IsNonterminal(symbol) && grammar.terminalPrecedence[symbol] > 0) {
        precedence = grammar.terminalPrecedence[symbol];
      }
    }
    return precedence;
  }

  // Adds the reduction's look-aheads to the state's table; false with the
  // clash in `error` when two actions meet that precedence cannot settle.
  bool AddReduction(size_t s, int production, const CTerminalSet& lookaheads,
                    std::map<int, int>& table, std::string& error) {
    for (int bit = 0; bit < static_cast<int>(lookaheads.size()); ++bit) {
      if (!lookaheads.test(bit)) continue;
      const int token = BitTerminal(bit);
      // The sign tells actions apart: shifts are positive, since no transition leads back to state
      // 0, and reductions are negative, since BuildActions leaves out production 0.
      const auto [place, added] = table.emplace(token, -production);
      if (added) continue;
      const std::string where = "state " + std::to_string(s) + ", token " +
                                std::to_string(token) + ", production " +
                                std::to_string(production);
      const int tokenLevel = grammar.terminalPrecedence[token];
      const int productionLevel = ProductionPrecedence(production);
      // Precedence weighs only a shift against a reduction, and both need a level. With token
      // level 2 against production level 1 the shift stays; with 1 against 2 the reduction
      // replaces it.
      if (place->second < 0 || tokenLevel == 0 || productionLevel == 0) {
        error += "unsettled clash: " + where + "\n";
        continue;
      }
      // Left-associative: an equal level reduces.
      const bool reduce = tokenLevel <= productionLevel;
      if (reduce) place->second = -production;
      automaton.resolved.push_back(where + (reduce ? ": reduce" : ": shift"));
    }
    return error.empty();
  }

  void ChooseDefault(size_t s, std::map<int, int>& table, const std::vector<int>& reductions) {
    int best = kDefaultError;
    // Starting below zero lets a reduction be chosen even when shifts took all its tokens. On a
    // tie the earlier one in closure order stays.
    long bestCount = -1;
    for (int production : reductions) {
      const long count = std::count_if(table.begin(), table.end(), [&](const auto& entry) {
        return entry.second == -production;
      });
      if (count > bestCount) {
        best = production;
        bestCount = count;
      }
    }
    // The default covers these tokens, so their entries go: with 3 entries for production 4 and 5
    // for production 7, those of 4 remain.
    if (best != kDefaultError) std::erase_if(table, [&](const auto& e) { return e.second == -best; });
    const SState& state = automaton.states[s];
    // Item {0, 1} waits for the end of input, on which BuildStates makes no transition, so
    // accepting is expressed as this state's default.
    if (std::find(state.kernel.begin(), state.kernel.end(), SItem{0, 1}) != state.kernel.end()) {
      best = kDefaultAccept;
    }
    automaton.defaults[s] = best;
  }

  bool BuildActions(std::string& error) {
    automaton.actions.assign(automaton.states.size(), {});
    automaton.defaults.assign(automaton.states.size(), kDefaultError);
    for (size_t s = 0; s < automaton.states.size(); ++s) {
      const SState& state = automaton.states[s];
      std::map<int, int> table;
      // Shifts are entered first, so that AddReduction finds them and can weigh them against the
      // reductions.
      for (const auto& [symbol, target] : state.transitions) {
        if (!IsNonterminal(symbol)) table.emplace(symbol, target);
      }
      std::vector<int> reductions;
      for (size_t i = 0; i < state.closure.size(); ++i) {
        const SItem& item = state.closure[i];
        if (Next(item) >= 0 || item.production == 0) continue;
        reductions.push_back(item.production);
        AddReduction(s, item.production, state.lookaheads[i], table, error);
      }
      ChooseDefault(s, table, reductions);
      for (const auto& [token, action] : table) automaton.actions[s].push_back(SAction{token, action});
    }
    return error.empty();
  }
};

}  // namespace

bool BuildAutomaton(const SGrammar& grammar, SAutomaton& automaton, std::string& error) {
  automaton = SAutomaton();
  error.clear();
  SBuilder builder(grammar, automaton);
  builder.BuildStates();
  builder.BuildLookaheads();
  return builder.BuildActions(error);
}

}  // namespace lalrgen
