// The verb-frame instructions: they make and drop the frame's verb frame
// and call its API with the texts and keys their operands give. Without a
// verb frame the tests push false and the changes do nothing, but every
// instruction still takes its operands off the value stack. The changes
// that build nodes charge the most nodes they can build against the run's
// budget of new nodes before they build, as the node instructions do.
#include <memory>
#include <new>

#include "interpreter/machine/Instructions.h"
#include "interpreter/machine/RuleMachine.h"
#include "interpreter/machine/VerbFrame.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/WordFormRules.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"

namespace instructions {

namespace {

// A slot key: an object type, or 0 and a preposition text.
struct SKey {
  int32_t objectType = 0;
  CRefString text;
};

SKey KeyOf(const CTaggedValue& value) {
  SKey key;
  if (value.GetType() == CTaggedValue::kTypeText) {
    key.text = value.GetText();
  } else {
    key.objectType = value.GetNumber();
  }
  return key;
}

CVerbFrame* FrameOf(const CMachineRegisters& r) { return r.Frame().GetVerbFrame(); }

int32_t FindObject(CMachineRegisters& r, uint8_t mode) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  const SKey key = KeyOf(value);
  const bool found = frame != nullptr && frame->FindSlot(key.objectType, key.text, mode);
  if (found) r.Frame().Working().MoveTo(frame->GetCurrentSlotNode());
  return r.PushBool(found) ? kGoOn : r.BadCode();
}

// The most nodes one change builds: an object of a word and a determiner
// (a word and a group each), noun bar, noun phrase, a preposition's word,
// bar and phrase, and the object group; a particle's word, bar and object;
// a new preposition's word, bar and phrase.
constexpr uint32_t kObjectNodes = 9;
constexpr uint32_t kParticleNodes = 3;
constexpr uint32_t kMakeNodes = 3;

// The verb's lexical attribute bit that marks it reflexive.
constexpr int32_t kReflexiveForm = 7;

// The verb test reads the verb's word: the verb node itself is a group
// whose reading tests have no word to answer from.
bool MatchesVerb(const CVerbFrame& frame, const CWordAnalyserRef& source, CRefString text) {
  const CObjectRef verb = frame.GetVerbWord();
  const CObjectPath empty;
  bool ok = true;
  if (!source.IsNull() && StripReflexiveForm(source.GetLanguage(), text)) {
    const CReadingOp reflexive(ReadingOpAttribute, kPosVerb, CTaggedValue(kReflexiveForm));
    ok = verb.TestOpAt(empty, reflexive);
  }
  if (verb.GetSlotValueAt(empty, kSlotPreventLexical).GetNumber() != 0) ok = false;
  return ok && verb.TestOpAt(empty, CReadingOp(ReadingOpEntryText, kPosVerb, CTaggedValue(text)));
}

}  // namespace

int32_t InitFrame(CMachineRegisters& r) {
  r.Frame().SetVerbFrame(nullptr);
  std::unique_ptr<CVerbFrame> frame(new (std::nothrow) CVerbFrame(
      r.Frame().Working().GetCurrentNode(), r.Machine().GetSourceAnalyser(),
      r.Machine().GetTargetAnalyser()));
  if (frame != nullptr && frame->GetStatus() == 0) r.Frame().SetVerbFrame(std::move(frame));
  return kGoOn;
}

int32_t FinishFrameRule(CMachineRegisters& r) {
  r.Frame().SetVerbFrame(nullptr);
  return kGoOn;
}

int32_t Make(CMachineRegisters& r) {
  CTaggedValue target;
  CTaggedValue found;
  if (!r.ReadValue(target) || !r.Pop(found)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  const SKey from = KeyOf(found);
  if (frame == nullptr || !frame->FindSlot(from.objectType, from.text, 0)) return kGoOn;
  const SKey to = KeyOf(target);
  if (!IsBuildableText(to.text)) return kGoOn;
  if (!r.ChargeNewNodes(kMakeNodes)) return r.Runaway();
  frame->Make(to.objectType, to.text);
  r.Frame().Working().MoveTo(frame->GetCurrentSlotNode());
  return kGoOn;
}

// Pops both texts whether or not a verb frame exists, so that a rule that
// adds objects without one cannot fill the value stack.
int32_t AddObj(CMachineRegisters& r) {
  CTaggedValue key;
  CTaggedValue word;
  CTaggedValue determiner;
  if (!r.ReadValue(key) || !r.Pop(word) || !r.Pop(determiner)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  if (frame == nullptr) return kGoOn;
  const SKey slot = KeyOf(key);
  const CRefString wordText = word.GetText();
  const CRefString determinerText = determiner.GetText();
  if (!IsBuildableText(wordText) || !IsBuildableText(determinerText)) return kGoOn;
  if (!r.ChargeNewNodes(kObjectNodes)) return r.Runaway();
  frame->AddObject(slot.objectType, slot.text, determinerText, wordText);
  return kGoOn;
}

int32_t MatchVerb(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  const CVerbFrame* const frame = FrameOf(r);
  const bool matches =
      frame != nullptr && MatchesVerb(*frame, r.Machine().GetSourceAnalyser(), value.GetText());
  return r.PushBool(matches) ? kGoOn : r.BadCode();
}

int32_t ChangeVerb(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  const CVerbFrame* const frame = FrameOf(r);
  if (frame == nullptr) return kGoOn;
  CObjectPath path;
  path.part = kPathPartPrimary;
  frame->GetVerb().SetOnPath(path, value.GetText(), r.Machine().GetTargetAnalyser());
  return kGoOn;
}

int32_t Particle(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  const CVerbFrame* const frame = FrameOf(r);
  const bool particle = frame != nullptr && frame->IsParticle(value.GetText());
  return r.PushBool(particle) ? kGoOn : r.BadCode();
}

int32_t Obj(CMachineRegisters& r) { return FindObject(r, 0); }
int32_t MatchParticleObject(CMachineRegisters& r) { return FindObject(r, 1); }

int32_t DeleteObject(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  if (frame == nullptr) return kGoOn;
  const SKey key = KeyOf(value);
  if (frame->FindSlot(key.objectType, key.text, 0)) {
    frame->DeleteCurrentSlot();
  } else if (key.objectType == 0 && !key.text.IsEmpty() && frame->FindAdverb(key.text)) {
    frame->DeleteAdverb();
  }
  return kGoOn;
}

int32_t DeleteParticle(CMachineRegisters& r) {
  if (CVerbFrame* const frame = FrameOf(r)) frame->DeleteParticle();
  return kGoOn;
}

int32_t AddParticle(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  if (frame == nullptr) return kGoOn;
  if (!r.ChargeNewNodes(kParticleNodes)) return r.Runaway();
  frame->AddParticle(value.GetText());
  return kGoOn;
}

int32_t Adv(CMachineRegisters& r) {
  CTaggedValue value;
  if (!r.ReadValue(value)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  const bool found = frame != nullptr && value.GetType() == CTaggedValue::kTypeText &&
                     frame->FindAdverb(value.GetText());
  if (found) r.Frame().Working().MoveTo(frame->GetCurrentAdverb());
  return r.PushBool(found) ? kGoOn : r.BadCode();
}

int32_t MakeAdverb(CMachineRegisters& r) {
  CTaggedValue target;
  CTaggedValue found;
  if (!r.ReadValue(target) || !r.Pop(found)) return r.BadCode();
  CVerbFrame* const frame = FrameOf(r);
  if (frame == nullptr || found.GetType() != CTaggedValue::kTypeText ||
      target.GetType() != CTaggedValue::kTypeText || !IsBuildableText(target.GetText()) ||
      !frame->FindAdverb(found.GetText())) {
    return kGoOn;
  }
  frame->MakeAdverb(target.GetText());
  r.Frame().Working().MoveTo(frame->GetCurrentAdverb());
  return kGoOn;
}

// The verb's word through a bounded walk of primary nodes; a chain without
// a word leaves the cursor on no node.
int32_t GotoVerb(CMachineRegisters& r) {
  if (const CVerbFrame* const frame = FrameOf(r)) r.Frame().Working().MoveTo(frame->GetVerbWord());
  return kGoOn;
}

}  // namespace instructions
