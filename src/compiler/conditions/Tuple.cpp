/*
 * Builds, compares, negates and prints single instructions held in shared bodies. Changes go
 * through MakeUnique, so a setter never alters another handle's tuple. Object paths and values are
 * held as indexes into a constant pool, so comparing or printing tuples makes sense only with the
 * pool that issued them. The contradiction test first compares two tuples as they stand, then
 * expands both through CTupleSet and compares what they imply.
 */
#include "compiler/conditions/Tuple.h"

#include "model/rules/CompilerStatus.h"
#include "model/rules/VocabularyNames.h"
#include "compiler/conditions/TupleSet.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/grammar/PartOfSpeech.h"

// The steps of 255 mark a path that names no node yet; CTupleSet::RemoveNode recognises them and
// keeps such a tuple unchanged.
CTupleBody::CTupleBody() {
  for (int i = 0; i < 7; ++i) pathA.Append(255);
}

// A handle without a body gets a fresh default one, so the first setter on an empty tuple also
// brings in the other defaults, among them the path A of 255 steps.
bool CTuple::MakeUnique() {
  const bool unique = body_ == nullptr ? body_.MakeNew(kCompilerAllocations) : body_.MakeUnique(kCompilerAllocations);
  if (!unique) status_ = kStatusOutOfMemory;
  return unique;
}

void CTuple::SetOpcode(uint8_t opcode) {
  if (MakeUnique()) body_->opcode = opcode;
}
void CTuple::SetFlag(uint8_t flag) {
  if (MakeUnique()) body_->flag = flag;
}
void CTuple::SetOperandA(int16_t operand) {
  if (MakeUnique()) body_->operandA = operand;
}
void CTuple::SetOperandB(int16_t operand) {
  if (MakeUnique()) body_->operandB = operand;
}
void CTuple::SetOperandC(int16_t operand) {
  if (MakeUnique()) body_->operandC = operand;
}
void CTuple::SetObjectPathIndex(uint16_t index) {
  if (MakeUnique()) body_->objectPath = index;
}
void CTuple::SetValueIndex(uint16_t index) {
  if (MakeUnique()) body_->value = index;
}
void CTuple::SetPathA(const CPatternPath& path) {
  if (MakeUnique()) body_->pathA = path;
}
void CTuple::SetPathB(const CPatternPath& path) {
  if (MakeUnique()) body_->pathB = path;
}
void CTuple::SetObjectPath(CConstantPool& pool, const CObjectPath& path) {
  SetObjectPathIndex(pool.AddObjectPath(path));
}
void CTuple::SetValue(CConstantPool& pool, const CTaggedValue& value) { SetValueIndex(pool.AddValue(value)); }

CTaggedValue CTuple::GetValue(const CConstantPool& pool) const {
  const CTaggedValue* value = pool.FindValue(GetValueIndex());
  return value != nullptr ? *value : CTaggedValue();
}

bool CTuple::Equals(const CTuple& other) const {
  // Also covers two empty tuples. An empty tuple and one with a default body are not equal,
  // although most of their getters agree.
  if (body_ == other.body_) return true;
  if (body_ == nullptr || other.body_ == nullptr) return false;
  const CTupleBody& a = *body_;
  const CTupleBody& b = *other.body_;
  return a.pathA.Equals(b.pathA) && a.pathB.Equals(b.pathB) && a.objectPath == b.objectPath &&
         a.operandA == b.operandA && a.operandB == b.operandB && a.operandC == b.operandC &&
         a.value == b.value && a.opcode == b.opcode && a.flag == b.flag;
}

uint32_t CTuple::Hash() const {
  if (body_ == nullptr) return 0;
  // Not a rotation: the bits shifted out are lost.
  const auto mix = [](uint32_t h) { return (h >> 14) | (h << 2); };
  // Path steps are mixed in by exclusive or, the other fields by addition, with a shift before
  // each so that position counts. Starting from h = 0, an operand A of 1 has grown to 256 by the
  // time the opcode is added. Tuples differing only in path B or flag collide, so a match still
  // needs Equals.
  const CTupleBody& b = *body_;
  uint32_t h = 0;
  for (uint8_t i = 0; i < b.pathA.GetLength(); ++i) h = mix(h) ^ b.pathA.GetStep(i);
  h = mix(h) + b.objectPath;
  // Sign-extended before the addition, so an operand of -1 adds 0xFFFFFFFF, which takes 1 away
  // modulo 2^32.
  h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(b.operandA));
  h = mix(h) + b.value;
  h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(b.operandB));
  h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(b.operandC));
  return mix(h) + b.opcode;
}

void CTuple::Negate() {
  if (body_ == nullptr) return;
  const OpcodeInfo& info = OpcodeTable[body_->opcode];
  // An opposite of 0 means the opcode has none. The row belongs to the table, not to the body, so
  // it stays valid when SetOpcode replaces a shared body.
  if (info.opClass == kOpClassTest && info.opposite != 0) SetOpcode(info.opposite);
}

bool CTuple::DirectlyContradicts(const CTuple& other) const {
  if (body_ == nullptr || other.body_ == nullptr) return false;
  const CTupleBody& t = *body_;
  const CTupleBody& u = *other.body_;
  const uint8_t opposite = OpcodeTable[t.opcode].opposite;
  // A test against its own opposite, with the same operands. Path A and the object path are left
  // out here because Contradicts has already matched them.
  if (opposite != 0 && u.opcode == opposite && t.operandA == u.operandA && t.value == u.value &&
      t.operandB == u.operandB && t.operandC == u.operandC && t.pathB.Equals(u.pathB)) {
    return true;
  }
  switch (t.opcode) {
    // Two HasAttr tests for different categories may both hold; a clash needs an IsAttr on at
    // least one side, as in IsAttr of one category against HasAttr of another.
    case kOpHasAttr:
      return u.opcode == kOpIsAttr && t.operandA == ReadingOpCategory && u.operandA == ReadingOpCategory &&
             t.operandB != u.operandB;
    case kOpIsAttr:
      return (u.opcode == kOpHasAttr || u.opcode == kOpIsAttr) && t.operandA == ReadingOpCategory &&
             u.operandA == ReadingOpCategory && t.operandB != u.operandB;
    // Operand A has a single value per node for these tests, so a ChildCount of 2 rules out a
    // ChildCount of 3.
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpChildCount:
      return u.opcode == t.opcode && u.operandA != t.operandA;
    // Operand A selects what is compared, and one thing cannot equal two values. The values are
    // told apart by pool index, not by content.
    case kOpGlobalEqual:
    case kOpSynthEquals:
      return u.opcode == t.opcode && u.operandA == t.operandA && u.value != t.value;
    case kOpStringAttrEqual:
      return u.opcode == t.opcode && u.operandA == t.operandA && u.operandB == t.operandB && u.value != t.value;
    default:
      return false;
  }
}

bool CTuple::Contradicts(const CTuple& other) const {
  if (body_ == nullptr || other.body_ == nullptr) return false;
  // One check is enough for the expansions too, since ExpandImplied copies path A and the object
  // path into each tuple it derives.
  if (!body_->pathA.Equals(other.body_->pathA) || body_->objectPath != other.body_->objectPath) return false;
  if (DirectlyContradicts(other)) return true;
  CTupleSet mine;
  CTupleSet theirs;
  // Finds clashes the opcodes do not show. With object path 0, HasAttr implies a GroupNode of the
  // word kind and PunctNode one of the punctuation kind; those two differ in operand A, so the
  // tests contradict. An expansion that fails ends up empty and yields false.
  mine.ExpandImplied(*this);
  theirs.ExpandImplied(other);
  for (uint32_t i = 0; i < mine.Count(); ++i) {
    const CTuple s = mine.Get(i);
    for (uint32_t j = 0; j < theirs.Count(); ++j) {
      if (s.DirectlyContradicts(theirs.Get(j))) return true;
    }
  }
  return false;
}

namespace {

// The operand-A part of an attribute test's or action's text.
CRefString AttributeText(const CTupleBody& b, const CRefString& value) {
  // A code past one byte names no part of speech: row 0, like any code
  // past the table.
  const uint8_t code = b.operandB >= 0 && b.operandB <= 255 ? static_cast<uint8_t>(b.operandB) : 255;
  const CRefString category = GetPartOfSpeechAbbreviation(code);
  CRefString text;
  // For a category Noun and a value V the shapes are Noun, Noun+(V), Noun+"V", Noun:"V" and
  // Noun:MorphQuery(V). An unlisted operand A gives an empty text.
  switch (b.operandA) {
    case ReadingOpCategory:
      return category;
    case ReadingOpAttribute:
      text = category;
      text.AppendText("+(");
      text.Append(value);
      text.AppendChar(')');
      return text;
    case ReadingOpFeatureSpec:
    case ReadingOpEntryText:
      text = category;
      text.AppendText(b.operandA == ReadingOpFeatureSpec ? "+\"" : ":\"");
      text.Append(value);
      text.AppendChar('"');
      return text;
    case ReadingOpVectorForm:
      // Here operand B chooses between two forms instead of naming a part of speech, so the
      // category looked up above is not used.
      text = b.operandB == 1 ? "Nominal" : "Verbal";
      text.AppendText(":GenMorph(");
      text.Append(value);
      text.AppendChar(')');
      return text;
    case ReadingOpReserved:
      return CRefString("category test");
    case ReadingOpSlotValue:
      return CRefString("SynthAttr test");
    case ReadingOpForm:
      text = category;
      text.AppendText(":MorphQuery(");
      text.Append(value);
      text.AppendChar(')');
      return text;
    default:
      return text;
  }
}

CRefString Decimal(int32_t number) { return CRefString::FromLong(number, 0, 0, ' '); }

}  // namespace

CRefString CTuple::Format(const CConstantPool& pool) const {
  // Stands in for a missing body, so an empty tuple prints as opcode 0 with default operands.
  const CTupleBody empty;
  const CTupleBody& b = body_ != nullptr ? *body_ : empty;
  const char* name = OpcodeTable[b.opcode].name;
  const CObjectPath* objectPath = pool.FindObjectPath(b.objectPath);
  const CRefString path = objectPath != nullptr ? objectPath->Format() : CRefString();
  const CRefString value = GetValue(pool).GetText();
  CRefString text;
  switch (b.opcode) {
    case kOpHasAttr: case kOpIsAttr: case kOpSetAttr: case kOpExcludeAttr: case kOpSubtractAttr:
    case kOpNotHasAttr: case kOpNotIsAttr: case kOpGuessAttr:
      text = path;
      text.AppendChar('.');
      text.AppendText(name);
      text.AppendChar(' ');
      text.Append(AttributeText(b, value));
      // Only this opcode of the group prints operand C, as a number after the attribute text.
      if (b.opcode == kOpGuessAttr) {
        text.AppendChar(' ');
        text.Append(Decimal(b.operandC));
      }
      return text;
    case kOpGroupNode:
    case kOpAddGroup:
      text = name;
      text.AppendChar(' ');
      text.Append(GetNodeKindName(static_cast<uint16_t>(b.operandA)));
      return text;
    case kOpSynthEquals:
    case kOpNotSynthEquals:
      text = path;
      text.AppendChar('.');
      text.AppendText(name);
      text.AppendChar('(');
      text.Append(Decimal(b.operandA));
      text.AppendText(") : ");
      text.Append(value);
      return text;
    case kOpAgreesWith: case kOpIsParticleOf: case kOpNotAgreesWith: case kOpNotIsParticleOf:
      text = name;
      text.AppendChar(' ');
      text.Append(b.pathB.Format());
      return text;
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual: {
      // Operand B holds a pool index in a signed field. The cast restores indexes above 32767:
      // 40000 is stored as -25536 and comes back as 40000.
      const CTaggedValue* attribute = pool.FindValue(static_cast<uint16_t>(b.operandB));
      text = path;
      text.AppendChar('.');
      text.AppendText(name);
      text.AppendChar('(');
      text.Append(Decimal(b.operandA));
      text.AppendText(", ");
      if (attribute != nullptr) text.Append(attribute->GetText());
      text.AppendText(") == ");
      text.Append(value);
      return text;
    }
    case kOpDisambiguate: case kOpCDChangeWord: case kOpCDCombineParticle:
      text = path;
      text.AppendChar('.');
      text.AppendText(name);
      return text;
    case kOpAddAuxNode:
      text = name;
      // A count of 1 is left unwritten: operand A of 1 prints the name and then path A in
      // brackets, while 2 puts a 2 between them.
      if (b.operandA != 1) text.Append(Decimal(b.operandA));
      text.AppendChar('(');
      text.Append(b.pathA.Format());
      text.AppendChar(')');
      return text;
    case kOpCallKeyedRules:
      text = name;
      text.AppendChar('(');
      text.Append(Decimal(b.operandA));
      text.AppendChar(')');
      return text;
    default:
      // Opcodes not listed above print their name alone, so tuples that differ in operands can
      // share one text.
      return CRefString(name);
  }
}
