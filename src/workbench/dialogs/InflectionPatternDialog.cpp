/*
 * Lets the user choose the inflection pattern of one word and, for German nouns and verbs, set the
 * attributes that steer its forms. The constructor asks the session for the patterns, fills the
 * list, loads the split points and the participle choice from a copy of the attributes, then sizes
 * and places the controls. Each handler first writes the control's state into attributes_ and then
 * calls ShowPattern, because the preview is generated from that set. OnOK stores the final state,
 * and RunInflectionPatternDialog hands it to the caller.
 */
#include "workbench/dialogs/InflectionPatternDialog.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

#include "model/grammar/PartOfSpeech.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/RowSizer.h"

using namespace attach;

namespace {

// Children of the dialog resource; ids repeat across types.
enum : uint16_t {
  kChildOk = 1,
  kChildCancel = 2,
  kChildHelp = 3,
  kChildNounLeft = 4,
  kChildNounRight = 5,
  kChildPatternList = 5,
  kChildPreview = 6,
  kChildNounSplit = 6,
  kChildPatternLabel = 7,
  kChildNounGroup = 7,
  kChildHeadwordLabel = 8,
  kChildPrefixGroup = 8,
  kChildPrefixSplit = 9,
  kChildPrefixLeft = 10,
  kChildPrefixRight = 11,
  kChildParticipleGroup = 12,
  kChildStandard = 13,
  kChildOmitGe = 14,
  kChildAddGe = 15,
};

constexpr uint32_t kPatternDialogHelpId = 9;
constexpr int32_t kSymbolButtonSide = 17;
// The pattern list shows at least this many rows, so that a word with few
// patterns still gets a dialog of a usable height.
constexpr int16_t kPatternListMinimumRows = 10;

// The names are the keys by which the specifications are found in a set. They stand here for the
// loops and again below for single use, so both spellings of a name must stay the same.
const char* const kPatternAttributeNames[kPatternAttributeCount] = {"GerNounPl", "ForceGE",
                                                                   "SupressGE", "Separable"};
const char kGerNounPl[] = "GerNounPl";
const char kForceGe[] = "ForceGE";
const char kSupressGe[] = "SupressGE";
const char kSeparable[] = "Separable";

// A specification whose presence alone is the information: the value array is empty.
// LoadPrefixSplit tells this case from a specification with a value by the count of its values.
CFeatureSpec ValuelessSpec(const char* name) {
  return CFeatureSpec(CRefString(name), CTaggedValueArray());
}

// "[0A] " before a pattern's text in developer mode.
CRefString DeveloperPrefix(uint8_t code) {
  // The high four bits give the first digit and the low four the second, so the result has a fixed
  // width: code 0x2B gives "[2B] ", code 5 gives "[05] ".
  static const char kHex[] = "0123456789ABCDEF";
  CRefString prefix("[");
  prefix.AppendChar(kHex[code >> 4]);
  prefix.AppendChar(kHex[code & 0x0F]);
  prefix.AppendText("] ");
  return prefix;
}

}  // namespace

// --- Pattern attributes ---------------------------------------------------------------------

const char* GetPatternAttributeName(uint32_t index) {
  // An index past the table gives an empty name, not a null pointer.
  return index < kPatternAttributeCount ? kPatternAttributeNames[index] : "";
}

// Removes duplicates too. After a removal the next element has moved to position i, so i advances
// only when nothing was removed; otherwise the second of two neighbouring matches would be
// skipped.
void RemoveFeatureSpecs(CFeatureSpecSet& set, const CRefString& name) {
  uint32_t i = 0;
  while (i < set.GetCount()) {
    if (set.GetAt(i).GetName() == name) {
      set.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

// Absence is copied as well: the target's own specifications of the name go first, so a name the
// source lacks is missing from the target afterwards.
void CopyFeatureSpec(CFeatureSpecSet& target, const CFeatureSpecSet& source,
                     const CRefString& name) {
  RemoveFeatureSpecs(target, name);
  if (!source.Contains(name)) return;
  // Copied before the append: source and target may be one set.
  const CTaggedValueArray values = source.FindValues(name);
  (void)target.Append(CFeatureSpec(name, values));
}

// Each attribute is copied before it is removed from the source; the other order would lose it.
// Pattern attributes the target held and the source lacks are dropped, while attributes outside
// the table stay where they are.
void MovePatternAttributes(CFeatureSpecSet& source, CFeatureSpecSet& target) {
  for (const char* name : kPatternAttributeNames) {
    CopyFeatureSpec(target, source, CRefString(name));
    RemoveFeatureSpecs(source, CRefString(name));
  }
}

// The source keeps its attributes here; otherwise this works as the move does, including the loss
// of pattern attributes that only the target had.
void CopyPatternAttributes(CFeatureSpecSet& target, const CFeatureSpecSet& source) {
  for (const char* name : kPatternAttributeNames) CopyFeatureSpec(target, source, CRefString(name));
}

// --- CSplitPointControl ---------------------------------------------------------------------

CSplitPointControl::CSplitPointControl(sv::Window* parent, const sv::ResId& resId)
    : sv::Window(parent, resId) {}

// The x position of the boundary before character k, without the left margin. Valid k run from 0
// to the text length, because the end of the last character has an entry too.
int32_t CSplitPointControl::GetCharPos(uint32_t k) const {
  return static_cast<int32_t>(positions_.GetAt(k));
}

// The split is kept as a number of characters from the start in both modes. With fromStart false,
// count is taken from the end: "Haus" with count 3 gives split 1. The count is not clamped here,
// so split_ can lie outside the text until the first move, and the drawing code clamps it for
// itself.
void CSplitPointControl::SetText(const CRefString& text, int16_t count, bool fromStart) {
  text_ = text;
  const int32_t length = static_cast<int32_t>(text_.GetLength());
  split_ = static_cast<int16_t>(fromStart ? count : length - count);
  prefixMode_ = fromStart;
  positions_.RemoveAll();
  uint32_t x = 0;
  (void)positions_.SetAtGrow(0, x);
  // Boundaries are running sums of the single character widths: widths 7, 3 and 8 give 0, 7, 10,
  // 18. A negative width counts as 0, so the positions never decrease, which the search in
  // SplitAtPoint relies on.
  for (int32_t k = 0; k < length; ++k) {
    x += static_cast<uint32_t>(
        std::max<int32_t>(0, GetTextSize(text_, static_cast<uint16_t>(k), 1).width));
    (void)positions_.SetAtGrow(static_cast<uint32_t>(k + 1), x);
  }
  // A quarter of the text height serves as the margin on all sides. A text 16 pixels high gives
  // unit 4 and a control 24 pixels high: 4 above, 16 for the text, 4 below.
  unit_ = static_cast<int16_t>(GetTextSize(text_).height / 4);
  ChangeOutputSizePixel(sv::Size(GetOutputSizePixel().width, 6 * unit_));
  Invalidate();
}

// Moving by the arrows does not call the change handler; whoever calls this or MoveRight must
// store the new split, as OnArrow does.
void CSplitPointControl::MoveLeft() {
  if (split_ > 0) MoveSplit(split_ - 1);
}

void CSplitPointControl::MoveRight() {
  if (split_ < static_cast<int32_t>(GetLength())) MoveSplit(split_ + 1);
}

// The strip covering characters a to b, shifted right by the margin at which Paint draws the text.
// Strips that share a boundary do not overlap, so MoveSplit can toggle just the part between two
// splits. With unit 4 and boundaries 0 and 18, prefix mode gives x from 5 to 22 and ending mode 4
// to 21.
sv::Rectangle CSplitPointControl::StripRect(int32_t a, int32_t b) const {
  const int32_t u = unit_;
  const int32_t xa = GetCharPos(static_cast<uint32_t>(a));
  const int32_t xb = GetCharPos(static_cast<uint32_t>(b));
  // The prefix strip starts one pixel right of its boundary and the ending
  // strip stops one pixel left of its own, so the two modes never share the
  // boundary's column.
  if (prefixMode_) return sv::Rectangle(xa + u + 1, u, xb + u, 5 * u);
  return sv::Rectangle(xa + u, u, xb + u - 1, 5 * u);
}

// Prefix mode marks what lies before the split, ending mode what lies after it. The clamp keeps
// the indexes inside positions_ when SetText was given a count longer than the text.
sv::Rectangle CSplitPointControl::GetHighlightRect() const {
  const int32_t length = static_cast<int32_t>(GetLength());
  const int32_t split = std::clamp<int32_t>(split_, 0, length);
  return prefixMode_ ? StripRect(0, split) : StripRect(split, length);
}

void CSplitPointControl::ToggleRect(const sv::Rectangle& rect) {
  if (!rect.IsEmpty()) HighlightRect(rect);
}

// Toggles only the strip between the old and the new split: going from 2 to 4 changes characters 2
// and 3 and leaves the rest of the highlight as it is. This works in both directions and both
// modes, because toggling a strip again undoes it. The change handler is not called from here.
void CSplitPointControl::MoveSplit(int32_t split) {
  const int32_t length = static_cast<int32_t>(GetLength());
  const int32_t target = std::clamp<int32_t>(split, 0, length);
  if (target == split_) return;
  // An empty ending-mode text can start below 0: nothing is highlighted
  // then, so only the clamped part is toggled.
  const int32_t old = std::clamp<int32_t>(split_, 0, length);
  split_ = static_cast<int16_t>(target);
  if (old != target) ToggleRect(StripRect(std::min(old, target), std::max(old, target)));
}

// Finds the boundary nearest to the point. The margin is taken off first, as the positions do not
// contain it. Points left of the text give 0, points at or past its end give the length.
int32_t CSplitPointControl::SplitAtPoint(const sv::Point& point) const {
  const int32_t x = point.x - unit_;
  const int32_t length = static_cast<int32_t>(GetLength());
  if (x < GetCharPos(0)) return 0;
  if (x >= GetCharPos(static_cast<uint32_t>(length))) return length;
  for (int32_t k = 0; k < length; ++k) {
    const int32_t left = GetCharPos(static_cast<uint32_t>(k));
    const int32_t right = GetCharPos(static_cast<uint32_t>(k + 1));
    // The middle of the character decides: for one from 7 to 10 the middle is 8, so x 8 gives the
    // boundary before it and x 9 the one after it. A character of width 0 contains no x and is
    // passed over.
    if (left <= x && x < right) return (left + right) / 2 < x ? k + 1 : k;
  }
  return length;
}

// The text must start at (unit_, unit_), since StripRect and SplitAtPoint count on that margin.
// The highlight is toggled after the text is drawn, over the whole marked part.
void CSplitPointControl::Paint(const sv::Rectangle&) {
  DrawText(sv::Point(unit_, unit_), text_);
  ToggleRect(GetHighlightRect());
}

// The split jumps to the click at once, but the change handler waits for the first move or the
// release. Capturing the mouse keeps the moves and the release coming when the pointer leaves the
// control.
void CSplitPointControl::MouseButtonDown(const sv::MouseEvent& event) {
  if (!HasFocus()) GrabFocus();
  if (!event.IsLeft()) return;
  CaptureMouse();
  tracking_ = true;
  MoveSplit(SplitAtPoint(event.GetPosPixel()));
}

// While dragging, the handler is called for each move, so the owner can follow the split live.
void CSplitPointControl::MouseMove(const sv::MouseEvent& event) {
  if (!tracking_) return;
  MoveSplit(SplitAtPoint(event.GetPosPixel()));
  changeHdl_.Call(this);
}

// Without a left press before it, a release is ignored. The position is taken once more and
// tracking is ended before the handler runs, so the handler sees the final split and a finished
// drag.
void CSplitPointControl::MouseButtonUp(const sv::MouseEvent& event) {
  if (!tracking_) return;
  MoveSplit(SplitAtPoint(event.GetPosPixel()));
  ReleaseMouse();
  tracking_ = false;
  changeHdl_.Call(this);
}

// --- CInflectionPatternDialog ---------------------------------------------------------------

CInflectionPatternDialog::CInflectionPatternDialog(sv::Window* parent, uint16_t resourceId,
                                                   const CPairSession& session,
                                                   const CRefString& word, uint8_t partOfSpeech,
                                                   int32_t genderRequest, uint8_t patternCode,
                                                   const CFeatureSpecSet& attributes)
    : CBaseDialog(parent, resourceId),
      session_(session),
      word_(word),
      partOfSpeech_(partOfSpeech),
      genderRequest_(genderRequest),
      patternCode_(patternCode),
      attributes_(attributes),
      currentPattern_{CRefString(), patternCode},
      patternLabel_(this, kChildPatternLabel),
      patternList_(this, kChildPatternList),
      headwordLabel_(this, kChildHeadwordLabel),
      preview_(this, kChildPreview),
      nounGroup_(this, kChildNounGroup),
      nounSplit_(this, kChildNounSplit),
      nounLeft_(this, kChildNounLeft),
      nounRight_(this, kChildNounRight),
      prefixGroup_(this, kChildPrefixGroup),
      prefixSplit_(this, kChildPrefixSplit),
      prefixLeft_(this, kChildPrefixLeft),
      prefixRight_(this, kChildPrefixRight),
      participleGroup_(this, kChildParticipleGroup),
      standard_(this, kChildStandard),
      omitGe_(this, kChildOmitGe),
      addGe_(this, kChildAddGe),
      ok_(this, kChildOk),
      cancel_(this, kChildCancel),
      help_(this, kChildHelp),
      layout_(*this, 25) {
  nounLeft_.ChangeSymbol(sv::SYMBOL_ARROW_LEFT);
  nounRight_.ChangeSymbol(sv::SYMBOL_ARROW_RIGHT);
  prefixLeft_.ChangeSymbol(sv::SYMBOL_ARROW_LEFT);
  prefixRight_.ChangeSymbol(sv::SYMBOL_ARROW_RIGHT);
  InstallLinks();

  germanNoun_ = session_.IsCapitalisedPartOfSpeech(partOfSpeech_);
  // The noun test answers for a German source only: asked with the noun
  // class, it tells whether the session's source is German.
  germanVerb_ = session_.IsCapitalisedPartOfSpeech(kPosNoun) && partOfSpeech_ == kPosVerb;

  // The word is appended to the label's resource text. The label is then resized to the new text,
  // before LayOut places other controls against it.
  const CRefString label = headwordLabel_.GetText() + " " + word_;
  headwordLabel_.SetText(label);
  headwordLabel_.ChangeSizePixel(headwordLabel_.GetCtrlTextSize(label));

  // The order matters: the list must hold its entries before SizeControls measures them, and the
  // sizes must be set before LayOut computes places from them. The selection is set last, after
  // SizeControls has added and removed its temporary entry.
  FillPatterns();
  if (germanNoun_) LoadNounSplit();
  if (germanVerb_) {
    LoadPrefixSplit();
    LoadParticiple();
  }
  SizeControls();
  LayOut();
  if (patternCount_ > 0) {
    patternList_.SelectEntryPos(selectedIndex_);
  } else {
    patternList_.SetNoSelection();
  }
}

CInflectionPatternDialog::~CInflectionPatternDialog() = default;

void CInflectionPatternDialog::InstallLinks() {
  ok_.ChangeClickHdl(sv::Link::Of<&CInflectionPatternDialog::OnOK>(this));
  cancel_.ChangeClickHdl(sv::Link::Of<&CInflectionPatternDialog::OnCancel>(this));
  help_.ChangeClickHdl(sv::Link::Of<&CInflectionPatternDialog::OnHelp>(this));
  patternList_.ChangeSelectHdl(sv::Link::Of<&CInflectionPatternDialog::OnPatternSelect>(this));
  patternList_.ChangeDoubleClickHdl(
      sv::Link::Of<&CInflectionPatternDialog::OnPatternDoubleClick>(this));
  // The four arrows share one handler, which tells them apart by address; the three radio buttons
  // share another, which reads their checked states.
  for (sv::SymbolButton* button : {&nounLeft_, &nounRight_, &prefixLeft_, &prefixRight_}) {
    button->ChangeClickHdl(sv::Link::Of<&CInflectionPatternDialog::OnArrow>(this));
  }
  for (sv::RadioButton* radio : {&standard_, &omitGe_, &addGe_}) {
    radio->ChangeClickHdl(sv::Link::Of<&CInflectionPatternDialog::OnParticiple>(this));
  }
  nounSplit_.ChangeChangeHdl(sv::Link::Of<&CInflectionPatternDialog::OnSplitChanged>(this));
  prefixSplit_.ChangeChangeHdl(sv::Link::Of<&CInflectionPatternDialog::OnSplitChanged>(this));
}

// When the array cannot grow, what was stored is thrown away and the count set to 0. The dialog
// then behaves as for a word without patterns: ShowPattern does nothing and OK answers
// kNoPatternCode.
bool CInflectionPatternDialog::StorePattern(const CStringBytePair& pattern, bool first) {
  const bool stored = first ? patterns_.InsertAt(0, pattern) : patterns_.Append(pattern);
  if (stored) return true;
  patterns_.RemoveAll();
  patternCount_ = 0;
  return false;
}

// Fills patterns_ first and the list box from it afterwards, since inserting at the front shifts
// the indexes. List positions are used as indexes into patterns_, so the two must keep the same
// order.
void CInflectionPatternDialog::FillPatterns() {
  const CWideString word = word_.ToWide();
  patternCount_ = session_.GetInflectionPatternCount(word, partOfSpeech_, genderRequest_);
  if (patternCount_ <= 0) {
    patternCount_ = 0;
    preview_.SetText(GetResString(kStrNoInflections));
    return;
  }
  const uint8_t proposed = session_.MatchesEndingRule(word, partOfSpeech_, genderRequest_);
  const int32_t count = patternCount_;
  for (int32_t i = 0; i < count; ++i) {
    const CStringBytePair pattern =
        session_.GetInflectionPattern(partOfSpeech_, word, genderRequest_, i);
    // The proposed ones go to the front, so the later of them come first.
    if (!StorePattern(pattern, pattern.code == proposed)) return;
  }
  patternCount_ = static_cast<int32_t>(patterns_.GetCount());
  const bool developer = IsDeveloperMode();
  for (uint32_t i = 0; i < patterns_.GetCount(); ++i) {
    const CStringBytePair& pattern = patterns_.GetAt(i);
    // The caller's pattern is looked up after the reordering. If several patterns have its code,
    // the last one is selected; if none has it, selectedIndex_ keeps its initial value.
    if (pattern.code == patternCode_) selectedIndex_ = static_cast<uint16_t>(i);
    patternList_.InsertEntry(developer ? DeveloperPrefix(pattern.code) + pattern.text
                                       : pattern.text);
  }
  ShowPattern(selectedIndex_);
}

// Rebuilds the preview from the pattern at index and the present attributes_, so attribute changes
// must be stored before the call. currentPattern_ is set before NameForms runs, because NameForms
// reads the code from it. It does not change selectedIndex_.
void CInflectionPatternDialog::ShowPattern(uint16_t index) {
  if (patternCount_ <= 0) return;
  currentPattern_ = patterns_.GetAt(index);
  const CWideString word = word_.ToWide();
  const int32_t count =
      session_.GetInflectedFormCount(word, partOfSpeech_, currentPattern_.code, &attributes_);
  CRefStringArray forms;
  for (int32_t i = 0; i < count; ++i) {
    if (!forms.Add(CRefString::FromWide(session_.GetInflectedForm(
            word, partOfSpeech_, currentPattern_.code, &attributes_, i)))) {
      break;
    }
  }
  const CInflectionPreviewRowArray rows = NameForms(forms);
  // Named rows are preferred. The plain list of forms is shown when there are forms but no rows,
  // which is how NameForms reports that it could not name them; with no forms at all the preview
  // is empty.
  preview_.SetText(rows.GetCount() != 0 || forms.GetCount() == 0 ? FormatPreview(rows)
                                                                 : JoinForms(forms));
}

namespace {

// Whether a form of the tables is the list's form: the tables put a
// separable prefix after the form and a blank ("kauft ein"), the list
// before it ("einkauft").
bool IsSameForm(const CRefString& fromTables, const CRefString& listed) {
  if (fromTables == listed) return true;
  const char* text = fromTables.GetText();
  const uint32_t length = fromTables.GetLength();
  uint32_t blank = 0;
  while (blank < length && text[blank] != ' ') ++blank;
  // Turned away are texts without a blank, with a leading blank, or with nothing after the first
  // blank: there are no two parts to swap.
  if (blank == 0 || blank + 1 >= length) return false;
  const CRefString prefix = fromTables.Mid(blank + 1, length);
  // A second blank means more than a form and one prefix, so such a text matches only if it is
  // equal as a whole.
  for (uint32_t i = 0; i < prefix.GetLength(); ++i) {
    if (prefix.GetText()[i] == ' ') return false;
  }
  return prefix + fromTables.Left(blank) == listed;
}

}  // namespace

// The engine lists a pattern's forms cell by cell of its inflection tables,
// group after group, leaving out the cells the pattern has no form for;
// the language definition names group g as its form g and a group's cell c
// as that form's inflection c, as the inflection window shows them. The
// cells are walked in the list's order, each asked for its form for a
// reading of the word with the pattern and the set: the list's next form
// is the first cell that gives it. A cell the list does not hold (past the
// count of its group) gives another form and is passed by.
CInflectionPreviewRowArray CInflectionPatternDialog::NameForms(const CRefStringArray& forms) const {
  CInflectionPreviewRowArray rows;
  // A temporary reading with the word, the chosen pattern and the edited attributes, so that the
  // tables are asked under the same conditions as the list in ShowPattern.
  CWordInfoHandle reading;
  reading.EntryTextRef() = word_;
  reading.CategoryRef() = partOfSpeech_;
  reading.MarkRef() = currentPattern_.code;
  reading.FeatureSpecsRef() = attributes_;
  // Index of the list's next form still without a cell; it only moves forward. If the list is a, b
  // and the cells give a, nothing, c, b, the first cell takes a, the next two are passed by, and
  // the fourth takes b.
  uint32_t next = 0;
  for (int32_t group = 0; group < kTableGroupCount && next < forms.GetCount(); ++group) {
    for (int32_t cell = 0; cell < kTableCellCount && next < forms.GetCount(); ++cell) {
      const CRefString fromTables =
          CRefString::FromWide(session_.GenerateFormFromTables(reading, group, cell));
      if (fromTables.IsEmpty() || !IsSameForm(fromTables, forms.GetAt(next))) continue;
      // The form counts as used before the name and the gender are tested. A cell left out of the
      // rows must still consume its form, or the following cells would be compared with the wrong
      // one and the final count check would fail.
      const CRefString& form = forms.GetAt(next++);
      // A cell the language definition does not name is a variant the
      // inflection window does not show either.
      const CRefString name = session_.GetInflectionName(partOfSpeech_, group, cell);
      if (name.IsEmpty() || !IsOwnGender(group, cell)) continue;
      if (!rows.Add(SInflectionPreviewRow{group, cell, session_.GetFormName(partOfSpeech_, group),
                                          name, form})) {
        // No partial rows: an empty result makes ShowPattern fall back to the plain list, which
        // still shows the forms.
        return CInflectionPreviewRowArray();
      }
    }
  }
  // A form no cell gave: the tables and the list disagree (the set holds
  // attributes that change the forms), and no name is sure.
  if (next != forms.GetCount()) return CInflectionPreviewRowArray();
  return rows;
}

// A noun of one gender has no forms of another: a cell the language
// definition gives another gender is left out, as the inflection window
// leaves its row out. The gender is the one the dialog was asked for.
bool CInflectionPatternDialog::IsOwnGender(int32_t form, int32_t inflection) const {
  if (partOfSpeech_ != kPosNoun) return true;
  int32_t own = 0;
  switch (genderRequest_) {
    case 1: own = kValueGenMasculine; break;
    case 2: own = kValueGenFeminine; break;
    case 3: own = kValueGenNeuter; break;
    default: return true;  // both genders, or none asked for
  }
  // The gender of a cell is found by having the session fill a scratch word with the default
  // attributes of that form and inflection and reading the gender slot back.
  CTransWord word;
  word.SetSinglePair(word_, partOfSpeech_, 0, word_, 0, 0);
  session_.FillDefaultAttributes(&word, partOfSpeech_, form, inflection);
  const int32_t gender = word.GetSlotValue(CObjectPath(), kSlotGender).GetNumber();
  // A number outside the range from kValueGenFeminine to kValueGenNeuter is taken as no particular
  // gender, and the cell is kept. Within the range it must equal the requested gender.
  return gender < kValueGenFeminine || gender > kValueGenNeuter || gender == own;
}

// One line per form of the language definition: its name, then each
// inflection's name before the inflected form ("Neuter plural: Nom
// Häuser; Acc Häuser; ..."). Names may hold commas ("él, ella, usted"),
// so the inflections part at semicolons.
CRefString FormatPreview(const CInflectionPreviewRowArray& rows) {
  CRefString text;
  for (uint32_t i = 0; i < rows.GetCount(); ++i) {
    const SInflectionPreviewRow& row = rows.GetAt(i);
    // Only the row before is compared, so rows of one form must be neighbours to share a line.
    // NameForms delivers them so, as it walks group by group.
    const bool newForm = i == 0 || rows.GetAt(i - 1).formIndex != row.formIndex;
    if (newForm) {
      if (i > 0) text.AppendText("\n");
      // A form without a name still gets its own line, just without the heading and colon.
      if (!row.formName.IsEmpty()) text = text + row.formName + ": ";
    } else {
      text.AppendText("; ");
    }
    text = text + row.inflectionName + " " + row.form;
  }
  return text;
}

// The fallback text for forms without names, in the engine's order: "a, b, c". An empty array
// gives an empty text.
CRefString JoinForms(const CRefStringArray& forms) {
  CRefString text;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    if (i > 0) text.AppendText(", ");
    text.Append(forms.GetAt(i));
  }
  return text;
}

void CInflectionPatternDialog::SizeControls() {
  CRowSizer sizer;
  // The label's text is measured with the entries, so the list is never
  // narrower than its label.
  const uint16_t measured = patternList_.InsertEntry(patternLabel_.GetText());
  sizer.Start(kSizeKindListBox, kSizeKindListBox);
  sizer.SetMinimumRows(kPatternListMinimumRows);
  sizer.SetMinimumSize(sv::Size(10, 10));
  sizer.Add(patternList_, kSizeKindListBox, kSizeKindListBox);
  sizer.Equalize();
  patternList_.RemoveEntry(measured);

  // The three push buttons are measured in one run and so sized together; each radio button below
  // gets a run of its own.
  sizer.Start(kSizeKindButton, kSizeKindButton);
  sizer.Add(ok_, kSizeKindButton, kSizeKindButton);
  sizer.Add(cancel_, kSizeKindButton, kSizeKindButton);
  sizer.Add(help_, kSizeKindButton, kSizeKindButton);
  sizer.Equalize();

  for (sv::RadioButton* radio : {&standard_, &omitGe_, &addGe_}) {
    sizer.Start(kSizeKindRadioButton, kSizeKindField);
    sizer.Add(*radio, kSizeKindRadioButton, kSizeKindField);
    sizer.Equalize();
  }
  for (sv::SymbolButton* button : {&nounLeft_, &nounRight_, &prefixLeft_, &prefixRight_}) {
    button->ChangeSizePixel(sv::Size(kSymbolButtonSide, kSymbolButtonSide));
  }
  sizer.Start(kSizeKindText, kSizeKindText);
  sizer.Add(patternLabel_, kSizeKindText, kSizeKindText);
  sizer.Equalize();
}

void CInflectionPatternDialog::HideNounGroup() {
  nounGroup_.Hide();
  nounSplit_.Hide();
  nounLeft_.Hide();
  nounRight_.Hide();
}

void CInflectionPatternDialog::HideVerbGroups() {
  // The element type is spelled out because the controls have different classes and share only the
  // window base.
  for (sv::Window* window : std::initializer_list<sv::Window*>{
           &prefixGroup_, &prefixSplit_, &prefixLeft_, &prefixRight_, &participleGroup_,
           &standard_, &omitGe_, &addGe_}) {
    window->Hide();
  }
}

// The four attachments of each control are its left, right, top and bottom edges. The label and
// the list stand on the left, the headword and the preview beside them, the buttons on the right.
// The noun or verb groups go below the list and reach to the right edge of OK. The controls of a
// group that does not apply are hidden, since the constructor creates them for every word.
void CInflectionPatternDialog::LayOut() {
  bool added = true;
  added &= layout_.Add(patternLabel_, 0, Parent(), Free(), Parent(), Free());
  added &= layout_.Add(patternList_, 0, Parent(), Free(), Beside(patternLabel_), Free());
  added &= layout_.Add(headwordLabel_, 0, Beside(patternList_), Free(), Parent(), Free());
  added &= layout_.Add(preview_, 0, Beside(patternList_), Free(), Beside(headwordLabel_),
                       Aligned(patternList_));
  added &= layout_.Add(ok_, 0, Beside(preview_), Free(), Aligned(patternList_), Free());
  added &= layout_.Add(cancel_, 0, Beside(preview_), Free(), Beside(ok_), Free());
  added &= layout_.Add(help_, 0, Beside(preview_), Free(), Beside(cancel_), Free());
  if (germanNoun_) {
    // The group's lower edge hangs on an arrow that is added only afterwards, so Link must wait
    // until the last control has been added.
    added &= layout_.Add(nounGroup_, 0, Parent(), Aligned(ok_), Beside(patternList_),
                         Outside(nounLeft_));
    added &= layout_.Add(nounSplit_, 0, Inside(nounGroup_), Inside(nounGroup_),
                         Inside(nounGroup_), Free());
    added &= layout_.Add(nounLeft_, 0, Aligned(nounSplit_), Free(), Beside(nounSplit_), Free());
    added &= layout_.Add(nounRight_, 0, Overlap(nounLeft_), Free(), Beside(nounSplit_), Free());
  } else {
    HideNounGroup();
  }
  if (germanVerb_) {
    added &= layout_.Add(prefixGroup_, 0, Parent(), Aligned(ok_), Beside(patternList_),
                         Outside(prefixLeft_));
    added &= layout_.Add(prefixSplit_, 0, Inside(prefixGroup_), Inside(prefixGroup_),
                         Inside(prefixGroup_), Free());
    added &= layout_.Add(prefixLeft_, 0, Aligned(prefixSplit_), Free(), Beside(prefixSplit_),
                         Free());
    added &= layout_.Add(prefixRight_, 0, Overlap(prefixLeft_), Free(), Beside(prefixSplit_),
                         Free());
    added &= layout_.Add(participleGroup_, 0, Parent(), Aligned(ok_), Beside(prefixGroup_),
                         Outside(standard_));
    added &= layout_.Add(standard_, 0, Inside(participleGroup_), Free(),
                         Inside(participleGroup_), Free());
    added &= layout_.Add(omitGe_, 0, Beside(standard_), Free(), Aligned(standard_), Free());
    added &= layout_.Add(addGe_, 0, Beside(omitGe_), Free(), Aligned(standard_), Free());
  } else {
    HideVerbGroups();
  }
  if (!added) return;  // the controls keep their resource places
  layout_.Link();
  layout_.Solve();
  // Without a solution there is no extent to use, and the dialog keeps its size.
  if (!layout_.IsSolved()) return;
  SetOutputSizePixel(layout_.GetExtent());
}

// --- Split points and the participle ---------------------------------------------------------

void CInflectionPatternDialog::LoadNounSplit() {
  const int32_t count = attributes_.GetFirstValue(CRefString(kGerNounPl)).GetNumber();
  nounSplit_.SetText(word_, static_cast<int16_t>(std::max<int32_t>(0, count)), false);
}

// The reverse of LoadNounSplit: "Haus" with split 1 stores 3. The old specification is removed
// first, so leaving early means the set has no GerNounPl.
void CInflectionPatternDialog::StoreNounSplit() {
  RemoveFeatureSpecs(attributes_, CRefString(kGerNounPl));
  const int32_t count = static_cast<int32_t>(nounSplit_.GetLength()) - nounSplit_.GetSplit();
  // The whole word changing and no GerNounPl inflect alike: a split before
  // the first character stores nothing, as one after the last does.
  if (count <= 0 || nounSplit_.GetSplit() <= 0) return;
  CTaggedValueArray values;
  (void)values.Append(CTaggedValue(count));
  (void)attributes_.Append(CFeatureSpec(CRefString(kGerNounPl), values));
}

// Three cases: without Separable the split is 0; with Separable but no value the prefix is the one
// the session finds for the word; with a value the length of that text counts. For "einkaufen" a
// value "ein" gives split 3.
void CInflectionPatternDialog::LoadPrefixSplit() {
  int32_t count = 0;
  const CRefString name(kSeparable);
  if (attributes_.Contains(name)) {
    if (attributes_.FindValues(name).GetCount() == 0) {
      count = static_cast<int32_t>(session_.IsSeparablePrefix(word_).GetLength());
    } else {
      count = static_cast<int32_t>(attributes_.GetFirstValue(name).GetText().GetLength());
    }
  }
  prefixSplit_.SetText(word_, static_cast<int16_t>(count), true);
}

// Writes the forms LoadPrefixSplit reads. A split of 0 leaves no Separable. A prefix equal to the
// one the session finds is stored without a value, another one as text: if the session finds "ein"
// in "einkaufen", split 3 stores no value and split 2 stores "ei".
void CInflectionPatternDialog::StorePrefixSplit() {
  const CRefString name(kSeparable);
  RemoveFeatureSpecs(attributes_, name);
  const int16_t split = prefixSplit_.GetSplit();
  if (split <= 0) return;
  const CRefString prefix = word_.Left(static_cast<uint32_t>(split));
  if (prefix == session_.IsSeparablePrefix(word_)) {
    (void)attributes_.Append(ValuelessSpec(kSeparable));
    return;
  }
  CTaggedValueArray values;
  (void)values.Append(CTaggedValue(prefix));
  (void)attributes_.Append(CFeatureSpec(name, values));
}

// ForceGE wins if the set holds both attributes; with neither, the standard button is checked.
void CInflectionPatternDialog::LoadParticiple() {
  if (attributes_.Contains(CRefString(kForceGe))) {
    addGe_.Check(true);
  } else if (attributes_.Contains(CRefString(kSupressGe))) {
    omitGe_.Check(true);
  } else {
    standard_.Check(true);
  }
}

// Both attributes are removed before one is added, so the set never holds the two together
// afterwards. The standard choice is stored as the absence of both.
void CInflectionPatternDialog::StoreParticiple() {
  RemoveFeatureSpecs(attributes_, CRefString(kForceGe));
  RemoveFeatureSpecs(attributes_, CRefString(kSupressGe));
  if (addGe_.IsChecked()) {
    (void)attributes_.Append(ValuelessSpec(kForceGe));
  } else if (omitGe_.IsChecked()) {
    (void)attributes_.Append(ValuelessSpec(kSupressGe));
  }
}

// --- Handlers --------------------------------------------------------------------------------

long CInflectionPatternDialog::OnOK(sv::Button*) {
  patternCode_ = patternCount_ > 0 ? patterns_.GetAt(selectedIndex_).code : kNoPatternCode;
  if (germanNoun_) StoreNounSplit();
  if (germanVerb_) {
    StorePrefixSplit();
    StoreParticiple();
  }
  EndDialog(1);
  return 0;
}

// The answer 0 is what RunInflectionPatternDialog tests for. Edits already written to attributes_
// are lost with the dialog, as that set is a copy.
long CInflectionPatternDialog::OnCancel(sv::Button*) {
  EndDialog(0);
  return 0;
}

long CInflectionPatternDialog::OnHelp(sv::Button*) {
  if (CBaseApplication* application = GetBaseApp()) {
    application->SetDictionaryHelp();
    application->StartHelp(kPatternDialogHelpId);
  }
  return 0;
}

// The not-found value must be caught before ShowPattern, which uses the position as an index.
// Selecting the present pattern again is ignored and saves generating its forms anew.
long CInflectionPatternDialog::OnPatternSelect(sv::ListBox*) {
  const uint16_t position = patternList_.GetSelectEntryPos();
  if (position == sv::LISTBOX_ENTRY_NOTFOUND || position == selectedIndex_) return 0;
  ShowPattern(position);
  selectedIndex_ = position;
  return 0;
}

// The selection is taken over first, so OK returns the pattern that was double-clicked. OnOK does
// not use its button argument, so null will do.
long CInflectionPatternDialog::OnPatternDoubleClick(sv::ListBox* list) {
  OnPatternSelect(list);
  return OnOK(nullptr);
}

// The split controls report only mouse changes to their handler, so the storing and the new
// preview must be done here after the move.
long CInflectionPatternDialog::OnArrow(sv::Button* button) {
  if (button == &nounLeft_) {
    nounSplit_.MoveLeft();
  } else if (button == &nounRight_) {
    nounSplit_.MoveRight();
  } else if (button == &prefixLeft_) {
    prefixSplit_.MoveLeft();
  } else if (button == &prefixRight_) {
    prefixSplit_.MoveRight();
  }
  if (germanNoun_) StoreNounSplit();
  if (germanVerb_) StorePrefixSplit();
  ShowPattern(selectedIndex_);
  return 0;
}

// Reached during and at the end of a mouse drag. The split is stored first, so the preview already
// shows the forms for the new position.
long CInflectionPatternDialog::OnSplitChanged(CSplitPointControl* control) {
  if (control == &nounSplit_) {
    StoreNounSplit();
  } else if (control == &prefixSplit_) {
    StorePrefixSplit();
  }
  ShowPattern(selectedIndex_);
  return 0;
}

// Runs for each of the three radio buttons; the button itself is ignored, as StoreParticiple reads
// the checked states.
long CInflectionPatternDialog::OnParticiple(sv::Button*) {
  StoreParticiple();
  ShowPattern(selectedIndex_);
  return 0;
}

bool RunInflectionPatternDialog(sv::Window* parent, const CPairSession& session,
                                const CRefString& word, uint8_t partOfSpeech,
                                int32_t genderRequest, uint8_t& patternCode,
                                CFeatureSpecSet& attributes) {
  CInflectionPatternDialog dialog(parent, kInflectionPatternDialogResource, session, word,
                                  partOfSpeech, genderRequest, patternCode, attributes);
  CenterWindow(dialog);
  // Both reference arguments are written only after OK, so on false the caller's values are
  // unchanged. On true patternCode can be kNoPatternCode, when the word had no patterns.
  if (dialog.Execute() == 0) return false;
  patternCode = dialog.GetPatternCode();
  attributes = dialog.GetAttributes();
  return true;
}
