// The rule trace of the text mode (--trace <rule set>): every sentence of
// a line is run once more, stepwise, through the engine's debug run, and
// for every call of the named rule set (or, for "main", of every rule set
// main calls) the sentence's nodes before and after the call are written
// (engine/translation/RuleTrace.h), with the nodes the call added, changed
// and deleted marked.
//
// The sentences are cut as text translation cuts them, with the session's
// own abbreviations, and each is run on its own: a pronoun that finds its
// antecedent in an earlier sentence of the translation finds none here.
// The ordinary translation of the line is not touched; the trace only
// costs when it is asked for.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

class CTranslationEngine;

class CRuleTraceRun {
 public:
  CRuleTraceRun(CTranslationEngine& engine, int32_t session, std::string ruleset)
      : engine_(engine), session_(session), ruleset_(std::move(ruleset)) {}

  // Writes the trace of the line (Windows-1252, as the engine reads it) in
  // UTF-8, call by call; `lineNumber` counts from 1. Leaves no session
  // status behind.
  void TraceLine(const std::string& engineText, uint64_t lineNumber, std::ostream& out);

 private:
  void TraceSentence(const std::string& header, std::ostream& out);
  // The call entered just now, from a procedure `callerDepth` deep: the
  // nodes now and once the call has returned. False when the run ended
  // inside it.
  bool TraceCall(const std::string& header, uint32_t callerDepth, std::ostream& out);
  std::string CurrentRuleset() const;

  CTranslationEngine& engine_;
  int32_t session_;
  std::string ruleset_;
};
