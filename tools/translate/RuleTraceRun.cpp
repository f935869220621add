#include "RuleTraceRun.h"

#include <ostream>
#include <string_view>
#include <utility>

#include "EngineLine.h"

#include "analysis/text/KnownWordTest.h"
#include "analysis/text/TextSentences.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "engine/TranslationEngine.h"
#include "engine/translation/RuleTrace.h"
#include "platform/Text.h"

namespace rule_trace_run {
namespace {

// The longest sentence text translation gives one pass: a longer one is
// cut into pieces of this many words, and so is it here.
constexpr uint32_t kLongestPass = 200;

// The debug run's step commands: on to the next break, one instruction,
// to the end of the procedure running.
constexpr int32_t kStepToBreak = '4';
constexpr int32_t kStepInstruction = '2';
constexpr int32_t kStepOutOfProcedure = '5';

const char* const kMain = "main";

CRefString Narrow(std::string_view text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// Byte by byte: the engine's wide text holds Windows-1252 bytes.
CWideString Wide(const CRefString& text) { return text.ToWide(); }

std::string Utf8(const CRefString& text) {
  return Win1252ToUtf8(std::string(text.GetText(), text.GetLength()));
}

// The session's answer, as text translation asks it.
class CSessionAbbreviations final : public CKnownWordTest {
 public:
  CSessionAbbreviations(CTranslationEngine& engine, int32_t session)
      : engine_(engine), session_(session) {}
  bool IsKnownWord(const CRefString& word) override {
    return engine_.IsKnownWord(session_, Wide(word));
  }

 private:
  CTranslationEngine& engine_;
  int32_t session_;
};

std::string SentenceText(const CSharedWordList& words) {
  CRefString text;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    if (i != 0) text.AppendChar(' ');
    text += words.GetText(i);
  }
  return Utf8(text);
}

}  // namespace
}  // namespace rule_trace_run

void CRuleTraceRun::TraceLine(const std::string& engineText, uint64_t lineNumber,
                              std::ostream& out) {
  using namespace rule_trace_run;
  CSessionAbbreviations abbreviations(engine_, session_);
  CSentenceReader reader(Narrow(engineText), Narrow(kProtectBegin), Narrow(kProtectEnd),
                         abbreviations, kLongestPass);
  CSharedWordList sentence;
  uint32_t number = 0;
  while (reader.NextSentence(sentence)) {
    if (sentence.GetCount() == 0) continue;
    ++number;
    const std::string header = "trace: line " + std::to_string(lineNumber) + ", sentence " +
                               std::to_string(number) + " (" + SentenceText(sentence) + ")";
    engine_.SetSessionInput(session_, sentence, CSentenceContextRef(), CObjectRef());
    TraceSentence(header, out);
  }
  // The trace run's failures are no failures of the translation.
  (void)engine_.TakeSessionStatus(session_);
}

void CRuleTraceRun::TraceSentence(const std::string& header, std::ostream& out) {
  using namespace rule_trace_run;
  if (engine_.BeginDebugTranslation(session_) != 0) {
    out << header << ": the rules could not be run\n";
    return;
  }
  const bool everyCallOfMain = ruleset_ == kMain;
  if (!everyCallOfMain) engine_.SetDebugBreakRuleset(session_, Wide(Narrow(ruleset_)));
  const int32_t step = everyCallOfMain ? kStepInstruction : kStepToBreak;
  uint32_t calls = 0;
  while (engine_.DebugStep(session_, step) == 0) {
    // Stepping through main, a pause in main itself is no call.
    const uint32_t depth = GetDebugCallDepth(engine_, session_);
    if (depth <= 1) continue;
    ++calls;
    if (!TraceCall(header, depth - 1, out)) break;
  }
  engine_.EndDebugTranslation(session_);
  if (calls == 0) out << header << ": " << ruleset_ << " was not called\n";
}

bool CRuleTraceRun::TraceCall(const std::string& header, uint32_t callerDepth,
                              std::ostream& out) {
  using namespace rule_trace_run;
  const std::string name = CurrentRuleset();
  const CObjectRef root = engine_.GetDebugInput(session_);
  const CTraceSnapshot before = TakeTraceSnapshot(root);
  // Every procedure's end pauses the run; the call has returned once the
  // run is back in its caller. A call of the rule set by itself is part
  // of the outer call.
  bool running = true;
  do {
    running = engine_.DebugStep(session_, kStepOutOfProcedure) == 0;
  } while (running && GetDebugCallDepth(engine_, session_) > callerDepth);
  out << header << ": " << name << '\n'
      << Utf8(FormatTraceChange(before, TakeTraceSnapshot(root)));
  return running;
}

std::string CRuleTraceRun::CurrentRuleset() const {
  const CRefString name = CRefString::FromWide(engine_.GetDebugRulesetName(session_));
  return std::string(name.GetText(), name.GetLength());
}
