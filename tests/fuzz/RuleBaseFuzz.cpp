// A keyed-file rule base whose files hold the input's records
// (RuleBaseInput.h), opened and asked everything the engine and the rule
// editor ask: the groups with their texts, the rule sets of each group with
// text, group, kind and compile state, their compiled bodies read as
// procedure images, the keys with their lists, and the walks by group, by
// rule set and over each key's rule sets. Every walk must end: the walks
// over a file answer rising names, so no more of them than the file has
// records, and the walk over a key's rule sets goes by place, so it gives
// the key's list as it stands.
#include "FuzzTarget.h"
#include "FuzzUse.h"
#include "RuleBaseInput.h"

#include <functional>

#include "model/rules/image/ObjectCode.h"
#include "storage/rules/CtreeRuleBase.h"

namespace rule_base_fuzz {

namespace rule_base_fuzz {

constexpr const char* kName = "FUZZRB";
enum : uint8_t { kGroups = 0, kRuleSets = 1, kKeys = 3 };

void RemoveFiles() {
  for (const char* suffix : {".RUL", ".RUL-lock", ".RUL-dmlock"}) {
    FuzzEnvironment().RemoveFile(std::string(kName) + suffix);
  }
}

// Walks from `first` on with `next`, visiting each name; at most `bound`
// names may come.
void Walk(const std::function<CRefString()>& first,
          const std::function<CRefString(const CRefString&)>& next, uint32_t bound,
          const std::function<void(const CRefString&)>& visit) {
  uint32_t steps = 0;
  for (CRefString name = first(); !name.IsEmpty(); name = next(name)) {
    FuzzCheck(++steps <= bound, "a walk ends within the records of its file");
    visit(name);
  }
}

class CReader {
 public:
  CReader(CCtreeRuleBase& base, const SRuleBaseInput& input) : base_(base), input_(input) {}

  void ReadAll() {
    sum_ += static_cast<uint32_t>(base_.IsComplete()) + static_cast<uint32_t>(base_.IsModifiable());
    sum_ += static_cast<uint32_t>(base_.IsCompiled());
    Walk([&] { return base_.GetFirstRuleGroup(); },
         [&](const CRefString& after) { return base_.GetNextRuleGroup(after); },
         input_.CountRecords(kGroups), [&](const CRefString& group) { ReadGroup(group); });
    ReadRuleSetsOf(CRefString());
    Walk([&] { return base_.GetFirstRuleKey(); },
         [&](const CRefString& after) { return base_.GetNextRuleKey(after); },
         input_.CountRecords(kKeys), [&](const CRefString& key) { ReadKey(key); });
    sum_ += static_cast<uint32_t>(base_.GetChangeCount()) + static_cast<uint32_t>(base_.TakeStatus());
    KeepResult(sum_);
  }

 private:
  void ReadGroup(const CRefString& group) {
    sum_ += static_cast<uint32_t>(base_.HasRuleGroup(group));
    sum_ += TouchText(base_.GetRuleGroupText(group));
    ReadRuleSetsOf(group);
    Walk([&] { return base_.GetFirstKeyOfGroup(group); },
         [&](const CRefString& after) { return base_.GetNextKeyOfGroup(group, after); },
         input_.CountRecords(kKeys), [&](const CRefString& key) { sum_ += TouchText(key); });
  }

  // The rule sets of the group (of every group for the empty name).
  void ReadRuleSetsOf(const CRefString& group) {
    Walk([&] { return base_.GetFirstRuleSetOfGroup(group); },
         [&](const CRefString& after) { return base_.GetNextRuleSetOfGroup(group, after); },
         input_.CountRecords(kRuleSets), [&](const CRefString& name) { ReadRuleSet(name); });
  }

  void ReadRuleSet(const CRefString& name) {
    sum_ += static_cast<uint32_t>(base_.HasRuleSet(name));
    sum_ += TouchText(base_.GetRuleSetText(name)) + TouchText(base_.GetRuleSetGroup(name));
    sum_ += static_cast<uint32_t>(base_.GetRuleSetKind(name));
    sum_ += static_cast<uint32_t>(base_.GetCompileState(name));
    const CBlockDyn image = base_.GetCompiledBody(name);
    CObjectCode code;
    if (!image.IsEmpty() && code.ReadImage(image)) {
      sum_ += static_cast<uint32_t>(code.GetKind()) + code.GetCodeLength();
    }
    Walk([&] { return base_.GetFirstKeyOfRuleSet(name); },
         [&](const CRefString& after) { return base_.GetNextKeyOfRuleSet(name, after); },
         input_.CountRecords(kKeys), [&](const CRefString& key) { sum_ += TouchText(key); });
  }

  void ReadKey(const CRefString& key) {
    const CNumberedNameList list = base_.GetKeyedRules(key);
    uint32_t named = 0;
    while (named < list.GetCount() && !list[named].name.IsEmpty()) ++named;
    uint32_t place = 0;
    Walk([&] { return base_.GetFirstRuleSetOfKey(key); },
         [&](const CRefString& after) { return base_.GetNextRuleSetOfKey(key, after); }, named,
         [&](const CRefString& name) {
           FuzzCheck(SameText(name, list[place++].name),
                     "a walk over a key's rule sets gives its list in order");
           sum_ += static_cast<uint32_t>(base_.GetRuleSetNumberInKey(name, key));
         });
    FuzzCheck(place == named, "a walk over a key's rule sets gives its whole list");
  }

  static bool SameText(const CRefString& a, const CRefString& b) {
    return a.Compare(b, 0) == kCompareEqual;
  }

  CCtreeRuleBase& base_;
  const SRuleBaseInput& input_;
  uint32_t sum_ = 0;
};

}  // namespace rule_base_fuzz

WB_FUZZ_TARGET(RuleBase) {
  const SRuleBaseInput input = ParseRuleBaseInput(data, size);
  rule_base_fuzz::RemoveFiles();
  const CRefString path = FuzzEnvironment().Name(rule_base_fuzz::kName);
  if (WriteRuleBaseInput(path, input)) {
    CCtreeRuleBase base(path, 0, 0);
    rule_base_fuzz::CReader(base, input).ReadAll();
  }
  rule_base_fuzz::RemoveFiles();
  return 0;
}

}  // namespace rule_base_fuzz
