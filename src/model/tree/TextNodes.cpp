/*
 * Gives punctuation, string, auxiliary and number nodes their texts, slot values and dumps.
 * Punctuation codes and spellings are translated both ways through one table, built on first use
 * and searched from the front. Punctuation, string and number nodes carry a text of their own and
 * two slot tables, one for the source and one for the target side. An auxiliary node keeps a
 * position in the root's registry and works out its text on each call from the node found there,
 * so it must be linked into that tree first. Number nodes also answer reading tests from their
 * feature vectors, which ApplyOp narrows.
 */
#include "model/tree/TextNodes.h"

#include <new>

#include "base/core/NeverDestroyed.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/grammar/WordFormRules.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ReferentMemory.h"

namespace {

// --- The punctuation table ---

struct SPunctuationRow {
  char text[8];
  int32_t code;
};

// The plain marks, in table order; the quote variants of rows 2 to 4 are
// handled where the groups leave them out.
struct SMark {
  const char* text;
  int32_t code;
};
// Order matters here: both searches stop at the first matching row, and the loops below leave out
// the quote variants by their indexes.
constexpr SMark kMarks[] = {
    {",", 44},  {"\"", 34}, {"\"-", 34}, {"-\"", 34}, {"/", 47},  {"\\", 92}, {".", 46},
    {"%", 37},  {"...", 1}, {";", 59},   {":", 58},   {"-", 45},  {"(", 40},  {")", 41},
    {"--", 2},  {"?", 63},  {"!", 33},   {"#", 35},   {"$", 36},  {"&", 38},  {"*", 42},
    {"+", 43},  {"<", 60},  {">", 62},   {"@", 64},   {"[", 91},  {"]", 93},  {"^", 94},
    {"`", 96},  {"{", 123}, {"}", 125},  {"|", 124},  {"~", 126}, {"\xA6", -90},
};
// The loops count to 34 by hand, so a table of another length has to stop the build instead of
// being read short or past its end.
static_assert(sizeof(kMarks) / sizeof(kMarks[0]) == 34);

// The groups add 34 + 31 + 31 + 32 = 128 rows, and kPunctuationRows must have room for them
// because Add does not check. Group 1 has to come first so that a search by code finds the plain
// mark.
class CPunctuationTable {
 public:
  CPunctuationTable() {
    // Group 1: the marks as they are.
    for (const SMark& mark : kMarks) Add(mark.text, "", mark.code);
    // Group 2: each mark but the quote variants preceded by "-"; the dash
    // and double dash have spellings of their own.
    for (uint32_t i = 0; i < 34; ++i) {
      if (i >= 1 && i <= 3) continue;
      const SMark& mark = kMarks[i];
      // A "-" put before the dash would spell "--", which group 1 already gives to code 2.
      if (mark.code == 45) {
        Add("~-~", "", 45);
      } else if (mark.code == 2) {
        Add("~--~", "", 2);
      } else {
        Add("-", mark.text, mark.code);
      }
    }
    // Group 3: the same marks followed by "-".
    for (uint32_t i = 0; i < 34; ++i) {
      if (i >= 1 && i <= 3) continue;
      const SMark& mark = kMarks[i];
      if (mark.code == 45) {
        Add("--", "", 45);
      } else if (mark.code == 2) {
        Add("~--~~", "", 2);
      } else {
        Add(mark.text, "-", mark.code);
      }
    }
    // Group 4: the marks but the two quote variants preceded by "~".
    for (uint32_t i = 0; i < 34; ++i) {
      if (i == 2 || i == 3) continue;
      const SMark& mark = kMarks[i];
      // A "~" put before the dash would spell "~-", which group 3 already gives to the tilde, code
      // 126.
      if (mark.code == 45) {
        Add("~~~-", "", 45);
      } else if (mark.code == 2) {
        Add("~~~--", "", 2);
      } else {
        Add("~", mark.text, mark.code);
      }
    }
  }

  uint32_t GetCount() const { return count_; }
  const SPunctuationRow& GetRow(uint32_t i) const { return rows_[i]; }

 private:
  // Joins the two parts into one spelling, so "-" and "..." become "-...". Together they may have
  // at most 7 characters, as the row holds 8 with the closing zero; the longest spellings in use
  // have 5.
  void Add(const char* first, const char* second, int32_t code) {
    SPunctuationRow& row = rows_[count_++];
    uint32_t n = 0;
    for (const char* p = first; *p != '\0'; ++p) row.text[n++] = *p;
    for (const char* p = second; *p != '\0'; ++p) row.text[n++] = *p;
    row.text[n] = '\0';
    row.code = code;
  }

  SPunctuationRow rows_[kPunctuationRows] = {};
  uint32_t count_ = 0;
};

const CPunctuationTable& Table() {
  static const CNeverDestroyed<CPunctuationTable> table;
  return table.Get();
}

// The rule language's True, compared as an integer value.
bool IsTrueInteger(const CTaggedValue& value) {
  return value.Equals(CTaggedValue(kValueTrue));
}

// Takes a counted field off the front of `text` when its count fits what
// follows; false (the text unchanged) otherwise.
bool TakeFittingField(CRefString& text, CRefString& field) {
  // This test must come first: the loop below looks for the '#' without checking for the end of
  // the text.
  if (!text.HasCountedField()) return false;
  const char* chars = text.GetText();
  uint32_t i = 1;
  uint64_t count = 0;
  for (; chars[i] != '#'; ++i) {
    count = count * 10 + static_cast<uint32_t>(chars[i] - '0');
    // Stopping as soon as the count passes the text's length also keeps a long run of digits from
    // overflowing the 64-bit sum.
    if (count > text.GetLength()) return false;
  }
  // What follows the '#' must hold the whole field. In a text of 6 characters with the '#' at
  // index 2, a count of 3 fits and 4 is refused.
  if (count > text.GetLength() - i - 1) return false;
  field = text.TakeCountedField();
  return true;
}

CRefString Quoted(const char* before, const CRefString& text, const char* after) {
  CRefString result(before);
  result.AppendChar('"');
  result += text;
  result.AppendChar('"');
  result.AppendText(after);
  return result;
}

}  // namespace

CRefString GetPunctuationText(int32_t code) {
  const CPunctuationTable& table = Table();
  // Several spellings share a code and the first row wins: 34 gives the bare quote mark, not one
  // of its variants with a dash. An unknown code gives an empty text.
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    if (table.GetRow(i).code == code) return CRefString(table.GetRow(i).text);
  }
  return CRefString();
}

int32_t FindPunctuationCode(const CRefString& text) {
  const CPunctuationTable& table = Table();
  // The spelling "--" stands in groups 1 and 3; the earlier row answers, so the result is 2. No
  // row has code 0, which leaves 0 to mean an unknown text.
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    if (text == table.GetRow(i).text) return table.GetRow(i).code;
  }
  return 0;
}

// --- Shared text-node behaviour ---

void CTextNode::GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const {
  // Table is the class's own member here, choosing the slot table by side; it hides the
  // punctuation table's function of the same name.
  out = Table(path.side).GetSlot(attribute);
}

void CTextNode::SetSlotValue(const CObjectPath& path, int32_t attribute,
                             const CTaggedValue& value) {
  // A number that is no slot is dropped without notice.
  if (CSlotTable::IsSlotNumber(attribute)) Table(path.side).SetSlot(attribute, value);
}

// --- Punctuation ---

CPunctNode::CPunctNode(const CRefString& text) : CTextNode(text) {
  const CTaggedValue value(text);
  source_.SetSlot(kSlotWord, value);
  target_.SetSlot(kSlotWord, value);
}

CRefString CPunctNode::GetText() const {
  // A text in the target word slot takes precedence over the node's own; a value of any other type
  // there leaves text_ in force. Format does not look at the slot and shows text_.
  const CTaggedValue shown = target_.GetSlot(kSlotTargetWord);
  return shown.GetType() == CTaggedValue::kTypeText ? shown.GetText() : text_;
}

CRefString CPunctNode::Format() const { return Quoted("Punct ", text_, ""); }

// --- Strings ---

CRefString CStringNode::Format() const { return Quoted("String(", text_, ")"); }

CRefString CStringNode::ToTextForm() const {
  CRefString form = CParseNode::ToTextForm();
  form.AppendCountedField(text_);
  form.AppendCountedField(source_.Format());
  form.AppendCountedField(target_.Format());
  return form;
}

void CStringNode::FromTextForm(const CRefString& text) {
  // Reads the fields in the order ToTextForm adds them after the base's part, which the caller
  // must already have taken off, since the first field goes to text_. A field that does not fit
  // ends the reading, and the members set before it keep their new values.
  CRefString rest = text;
  CRefString field;
  if (!TakeFittingField(rest, field)) return;
  text_ = field;
  if (!TakeFittingField(rest, field)) return;
  source_.Parse(field);
  if (!TakeFittingField(rest, field)) return;
  target_.Parse(field);
}

// --- Auxiliaries ---

CAuxNode::CAuxNode(const CObjectRef& root, const CObjectRef& node, int32_t kind) : kind_(kind) {
  // The root's registry keeps the node alive from here on. When the registry cannot grow the
  // position is 0, which GetLinkedNode treats as no link.
  if (!root.IsEmpty()) position_ = root.AddTopNode(node);
}

CObjectRef CAuxNode::GetLinkedNode() const {
  const CObjectRef parent = GetParent();
  if (parent.IsEmpty()) return CObjectRef();
  const CObjectRef top = parent.GetRoot();
  // The sign is tested before the cast, which would turn a negative position into a huge one. A
  // node whose topmost ancestor is not a root has no registry to ask.
  if (top.GetNodeType() != kNodeKindRoot || position_ <= 0) return CObjectRef();
  return top.GetTopNode(static_cast<uint32_t>(position_));
}

CRefString CAuxNode::GetText() const {
  const CObjectRef linked = GetLinkedNode();
  if (linked.IsEmpty()) return CRefString();
  CObjectPath target;
  target.side = kPathSideTarget;
  if (kind_ != kAuxKindSubjectPronoun) {
    // Any kind other than the second and third auxiliary reads the first auxiliary's slot.
    const int32_t attribute = kind_ == kAuxKindAuxiliary2   ? kSlotAux2
                              : kind_ == kAuxKindAuxiliary3 ? kSlotAux3
                                                            : kSlotAux;
    const CTaggedValue value = linked.GetSlotValueAt(target, attribute);
    return value.GetType() == CTaggedValue::kTypeText ? value.GetText() : CRefString();
  }
  const CReferentKey key(linked.GetSlotValueAt(target, kSlotAntecedentPerson).GetNumber(),
                         linked.GetSlotValueAt(target, kSlotAntecedentNumber).GetNumber(),
                         linked.GetSlotValueAt(target, kSlotAntecedentGender).GetNumber(),
                         linked.GetSlotValueAt(target, kSlotAntecedentHuman).GetNumber());
  // The antecedent's features decide when they match a pronoun row. Otherwise, as with person 0,
  // the verb's own forms below supply the candidates.
  CRefString text = key.GetPronounText(kValueCaseNominative);
  if (!text.IsEmpty()) return text;
  CObjectPath verb;
  verb.part = kPathPartPrimary;
  auto holds = [&](int32_t attribute) { return IsTrueInteger(linked.GetSlotValueAt(verb, attribute)); };
  // The verb forms' persons, in the order they are offered.
  if (holds(kSlotCWFirstSingular)) text.AppendText("/I");
  // One "/you" stands for all four of these forms, so it appears once however many of them hold.
  if (holds(kSlotCWSecondSingular) || holds(kSlotCWSecondPlural) || holds(kSlotCWThirdSingular) ||
      holds(kSlotCWThirdPlural)) {
    text.AppendText("/you");
  }
  if (holds(kSlotCWThirdSingular)) text.AppendText("/he/she");
  if (holds(kSlotCWFirstPlural)) text.AppendText("/we");
  if (holds(kSlotCWThirdPlural)) text.AppendText("/they");
  // Each piece brings its own leading '/', and the first one is cut off. With only the third
  // singular form set, "/you/he/she" becomes "you/he/she".
  if (!text.IsEmpty() && text.GetAt(0) == '/') text.Delete(0, 1);
  return text;
}

CRefString CAuxNode::Format() const {
  const char* opening = kind_ == kAuxKindAuxiliary             ? "Auxiliary(\""
                        : kind_ == kAuxKindAuxiliary2          ? "Auxiliary2(\""
                        : kind_ == kAuxKindAuxiliary3          ? "Auxiliary3(\""
                        : kind_ == kAuxKindSubjectPronoun      ? "SubjectPPro(\""
                                                               : "";
  CRefString text(opening);
  text += GetText();
  text.AppendText("\")");
  return text;
}

// --- Numbers ---

namespace {

// A number answers as a quantifier.
constexpr uint8_t kCategoryNumber = kPosQuantifier;

}  // namespace

CNumberNode::CNumberNode(const CRefString& text, int32_t language)
    : CTextNode(text), language_(language) {
  bool ordinal = false;
  bool hour = false;
  SetOrdinalFeatures(agreement_, person_, main_, text_, language, ordinal, hour);
  const CTaggedValue value(text_);
  source_.SetSlot(kSlotWord, value);
  target_.SetSlot(kSlotWord, value);
  // GetText reads this slot and has no fallback to text_, unlike the punctuation node, so it must
  // be filled here.
  target_.SetSlot(kSlotTargetWord, value);
  for (CSlotTable* table : {&source_, &target_}) {
    table->SetSlot(kSlotSynthOrdinal, CTaggedValue(ordinal ? 1 : 0));
    table->SetSlot(kSlotSynthHour, CTaggedValue(hour ? 1 : 0));
  }
}

CRefString CNumberNode::GetText() const { return target_.GetSlot(kSlotTargetWord).GetText(); }

bool CNumberNode::TestOp(const CObjectPath&, const CReadingOp& op) const {
  // The path is ignored, as a number has no alternatives to choose between. Except for the vector
  // form test, a test passes only when the op names the number category.
  const bool isNumber = op.GetCategory() == kCategoryNumber;
  const CTaggedValue& operand = op.GetOperand();
  switch (op.GetKind()) {
    case ReadingOpCategory:
      return isNumber;
    case ReadingOpAttribute:
      return isNumber && operand.GetNumber() == 0;
    case ReadingOpFeatureSpec:
      return isNumber && operand.GetText() == "Cardinal";
    case ReadingOpEntryText:
      return isNumber && operand.GetText() == text_;
    case ReadingOpVectorForm:
      // Here the category selects the vector instead: 1 asks for agreement, any other value for
      // person. CompareSlotValues sends 1 or 3.
      return op.GetCategory() == 1 ? agreement_.HasAgreementForm(operand.GetNumber(), language_)
                                   : person_.HasPersonForm(operand.GetNumber(), language_);
    case ReadingOpForm:
      return isNumber && main_.HasForm(kCategoryNumber, operand.GetNumber(), language_);
    default:
      return false;
  }
}

bool CNumberNode::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return TestOp(path, op);
}

bool CNumberNode::Matches(const CObjectRef& other, int32_t first, int32_t second) const {
  // The two values change places, so here it is the second one that decides between person and
  // number.
  return CompareSlotValues(other, second, first);
}

bool CNumberNode::CompareSlotValues(const CObjectRef& other, int32_t first,
                                    int32_t second) const {
  // 65 asks for person agreement; every other first value (64 included)
  // for agreement in number.
  const bool person = first == 65;
  CObjectPath path;
  path.part = kPathPartPrimary;
  // A second value other than 64 and 65 is taken as a part of speech and picks the other node's
  // translation by it; those two leave the path at the primary part.
  if (second != 65 && second != 64) {
    path.transIndex = kPathTransByPartOfSpeech;
    path.partOfSpeech = static_cast<uint8_t>(second);
  }
  const int32_t forms[2] = {person ? 16 : 1, person ? 19 : 2};
  const CFeatureVector& vector = person ? person_ : agreement_;
  const uint8_t category = person ? 3 : 1;
  // One form held by both nodes is enough. With first 64, forms 1 and 2 of agreement_ are tried,
  // and each one present is put to the other node with category 1; with first 65 it is forms 16
  // and 19 of person_ with category 3.
  for (const int32_t form : forms) {
    if (!vector.HasAgreementForm(form, language_)) continue;
    if (other.TestOpExAt(path, CReadingOp(ReadingOpVectorForm, category, CTaggedValue(form)))) {
      return true;
    }
  }
  return false;
}

void CNumberNode::ApplyOp(const CObjectPath&, const CReadingOp& op) {
  // A vector form op counts whatever its category, a form op only for the number category; other
  // kinds leave the node as it is.
  const bool clears = op.GetKind() == ReadingOpVectorForm ||
                      (op.GetKind() == ReadingOpForm && op.GetCategory() == kCategoryNumber);
  if (!clears) return;
  const int32_t form = op.GetOperand().GetNumber();
  // The same form number is cleared in all three vectors, and only main_ also takes the op's
  // category into account.
  main_.ClearForm(op.GetCategory(), form, language_);
  agreement_.ClearAgreementForm(form, language_);
  person_.ClearPersonForm(form, language_);
}

CRefString CNumberNode::Format() const { return Quoted("Number(", text_, ")"); }

// --- Factories ---

CObjectRef MakePunctNode(const CRefString& text) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CPunctNode(text));
}

CObjectRef MakeStringNode(const CRefString& text) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CStringNode(text));
}

CObjectRef MakeAuxNode(const CObjectRef& root, const CObjectRef& node, int32_t kind) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  // The constructor registers the node with the root, so it must not run when memory is short. A
  // failed nothrow new skips it, and no registry position is used up.
  return CObjectRef(new (std::nothrow) CAuxNode(root, node, kind));
}

// The language stays in the node because its later form tests and clearings pass it along.
CObjectRef MakeNumberNode(const CRefString& text, int32_t language) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CNumberNode(text, language));
}
