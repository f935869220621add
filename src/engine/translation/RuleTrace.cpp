/*
 * Turns the parse tree into text so that the effect of a rule can be shown as a before and after
 * listing. TakeTraceSnapshot walks the tree and stores each node with its depth and its line from
 * FormatTraceNode; FormatTraceChange then pairs the nodes of two snapshots by identity and marks
 * what differs. The helpers build a line piece by piece by appending to one string.
 * GetDebugCallDepth stands apart and reads the call depth of a session's stepping run.
 */
#include "engine/translation/RuleTrace.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/TranslationEngine/EngineInternals.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/TokenClasses.h"
#include "model/rules/VocabularyNames.h"
#include "model/tree/ParseNode.h"

namespace rule_trace_detail {
namespace {

// The form codes the rule language names (0 to kFormDiminutive).
constexpr int32_t kFormCodes = kFormDiminutive + 1;

// The rule language's form keywords by code ("PastPart" for 20), read from
// its symbol table once.
const std::array<CRefString, kFormCodes>& FormKeywords() {
  static const std::array<CRefString, kFormCodes> keywords = [] {
    std::array<CRefString, kFormCodes> names;
    // Comes before the walk so that the form keywords are in the table when it is read.
    CRuleSymbolTable::RegisterKeywords();
    RuleSymbols().ForEachEntry(
        [&names](const CRefString& name, int32_t tokenClass, const CParseValue& value) {
          const int32_t code = value.GetInteger();
          // The range test protects the array index. Codes without a keyword keep an empty name,
          // and of several keywords for one code the last one visited stays.
          if (tokenClass == kTokFormCode && code >= 0 && code < kFormCodes) names[code] = name;
        });
    return names;
  }();
  return keywords;
}

// Borrows the characters without copying them, so the view must not outlive the text. Passing a
// temporary is fine where the view is appended within the same expression.
std::string_view View(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

void AppendQuoted(std::string& out, const CRefString& text) {
  out += '"';
  out += View(text);
  out += '"';
}

// Part of speech, headword, forms, attributes and specifications of one
// reading: Verb "go":PastTense+TakesDO+"TPofS=Verb".
void AppendReading(std::string& out, const CTransInfoHandle& reading) {
  const uint8_t category = reading.GetCategory();
  const CRefString name = GetPartOfSpeechName(category);
  // A category without a name is printed as its number, so the reading never starts with a blank.
  out += name.IsEmpty() ? std::to_string(category) : std::string(View(name));
  out += ' ';
  AppendQuoted(out, reading.GetEntryText());
  const CLanguageGrammar& grammar = GetLanguageGrammar(reading.GetLanguage());
  const CFeatureVector features = reading.GetFeatures();
  // The forms the language lists for the part of speech, in its order.
  for (const SFormName& row : grammar.GetFormNameRows(category)) {
    // Rows outside the keyword array are skipped before the cast and the lookup below.
    if (row.form < 0 || row.form >= kFormCodes) continue;
    const CRefString& keyword = FormKeywords()[static_cast<size_t>(row.form)];
    if (keyword.IsEmpty() || !grammar.HasForm(category, row.form, features)) continue;
    out += ':';
    out += View(keyword);
  }
  out += View(FormatAttributeNames(category, reading.GetAttributes().GetMask()));
  const CFeatureSpecSet specs = reading.GetFeatureSpecs();
  for (uint32_t i = 0; i < specs.GetCount(); ++i) {
    CRefString spec = specs.GetAt(i).Format();
    // Any leading plus is removed because the separator goes outside the quotes: +TPofS=Verb comes
    // out as +"TPofS=Verb".
    spec.TrimLeft('+');
    out += '+';
    AppendQuoted(out, spec);
  }
}

// The live alternatives, the selected one marked, then how many the rules
// excluded.
void AppendAlternatives(std::string& out, const CTransWord& word) {
  // The empty path addresses the source side of a pair; the same convention is used for the slots
  // of a node.
  const CObjectPath source;
  const CObjectPath target = TargetSidePath();
  uint32_t excluded = 0;
  const char* separator = "  ";
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (word.IsExcluded(i)) {
      ++excluded;
      continue;
    }
    const CPairRef& alternative = word.GetAlternative(i);
    out += separator;
    // Changed only after an alternative has been written, so excluded ones at the start leave no
    // stray bar.
    separator = " | ";
    if (static_cast<int32_t>(i) == word.GetSelected()) out += '*';
    AppendReading(out, alternative.GetSideHandle(source));
    out += " > ";
    AppendQuoted(out, alternative.GetSideHandle(target).GetEntryText());
  }
  if (excluded != 0) out += " (" + std::to_string(excluded) + " excluded)";
}

// The registry number of the node (from 1); 0 when it has none.
int32_t RegistryNumber(const CObjectRef& node, const CObjectRef& root) {
  for (uint32_t n = 1;; ++n) {
    const CObjectRef registered = root.GetTopNode(n);
    if (registered.IsEmpty()) return 0;
    if (registered.IsSame(node)) return static_cast<int32_t>(n);
  }
}

// The word as the sentence spells it; the headword where the analysis
// kept no spelling.
CRefString SourceWord(const CObjectRef& node) {
  const CRefString literal = node.GetSlotValueAt(CObjectPath(), kSlotLiteralWord).GetText();
  return literal.IsEmpty() ? node.GetSlotValueAt(CObjectPath(), kSlotWord).GetText() : literal;
}

// What every word carries and the line shows otherwise or not at all: its
// spelling, and the numbers the analysis files it under.
bool IsShownElsewhere(int32_t slot) {
  return slot == kSlotLiteralWord || slot == kSlotSupplementId || slot == kSlotFormatData;
}

// Slots whose number is the registry number of another node and not an attribute value.
bool NamesNode(int32_t slot) { return slot == kSlotVerbSubject || slot == kSlotAgreeWith; }

// Tries the readings in order: quoted text, a node reference such as #3"dog", a named attribute
// value, and last the bare number. Root is needed only to look up the referenced node.
void AppendValue(std::string& out, int32_t slot, const CTaggedValue& value,
                 const CObjectRef& root) {
  if (value.GetType() == CTaggedValue::kTypeText ||
      value.GetType() == CTaggedValue::kTypeOtherText) {
    AppendQuoted(out, value.GetText());
    return;
  }
  const int32_t number = value.GetNumber();
  if (NamesNode(slot) && number > 0) {
    out += '#' + std::to_string(number);
    const CObjectRef named = root.GetTopNode(static_cast<uint32_t>(number));
    // The number is already written, so a reference that finds no node still shows as #3.
    if (!named.IsEmpty()) AppendQuoted(out, SourceWord(named));
    return;
  }
  // Zero and negative numbers skip the name lookup, where the cast would make a negative one huge,
  // and print as digits.
  const CRefString name = number > 0 ? GetAttributeValueName(static_cast<uint32_t>(number))
                                     : CRefString();
  out += name.IsEmpty() ? std::to_string(number) : std::string(View(name));
}

// Every value set on one side of the word, as Side.Name=value.
void AppendSlots(std::string& out, const CObjectRef& node, const CObjectPath& side,
                 const char* prefix, const CObjectRef& root) {
  // Slot numbering starts at 1 here, and the values come out in slot order, which keeps lines of
  // the same node comparable between snapshots.
  for (int32_t slot = 1; slot < CSlotTable::kSlotCount; ++slot) {
    const CTaggedValue value = node.GetSlotValueAt(side, slot);
    if (IsShownElsewhere(slot) || value.GetType() == CTaggedValue::kTypeEmpty) continue;
    // A zero integer counts as not set, like the empty text below; leaving both out keeps the line
    // to what the analysis or the rules filled in.
    if (value.GetType() == CTaggedValue::kTypeInteger && value.GetNumber() == 0) continue;
    if (value.GetType() == CTaggedValue::kTypeText && value.GetText().IsEmpty()) continue;
    out += ' ';
    out += prefix;
    const CRefString name = GetAttributeName(static_cast<uint32_t>(slot));
    out += name.IsEmpty() ? std::to_string(slot) : std::string(View(name));
    out += '=';
    AppendValue(out, slot, value, root);
  }
}

CRefString ToRefString(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The mark has a fixed column ahead of the indent, so marks line up at every depth. At depth 2 the
// node's line starts four spaces further right than at depth 0.
void AppendLine(std::string& out, char mark, const STraceNode& node) {
  out += "    ";
  out += mark;
  out += ' ';
  out.append(2 * static_cast<size_t>(node.depth), ' ');
  out += View(node.line);
  out += '\n';
}

// Compares identity and not text, so a node whose line has changed is still found. The pointer
// refers into the snapshot and is good only while that stays unmodified.
const STraceNode* FindNode(const CTraceSnapshot& snapshot, const CObjectRef& node) {
  for (const STraceNode& entry : snapshot) {
    if (entry.node.IsSame(node)) return &entry;
  }
  return nullptr;
}

}  // namespace
}  // namespace rule_trace_detail

// A word gives a line such as #3 "went" => "ging", followed by its alternatives and its Source.
// and Target. values; a node of another class gives its number and its own format. Root supplies
// the registry numbers.
CRefString FormatTraceNode(const CObjectRef& node, const CObjectRef& root) {
  using namespace rule_trace_detail;
  std::string out;
  const int32_t number = RegistryNumber(node, root);
  // A node outside the registry has number 0 and gets no prefix.
  if (number != 0) out += '#' + std::to_string(number) + ' ';
  if (node.GetClassId() != kClassIdWord) {
    out += View(node.Format());
    return ToRefString(out);
  }
  AppendQuoted(out, SourceWord(node));
  const CRefString surface = node.GetText();
  // The arrow appears only once the node has a text of its own to show.
  if (!surface.IsEmpty()) {
    out += " => ";
    AppendQuoted(out, surface);
  }
  AppendAlternatives(out, node.GetTransWord());
  AppendSlots(out, node, CObjectPath(), "Source.", root);
  AppendSlots(out, node, TargetSidePath(), "Target.", root);
  return ToRefString(out);
}

// Lists the nodes below root in document order, with root's children at depth 0; root itself is
// not included, and a root without children gives an empty snapshot.
CTraceSnapshot TakeTraceSnapshot(const CObjectRef& root) {
  CTraceSnapshot snapshot;
  // Preorder without recursion: down to the first child, else on to the
  // next sibling of the node or of its nearest ancestor that has one.
  CObjectRef node = root.GetFirstChild();
  int32_t depth = 0;
  while (!node.IsEmpty()) {
    // The line is formatted now and kept as text, because the node may be changed later and the
    // old wording is what the comparison needs.
    snapshot.push_back({node, depth, FormatTraceNode(node, root)});
    CObjectRef next = node.GetFirstChild();
    if (!next.IsEmpty()) {
      ++depth;
    } else {
      // Climbs until an ancestor has a next sibling, lowering the depth by one per level. Stopping
      // at root keeps the walk inside the tree; next is then empty, which ends the outer loop.
      while (!node.IsEmpty() && !node.IsSame(root)) {
        next = node.GetNextSibling();
        if (!next.IsEmpty()) break;
        node = node.GetParent();
        --depth;
      }
    }
    node = std::move(next);
  }
  return snapshot;
}

// Marks nodes with - when they are only in before, + when only in after, and ~ when in both with a
// different line. A changed node carries its ~ in the after list alone.
CRefString FormatTraceChange(const CTraceSnapshot& before, const CTraceSnapshot& after) {
  using namespace rule_trace_detail;
  std::string out = "  before:\n";
  for (const STraceNode& node : before) {
    AppendLine(out, FindNode(after, node.node) == nullptr ? '-' : ' ', node);
  }
  out += "  after:\n";
  for (const STraceNode& node : after) {
    const STraceNode* const old = FindNode(before, node.node);
    // Only the lines are compared, so a node that moved to another depth or place with the same
    // line stays unmarked.
    const char mark = old == nullptr ? '+' : old->line == node.line ? ' ' : '~';
    AppendLine(out, mark, node);
  }
  return ToRefString(out);
}

// Answers 0 when there is no such session, no rule machine in its stepping run, or no current
// frame.
uint32_t GetDebugCallDepth(CTranslationEngine& engine, int32_t session) {
  const CEngineSession* const record = CEngineInternals::GetSession(engine, session);
  if (record == nullptr) return 0;
  // The cast gives null both for an empty handle and for an interpreter of another kind, so one
  // test covers the two.
  const auto* const machine = dynamic_cast<const CRuleMachine*>(record->debugRun.Get());
  const CRuleFrame* const frame = machine != nullptr ? machine->GetCurrentFrame() : nullptr;
  return frame != nullptr ? frame->GetDepth() : 0;
}
