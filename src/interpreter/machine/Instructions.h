// The instruction handlers beyond the machine's core: the tests, the value
// pushes, the changes to the current word, navigation and new nodes, the
// node rack and group list, and the verb-frame instructions. AddHandlers
// enters them into a handler table at compile time. Internal to the
// machine.
#pragma once

#include <array>
#include <cstdint>

#include "interpreter/machine/MachineRegisters.h"
#include "model/rules/image/OpcodeTable.h"

namespace instructions {

// The longest text an instruction builds or stores; a longer one is
// refused and the instruction changes nothing, so that a rule cannot
// double a text until memory runs out.
inline constexpr uint32_t kMaxBuiltText = 4096;
// The most nodes SetNodeRefAttr registers with a tree's root in one run.
inline constexpr uint32_t kMaxRegisteredNodes = 65536;
// Attribute slots and global variables a rule may name.
inline constexpr int32_t kLastAttribute = kSlotIsFromPhrase;
inline constexpr int32_t kLastGlobal = 31;
inline bool IsAttribute(int32_t attribute) { return attribute >= 0 && attribute <= kLastAttribute; }

// Tests (InstructionsTests.cpp).
int32_t HasAttr(CMachineRegisters& registers);
int32_t NotHasAttr(CMachineRegisters& registers);
int32_t IsAttr(CMachineRegisters& registers);
int32_t NotIsAttr(CMachineRegisters& registers);
int32_t GroupNode(CMachineRegisters& registers);
int32_t NotGroupNode(CMachineRegisters& registers);
int32_t PunctNode(CMachineRegisters& registers);
int32_t NotPunctNode(CMachineRegisters& registers);
int32_t GlobalEqual(CMachineRegisters& registers);
int32_t NotGlobalEqual(CMachineRegisters& registers);
int32_t ChildCount(CMachineRegisters& registers);
int32_t AgreesWith(CMachineRegisters& registers);
int32_t NotAgreesWith(CMachineRegisters& registers);
int32_t IsParticleOf(CMachineRegisters& registers);
int32_t NotIsParticleOf(CMachineRegisters& registers);
int32_t Existence(CMachineRegisters& registers);

// Value pushes (InstructionsTests.cpp).
int32_t PushGlobal(CMachineRegisters& registers);
int32_t PushSynthAttr(CMachineRegisters& registers);
int32_t PushStringAttr(CMachineRegisters& registers);
int32_t PushProdSynth(CMachineRegisters& registers);
int32_t SetGlobal(CMachineRegisters& registers);

// Changes to the current word (InstructionsWordChanges.cpp).
int32_t SetAttr(CMachineRegisters& registers);
int32_t ExcludeAttr(CMachineRegisters& registers);
int32_t SubtractAttr(CMachineRegisters& registers);
int32_t GuessAttr(CMachineRegisters& registers);
int32_t Disambiguate(CMachineRegisters& registers);
int32_t SetSynthAttr(CMachineRegisters& registers);
int32_t SetNodeRefAttr(CMachineRegisters& registers);
int32_t ChangeWord(CMachineRegisters& registers);
int32_t CombineParticle(CMachineRegisters& registers);

// Navigation, new nodes, rack and groups (InstructionsNodes.cpp).
int32_t DescendInto(CMachineRegisters& registers);
int32_t AscendToParent(CMachineRegisters& registers);
int32_t Delete(CMachineRegisters& registers);
int32_t AddGroup(CMachineRegisters& registers);
int32_t AddTargetWord(CMachineRegisters& registers);
int32_t AddSourceWord(CMachineRegisters& registers);
int32_t AddPunctuation(CMachineRegisters& registers);
int32_t AddStringNode(CMachineRegisters& registers);
int32_t AddAuxNode(CMachineRegisters& registers);
int32_t SetNodeRack(CMachineRegisters& registers);
int32_t MoveNode(CMachineRegisters& registers);
int32_t DefAllGroup(CMachineRegisters& registers);
int32_t MoveAllGroup(CMachineRegisters& registers);
int32_t AddReference(CMachineRegisters& registers);
int32_t SetPrimaryRef(CMachineRegisters& registers);
int32_t RemoveRef(CMachineRegisters& registers);
int32_t RemoveAllRef(CMachineRegisters& registers);

// Verb-frame instructions (InstructionsVerbFrame.cpp).
int32_t InitFrame(CMachineRegisters& registers);
int32_t FinishFrameRule(CMachineRegisters& registers);
int32_t Make(CMachineRegisters& registers);
int32_t AddObj(CMachineRegisters& registers);
int32_t MatchVerb(CMachineRegisters& registers);
int32_t ChangeVerb(CMachineRegisters& registers);
int32_t Particle(CMachineRegisters& registers);
int32_t Obj(CMachineRegisters& registers);
int32_t MatchParticleObject(CMachineRegisters& registers);
int32_t DeleteObject(CMachineRegisters& registers);
int32_t DeleteParticle(CMachineRegisters& registers);
int32_t AddParticle(CMachineRegisters& registers);
int32_t Adv(CMachineRegisters& registers);
int32_t MakeAdverb(CMachineRegisters& registers);
int32_t GotoVerb(CMachineRegisters& registers);

constexpr void AddHandlers(std::array<InstructionHandler, 256>& table) {
  table[kOpHasAttr] = HasAttr;
  table[kOpNotHasAttr] = NotHasAttr;
  table[kOpIsAttr] = IsAttr;
  table[kOpNotIsAttr] = NotIsAttr;
  table[kOpGroupNode] = GroupNode;
  table[kOpNotGroupNode] = NotGroupNode;
  table[kOpPunctNode] = PunctNode;
  table[kOpNotPunctNode] = NotPunctNode;
  table[kOpGlobalEqual] = GlobalEqual;
  table[kOpNotGlobalEqual] = NotGlobalEqual;
  table[kOpChildCount] = ChildCount;
  table[kOpAgreesWith] = AgreesWith;
  table[kOpNotAgreesWith] = NotAgreesWith;
  table[kOpIsParticleOf] = IsParticleOf;
  table[kOpNotIsParticleOf] = NotIsParticleOf;
  table[kOpExistence] = Existence;
  table[kOpPushGlobal] = PushGlobal;
  table[kOpPushSynthAttr] = PushSynthAttr;
  table[kOpPushStringAttr] = PushStringAttr;
  table[kOpPushProdSynth] = PushProdSynth;
  table[kOpSetGlobal] = SetGlobal;
  table[kOpSetAttr] = SetAttr;
  table[kOpExcludeAttr] = ExcludeAttr;
  table[kOpSubtractAttr] = SubtractAttr;
  table[kOpGuessAttr] = GuessAttr;
  table[kOpDisambiguate] = Disambiguate;
  table[kOpSetSynthAttr] = SetSynthAttr;
  table[kOpSetNodeRefAttr] = SetNodeRefAttr;
  table[kOpCDChangeWord] = ChangeWord;
  table[kOpCDCombineParticle] = CombineParticle;
  table[kOpDescendInto] = DescendInto;
  table[kOpAscendToParent] = AscendToParent;
  table[kOpDelete] = Delete;
  table[kOpAddGroup] = AddGroup;
  table[kOpAddTargetWord] = AddTargetWord;
  table[kOpAddSourceWord] = AddSourceWord;
  table[kOpAddPunctuation] = AddPunctuation;
  table[kOpAddStringNode] = AddStringNode;
  table[kOpAddAuxNode] = AddAuxNode;
  table[kOpSetNodeRack] = SetNodeRack;
  table[kOpMoveNode] = MoveNode;
  table[kOpDefAllGroup] = DefAllGroup;
  table[kOpMoveAllGroup] = MoveAllGroup;
  table[kOpAddReference] = AddReference;
  table[kOpSetPrimaryRef] = SetPrimaryRef;
  table[kOpRemoveRef] = RemoveRef;
  table[kOpRemoveAllRef] = RemoveAllRef;
  table[kOpInitFrame] = InitFrame;
  table[kOpFinishFrameRule] = FinishFrameRule;
  table[kOpMake] = Make;
  table[kOpAddObj] = AddObj;
  table[kOpMatchVerb] = MatchVerb;
  table[kOpChangeVerb] = ChangeVerb;
  table[kOpParticle] = Particle;
  table[kOpObj] = Obj;
  table[kOpMatchParticleObject] = MatchParticleObject;
  table[kOpDeleteObject] = DeleteObject;
  table[kOpDeleteParticle] = DeleteParticle;
  table[kOpAddParticle] = AddParticle;
  table[kOpAdv] = Adv;
  table[kOpMakeAdverb] = MakeAdverb;
  table[kOpGotoVerb] = GotoVerb;
}

// Operand readers shared by the instruction files; each answers false for
// code that cannot hold the operand.
[[nodiscard]] bool ReadObjectPath(CMachineRegisters& registers, const CObjectPath*& path);
// A text value within kMaxBuiltText.
inline bool IsBuildableText(const CRefString& text) { return text.GetLength() <= kMaxBuiltText; }

}  // namespace instructions
