/*
 * Lets the user edit two attribute sets, one common and one varying, through check boxes and
 * through text at the same time. The constructor builds a box per attribute and records what boxes
 * and texts showed at first. On OK, both are read again and only their differences from those
 * records are merged into the sets. Names appear in the UI language but are compared and stored as
 * internal names, so text passes through ToDisplayName on the way out and ToInternalName on the
 * way in.
 */
#include "workbench/dialogs/AttributeDialog.h"

#include <algorithm>
#include <new>

#include "base/core/Status.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/controls/RowSizer.h"
#include "workbench/ui/Application.h"

using namespace attach;

namespace attribute_dialog {

// Children of the dialog resource; ids repeat across types.
enum : uint16_t {
  kChildGridLabel = 1,
  kChildGrid = 1,
  kChildScrollBar = 1,
  kChildCommonLabel = 2,
  kChildCommonText = 1,
  kChildVaryingLabel = 3,
  kChildVaryingText = 2,
  kChildOk = 1,
  kChildCancel = 1,
  kChildHelp = 1,
};

constexpr uint32_t kAttributeDialogHelpId = 24;
constexpr int32_t kPrimaryLanguageMask = 0x3FF;
// The caret position past any text the edits can hold.
constexpr uint16_t kEndOfText = 0x7FFF;
// Room around a box's text: the box itself beside it, and a little air
// above and below.
constexpr int32_t kBoxWidthExtra = 27;
constexpr int32_t kBoxHeightExtra = 6;

bool IsInternalNameLanguage(int32_t langId) {
  // Only the low ten bits count, so ids that differ just in the bits above them are treated as the
  // same language.
  return (langId & kPrimaryLanguageMask) == kInternalNameLanguage;
}

// Looks the name up among the attributes named in `matchLanguage` and
// answers that attribute's name in `answerLanguage`, followed by the rest
// of the text from its first '='; the text itself without a match. The
// session's UI language is what it was before, whatever happens.
CRefString TranslateName(const CRefString& text, const CPairSession& session,
                         uint8_t partOfSpeech, bool toDisplay) {
  const int32_t uiLanguage = session.GetUiLanguage();
  if (IsInternalNameLanguage(uiLanguage)) return text;
  uint16_t equals = 0;
  const bool hasValues = text.FindChar('=', equals, 0, 0);
  // The split leaves the '=' with the rest: "tense=past" gives "tense" and "=past", so only the
  // name is looked up and the values come back unchanged.
  const CRefString name = hasValues ? text.Left(equals) : text;
  const CRefString rest = hasValues ? text.Mid(equals, 0xFFFF) : CRefString();
  const int32_t matchLanguage = toDisplay ? kInternalNameLanguage : uiLanguage;
  const int32_t answerLanguage = toDisplay ? uiLanguage : kInternalNameLanguage;

  CRefString result = text;
  // Display names follow the session's UI language, so it is switched to the language of the given
  // name before the search.
  session.SetUiLanguage(matchLanguage);
  const int32_t count = session.GetAttributeCount(partOfSpeech);
  for (int32_t i = 0; i < count; ++i) {
    if (!(session.GetAttributeInfo(partOfSpeech, i).displayName == name)) continue;
    // The same index is asked again in the other language, which relies on both languages listing
    // the attributes in the same order.
    session.SetUiLanguage(answerLanguage);
    result = session.GetAttributeInfo(partOfSpeech, i).displayName + rest;
    break;
  }
  // Reached with and without a match, since the loop leaves by break and not by return.
  session.SetUiLanguage(uiLanguage);
  return result;
}

}  // namespace attribute_dialog

// --- Names and sets --------------------------------------------------------------------------

CRefString ToDisplayName(const CRefString& text, const CPairSession& session,
                         uint8_t partOfSpeech) {
  return attribute_dialog::TranslateName(text, session, partOfSpeech, true);
}

CRefString ToInternalName(const CRefString& text, const CPairSession& session,
                          uint8_t partOfSpeech) {
  return attribute_dialog::TranslateName(text, session, partOfSpeech, false);
}

// Turns the edit's lines into one string with a '+' before each: if the names need no translation,
// "a\r\n\r\nb=c" becomes "+a+b=c". Empty lines add nothing, and the last line needs no line break.
// It reverses what ShowSetTexts does, which drops the leading sign and ends each entry with a line
// break.
CFeatureSpecSet ParseAttributeText(const CPairSession& session, uint8_t partOfSpeech,
                                   const CRefString& text) {
  CRefString joined;
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  while (start < length) {
    uint32_t end = start;
    while (end < length && text.GetAt(end) != '\n') ++end;
    uint32_t lineEnd = end;
    if (end < length && lineEnd > start && text.GetAt(lineEnd - 1) == '\r') --lineEnd;
    if (lineEnd > start) {
      joined.AppendChar('+');
      joined.Append(ToInternalName(text.Mid(start, lineEnd - start), session, partOfSpeech));
    }
    start = end + 1;
  }
  return CFeatureSpecSet(joined);
}

// Applies the edits of text and boxes to everything either of them showed at first. Additions go
// in before removals come out, so an attribute removed in one place goes even if the other still
// has it. With shown {a, b}, edited {a, c}, boxes before {a, b} and after {a, b, d}, the union {a,
// b} gains c and d and then loses b, which leaves {a, c, d}.
CFeatureSpecSet MergeAttributes(const CFeatureSpecSet& shown, const CFeatureSpecSet& edited,
                                const CFeatureSpecSet& boxesBefore,
                                const CFeatureSpecSet& boxesAfter) {
  CFeatureSpecSet result(shown);
  result.UnionWith(boxesBefore);
  CFeatureSpecSet change;
  edited.Difference(change, shown);
  result.UnionWith(change);
  boxesAfter.Difference(change, boxesBefore);
  result.UnionWith(change);
  shown.Difference(change, edited);
  result.Subtract(change);
  boxesBefore.Difference(change, boxesAfter);
  result.Subtract(change);
  return result;
}

// --- CNoteEdit -------------------------------------------------------------------------------

CNoteEdit::CNoteEdit(sv::Window* parent, const sv::ResId& resId)
    : sv::MultiLineEdit(parent, resId) {
  PlaceCaretAtEnd();
}

void CNoteEdit::GetFocus() {
  // The base class handles the focus first, so the caret position set afterwards is the one that
  // stays.
  sv::MultiLineEdit::GetFocus();
  PlaceCaretAtEnd();
}

void CNoteEdit::PlaceCaretAtEnd() {
  // Both ends are equal, so nothing is selected that typing would replace.
  SetSelection(sv::Selection{attribute_dialog::kEndOfText, attribute_dialog::kEndOfText});
}

// --- CAttributeDialog ------------------------------------------------------------------------

CAttributeDialog::CAttributeDialog(sv::Window* parent, uint16_t resourceId,
                                   const CPairSession& session, uint8_t partOfSpeech,
                                   const CFeatureSpecSet& common, const CFeatureSpecSet& varying)
    : sv::ModalDialog(parent, resourceId),
      gridLabel_(this, attribute_dialog::kChildGridLabel),
      grid_(this, attribute_dialog::kChildGrid),
      scrollBar_(this, attribute_dialog::kChildScrollBar),
      commonLabel_(this, attribute_dialog::kChildCommonLabel),
      commonText_(this, attribute_dialog::kChildCommonText),
      varyingLabel_(this, attribute_dialog::kChildVaryingLabel),
      varyingText_(this, attribute_dialog::kChildVaryingText),
      ok_(this, attribute_dialog::kChildOk),
      cancel_(this, attribute_dialog::kChildCancel),
      help_(this, attribute_dialog::kChildHelp),
      layout_(*this, 10),
      session_(session),
      partOfSpeech_(partOfSpeech),
      common_(common),
      varying_(varying) {
  // One handler serves the three buttons and tells them apart by address.
  ok_.ChangeClickHdl(sv::Link::Of<&CAttributeDialog::OnButton>(this));
  cancel_.ChangeClickHdl(sv::Link::Of<&CAttributeDialog::OnButton>(this));
  help_.ChangeClickHdl(sv::Link::Of<&CAttributeDialog::OnButton>(this));

  MakeBoxes();
  // Records the boxes before the user can touch them; OnButton compares against this, so it has to
  // follow MakeBoxes.
  CollectBoxStates(initiallyChecked_, initiallyUndecided_);
  ShowSetTexts();
  SizeControls();
  LayOut();
  // The rows are counted in the grid as laid out, so that the scroll range
  // ends with the last box in view.
  visibleRows_ = rowHeight_ > 0 ? static_cast<uint16_t>(std::max<int32_t>(
                                      0, (grid_.GetOutputSizePixel().height - rowHeight_ / 2) /
                                             rowHeight_))
                                : 0;
  SetUpScrollBar();
  PlaceBoxes();
}

CAttributeDialog::~CAttributeDialog() {
  // The boxes are children of grid_, and this body runs before the members are destroyed, so they
  // go before their parent.
  for (sv::TriStateBox* box : boxes_) delete box;
  boxes_.RemoveAll();
}

void CAttributeDialog::Activate() { ok_.GrabFocus(); }

void CAttributeDialog::MakeBoxes() {
  const int32_t count = std::max<int32_t>(0, session_.GetAttributeCount(partOfSpeech_));
  for (int32_t i = 0; i < count; ++i) {
    auto* box = new (std::nothrow) sv::TriStateBox(&grid_, sv::WinBits());
    // On a failed Add the new box is not in the list, so it is deleted on its own and the listed
    // ones after it.
    if (box == nullptr || !boxes_.Add(box)) {
      // Nothing is shown rather than part of the attributes.
      delete box;
      for (sv::TriStateBox* made : boxes_) delete made;
      boxes_.RemoveAll();
      internalNames_.RemoveAll();
      // With a count of 0, SetUpScrollBar disables the bar.
      attributeCount_ = 0;
      return;
    }
    const CRefString display = session_.GetAttributeInfo(partOfSpeech_, i).displayName;
    const CRefString internal = ToInternalName(display, session_, partOfSpeech_);
    (void)internalNames_.SetAtGrow(static_cast<uint32_t>(i), internal);
    const CFeatureSpec spec(internal, CTaggedValueArray());
    // The varying set is asked first, so an attribute found in both sets starts undecided. Only
    // such boxes get the third state; the others switch between checked and unchecked.
    if (varying_.ContainsSpec(spec)) {
      box->EnableTriState(true);
      box->SetState(sv::STATE_DONTKNOW);
    } else {
      box->EnableTriState(false);
      box->SetState(common_.ContainsSpec(spec) ? sv::STATE_CHECK : sv::STATE_NOCHECK);
    }
    box->SetText(display);
    const sv::Size text = box->GetCtrlTextSize(display);
    box->ChangeSizePixel(sv::Size(text.width + attribute_dialog::kBoxWidthExtra,
                                  text.height + attribute_dialog::kBoxHeightExtra));
    // Each box overwrites the row height, so the last one's height counts for all rows. The
    // minimum of 1 keeps it usable as a divisor.
    rowHeight_ = static_cast<uint16_t>(std::max<int32_t>(1, box->GetSizePixel().height));
    box->Show();
  }
  attributeCount_ = static_cast<uint16_t>(boxes_.GetCount());
}

// Places box i relative to the first visible row. With rows of 24 and first row 2, box 5 is in row
// 3 and goes to (6, 78), while box 1 is in row -1 and is hidden.
void CAttributeDialog::PlaceBox(uint32_t i) {
  sv::TriStateBox* box = boxes_.GetAt(i);
  const int32_t h = rowHeight_;
  const int32_t row = static_cast<int32_t>(i) - firstVisibleRow_;
  box->ChangePosPixel(sv::Point(h / 4, row * h + h / 4));
  // Boxes below the grid are cut off by it; those above are hidden.
  if (row < 0) {
    box->Hide();
  } else {
    box->Show();
  }
}

void CAttributeDialog::PlaceBoxes() {
  const int32_t width = grid_.GetOutputSizePixel().width;
  for (uint32_t i = 0; i < boxes_.GetCount(); ++i) {
    sv::TriStateBox* box = boxes_.GetAt(i);
    // MakeBoxes sized the boxes to their text; the grid's width is known only after LayOut, so
    // they are widened here and keep their height.
    box->ChangeSizePixel(sv::Size(width, box->GetSizePixel().height));
    PlaceBox(i);
  }
}

void CAttributeDialog::SetUpScrollBar() {
  if (attributeCount_ <= visibleRows_) {
    scrollBar_.Disable();
    return;
  }
  scrollBar_.Enable();
  // The position is the index of the top row. With 20 attributes and 7 visible rows the range is 0
  // to 13, and at 13 the grid shows boxes 13 to 19.
  scrollBar_.ChangeRange(sv::Range{0, attributeCount_ - visibleRows_});
  scrollBar_.ChangeLineSize(1);
  // A page is one row less than the grid shows, so one row of the old view stays visible.
  scrollBar_.ChangePageSize(std::max<int32_t>(1, visibleRows_ - 1));
  scrollBar_.ChangeScrollHdl(sv::Link::Of<&CAttributeDialog::OnScroll>(this));
}

void CAttributeDialog::ShowSetTexts() {
  for (int pass = 0; pass < 2; ++pass) {
    const CFeatureSpecSet& set = pass == 0 ? common_ : varying_;
    CRefString text;
    for (uint32_t i = 0; i < set.GetCount(); ++i) {
      const CRefString spec = set.GetAt(i).Format();
      // The first character of the formatted entry is its sign, which the user does not see;
      // ParseAttributeText puts a '+' back.
      text.Append(ToDisplayName(spec.Mid(1, 0xFFFF), session_, partOfSpeech_));
      text.AppendText("\r\n");
    }
    CNoteEdit& edit = pass == 0 ? commonText_ : varyingText_;
    edit.SetText(text);
    edit.PlaceCaretAtEnd();
  }
  // The sets as shown are kept because common_ and varying_ are overwritten on OK, while
  // MergeAttributes needs the state before the edits.
  commonShown_ = common_;
  varyingShown_ = varying_;
}

// Sizes the controls in three groups: the buttons, the two labels on the top edge, and the varying
// label. It runs before LayOut, whose attachments hang on these controls.
void CAttributeDialog::SizeControls() {
  CRowSizer sizer;
  sizer.Start(kSizeKindButton, kSizeKindButton);
  sizer.Add(ok_, kSizeKindButton, kSizeKindButton);
  sizer.Add(cancel_, kSizeKindButton, kSizeKindButton);
  sizer.Add(help_, kSizeKindButton, kSizeKindButton);
  sizer.Equalize();
  sizer.Start(kSizeKindText, kSizeKindText);
  sizer.Add(gridLabel_, kSizeKindText, kSizeKindText);
  sizer.Add(commonLabel_, kSizeKindText, kSizeKindText);
  sizer.Equalize();
  sizer.Start(kSizeKindText, kSizeKindText);
  sizer.Add(varyingLabel_, kSizeKindText, kSizeKindText);
  sizer.Equalize();
  SetBarWidth(scrollBar_);
}

// The attachments of each control are given in the order left, right, top, bottom. Grid and scroll
// bar stand at the left, the buttons at the right, and the texts fill the space between.
void CAttributeDialog::LayOut() {
  const bool varies = !varying_.IsEmpty();
  bool added = true;
  added &= layout_.Add(gridLabel_, 0, Parent(), Free(), Parent(), Free());
  added &= layout_.Add(grid_, 0, Parent(), Free(), Beside(gridLabel_), Parent());
  added &= layout_.Add(scrollBar_, 0, Overlap(grid_), Free(), Aligned(grid_), Aligned(grid_));
  added &= layout_.Add(commonLabel_, 0, Aligned(commonText_), Free(), Parent(), Free());
  // The common text ends at the parent's centre when the varying text needs the lower half, and
  // otherwise runs down to the bottom.
  added &= layout_.Add(commonText_, 0, Beside(scrollBar_), Beside(ok_), Beside(commonLabel_),
                       varies ? CEdgeAttachment(kEdgeParentCentre) : Parent());
  added &= layout_.Add(varyingLabel_, 0, Beside(scrollBar_), Free(), Beside(commonText_), Free());
  added &= layout_.Add(varyingText_, 0, Beside(scrollBar_), Beside(ok_), Beside(varyingLabel_),
                       Parent());
  added &= layout_.Add(ok_, 0, Free(), Parent(), Aligned(commonText_), Free());
  added &= layout_.Add(cancel_, 0, Free(), Parent(), Beside(ok_), Free());
  added &= layout_.Add(help_, 0, Free(), Parent(), Beside(cancel_), Free());
  // The &= above does not short-circuit, so every Add is tried, but the layout is solved only if
  // all of them succeeded, since the controls refer to one another.
  if (added) {
    layout_.Link();
    layout_.Solve();
  }
  // The two controls are only hidden: they remain part of the layout, and OnButton still reads the
  // text.
  if (!varies) {
    varyingLabel_.Hide();
    varyingText_.Hide();
  }
}

void CAttributeDialog::CollectBoxStates(CFeatureSpecSet& checked,
                                        CFeatureSpecSet& undecided) const {
  for (uint32_t i = 0; i < boxes_.GetCount(); ++i) {
    const sv::TriState state = boxes_.GetAt(i)->GetState();
    if (state == sv::STATE_NOCHECK) continue;
    const CFeatureSpec spec(internalNames_.GetAt(i), CTaggedValueArray());
    CFeatureSpecSet& target = state == sv::STATE_CHECK ? checked : undecided;
    // Attributes that share an internal name enter the set once.
    if (!target.ContainsSpec(spec)) (void)target.Append(spec);
  }
}

long CAttributeDialog::OnScroll(sv::ScrollBar*) {
  const int32_t position = scrollBar_.GetThumbPos();
  // Nothing moves while the thumb stays on the same row.
  if (position == firstVisibleRow_) return 0;
  firstVisibleRow_ = static_cast<uint16_t>(std::max<int32_t>(0, position));
  for (uint32_t i = 0; i < boxes_.GetCount(); ++i) PlaceBox(i);
  return 0;
}

long CAttributeDialog::OnButton(sv::Button* button) {
  if (button == &ok_) {
    const CFeatureSpecSet commonEdited =
        ParseAttributeText(session_, partOfSpeech_, commonText_.GetText());
    const CFeatureSpecSet varyingEdited =
        ParseAttributeText(session_, partOfSpeech_, varyingText_.GetText());
    CFeatureSpecSet checked;
    CFeatureSpecSet undecided;
    CollectBoxStates(checked, undecided);
    // Checked boxes belong to the common set and undecided ones to the varying set. A box that
    // goes from undecided to checked is therefore an addition in this merge and a removal in the
    // next, which moves the attribute from one set to the other.
    common_ = MergeAttributes(commonShown_, commonEdited, initiallyChecked_, checked);
    varying_ = MergeAttributes(varyingShown_, varyingEdited, initiallyUndecided_, undecided);
    EndDialog(1);
  } else if (button == &cancel_) {
    // The 0 tells RunAttributeDialog to drop the edits; common_ and varying_ have not been
    // touched.
    EndDialog(0);
  } else if (button == &help_) {
    // Help leaves the dialog open, and without an application object it does nothing.
    if (CBaseApplication* application = GetBaseApp()) {
      application->SetDictionaryHelp();
      application->StartHelp(attribute_dialog::kAttributeDialogHelpId);
    }
  }
  return 0;
}

bool RunAttributeDialog(const CPairSession& session, uint8_t partOfSpeech,
                        CFeatureSpecSet& common, CFeatureSpecSet& varying) {
  sv::Application* application = sv::GetpApp();
  // Without an application the dialog is created with a null parent.
  sv::Window* parent = application != nullptr ? application->GetAppWindow() : nullptr;
  CAttributeDialog dialog(parent, kAttributeDialogResource, session, partOfSpeech, common,
                          varying);
  CentreOnScreen(dialog);
  // The dialog works on its own copies of the sets, so after a cancel the caller's two sets are as
  // they were.
  if (dialog.Execute() == 0) return false;
  varying = dialog.GetVaryingSet();
  common = dialog.GetCommonSet();
  return true;
}
