// The built-in procedures of CallIntrinsic: the word-link features a node
// inherits, and the referent memory through which pronouns learn the
// person, number, gender and humanness of what they refer to.
#include "interpreter/machine/RuleMachine.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"

namespace {

// The two arrays run in parallel: index i is the same feature in both, in the order in which
// CheckAntecedent lists the key's fields. Reordering one alone would file, say, a number under the
// antecedent's gender.
constexpr int32_t kKeyAttributes[4] = {kSlotPerson, kSlotNumber, kSlotGender, kSlotHuman};
constexpr int32_t kAntecedentAttributes[4] = {kSlotAntecedentPerson, kSlotAntecedentNumber,
                                              kSlotAntecedentGender, kSlotAntecedentHuman};

CObjectPath MakePath(int32_t part, int32_t side) {
  CObjectPath path;
  path.part = part;
  path.side = side;
  return path;
}

// Takes the four codes from the node's source side, so storing and looking up a referent use the
// same side. CheckAntecedent reads a code of 0 as not given.
CReferentKey ReadKey(const CObjectRef& node) {
  const CObjectPath path = MakePath(kPathPartNode, kPathSideSource);
  return CReferentKey(node.GetSlotValueAt(path, kSlotPerson).GetNumber(),
                      node.GetSlotValueAt(path, kSlotNumber).GetNumber(),
                      node.GetSlotValueAt(path, kSlotGender).GetNumber(),
                      node.GetSlotValueAt(path, kSlotHuman).GetNumber());
}

}  // namespace

void CRuleMachine::CallIntrinsic(const CTreeCursor& cursor, int32_t number) {
  const CObjectRef node = cursor.GetCurrentNode();
  const int32_t linkNumber =
      node.GetSlotValueAt(MakePath(kPathPartNode, kPathSideSource), kSlotSupplementId).GetNumber();
  // Rules may set `SupplementId` to anything: only a number of an existing
  // link names one.
  CWordLinkRef link;
  // The lower bound matters for 0 as well: 0 would pass the upper test and then ask for index
  // 4294967295.
  if (context_ != nullptr && linkNumber >= 1 &&
      static_cast<uint32_t>(linkNumber) <= context_->GetWordLinkCount()) {
    // Link numbers count from 1 and the context's indexes from 0: with three links, 3 reads index
    // 2, while 0 and 4 leave the link empty.
    link = context_->GetWordLink(static_cast<uint32_t>(linkNumber - 1));
  }
  switch (number) {
    case kIntrinsicInflectWord:
    case kIntrinsicInflectVerb: {
      // Runs before the analyser is looked up, so the link's features reach the node even when
      // there is nothing to inflect with, and are already in place when there is.
      CopyWordLinkFeatures(node, link);
      // Only a full analyser has a language module to inflect with; any
      // other analyser leaves the node as it is, and so does none.
      CWordAnalyser* const analyser = target_.GetAnalyser();
      if (analyser == nullptr) break;
      // The call gets a pointer to this local handle, so assigning through it cannot replace the
      // machine's own source analyser.
      CWordAnalyserRef other = source_;
      if (number == kIntrinsicInflectWord) {
        analyser->InflectWord(node, cursor.GetScopeNode(), &other);
      } else {
        analyser->InflectVerb(node, cursor.GetScopeNode(), &other);
      }
      break;
    }
    case kIntrinsicClassifyNP:
      ClassifyNP(node);
      break;
    case kIntrinsicCheckAntecedent:
      // The order decides which result stays: both write the same four slots, so a referent found
      // through the verb flags overrides the one found by key, and without one the key's result
      // remains.
      CheckAntecedent(node);
      CheckVerbAntecedent(node);
      break;
    case kIntrinsicCheckVerbAntecedent:
      CheckVerbAntecedent(node);
      break;
    default:
      break;
  }
}

// Writes to the target side of the primary part. A feature the link does not set leaves the node's
// present value alone.
void CRuleMachine::CopyWordLinkFeatures(const CObjectRef& node, const CWordLinkRef& link) {
  const CObjectPath path = MakePath(kPathPartPrimary, kPathSideTarget);
  const struct {
    bool set;
    uint32_t value;
    int32_t attribute;
  } features[] = {
      {link.IsFeature5Set(), link.GetFeature5(), kSlotTense},
      {link.IsFeature6Set(), link.GetFeature6(), kSlotNumber},
      {link.IsFeature7Set(), link.GetFeature7(), kSlotPerson},
      {link.IsFeature8Set(), link.GetFeature8(), kSlotCase},
      {link.IsFeature10Set(), link.GetFeature10(), kSlotPerfect},
      {link.IsFeature11Set(), link.GetFeature11(), kSlotMood},
  };
  for (const auto& feature : features) {
    if (feature.set) {
      node.SetSlotValueAt(path, feature.attribute,
                          CTaggedValue(static_cast<int32_t>(feature.value)));
    }
  }
}

// Fills the memory that both antecedent checks search, so a noun phrase has to be classified
// before a word that refers to it is checked. A node whose primary part fails the noun test is not
// stored.
void CRuleMachine::ClassifyNP(CObjectRef node) {
  const CReadingOp isNoun = ReadingCategoryTest(kPosNoun);
  if (!node.TestOpAt(MakePath(kPathPartPrimary, kPathSideSource), isNoun)) return;
  referents_.Store(ReadKey(node), node);
}

void CRuleMachine::CheckAntecedent(CObjectRef node) {
  const CReferentKey key = ReadKey(node);
  const CObjectRef antecedent = referents_.FindLatest(key);
  const CObjectPath target = MakePath(kPathPartNode, kPathSideTarget);
  int32_t codes[4] = {key.person, key.number, key.gender, key.humanness};
  for (int i = 0; i < 4; ++i) {
    // The node's own code wins and the antecedent only fills gaps: codes 3, 0, 2, 0 with an
    // antecedent of number 1 and humanness 1 become 3, 1, 2, 1.
    if (codes[i] == 0) codes[i] = antecedent.GetSlotValueAt(target, kKeyAttributes[i]).GetNumber();
  }
  for (int i = 0; i < 4; ++i) {
    node.SetSlotValueAt(target, kAntecedentAttributes[i], CTaggedValue(codes[i]));
  }
}

void CRuleMachine::CheckVerbAntecedent(CObjectRef node) {
  const CObjectPath source = MakePath(kPathPartNode, kPathSideSource);
  bool flags[6] = {};
  for (int i = 0; i < 6; ++i) {
    // Relies on the six flag slots being numbered consecutively from this one, in the order the
    // search below takes them.
    flags[i] = node.GetSlotValueAt(source, kSlotCWFirstSingular + i).GetNumber() != 0;
  }
  const CReferentMemory* const memory = referents_.Get();
  if (memory == nullptr) return;
  const CObjectRef antecedent = memory->FindLatestByPersonNumber(
      flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
  // Leaving here, as without a memory, keeps whatever CheckAntecedent wrote before.
  if (antecedent.IsEmpty()) return;
  const CObjectPath target = MakePath(kPathPartNode, kPathSideTarget);
  for (int i = 0; i < 4; ++i) {
    // Copies the antecedent's target values whole, zeros included; unlike in CheckAntecedent, the
    // node's own codes play no part.
    node.SetSlotValueAt(target, kAntecedentAttributes[i],
                        antecedent.GetSlotValueAt(target, kKeyAttributes[i]));
  }
}
