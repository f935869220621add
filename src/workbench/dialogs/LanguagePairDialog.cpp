/*
 * Asks the user for one translation direction out of the engine list and opens that direction as a
 * session. The constructor settles once whether the directions appear as radio buttons or as a
 * list, and either way the choice goes through Choose, which records the pair's index with its
 * source and target. The handlers change only this record. A pair is opened after the dialog has
 * ended with a nonzero answer, when RunLanguagePairDialog calls GetChosenSession on the dialog
 * that still exists. The engine list is held by reference and must outlive the dialog.
 */
#include "workbench/dialogs/LanguagePairDialog.h"

#include <algorithm>
#include <new>

#include "base/core/MessageHook.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/RowSizer.h"

using namespace attach;

namespace language_pair_dialog {

enum : uint16_t {
  kChildOk = 1,
  kChildCancel = 2,
  kChildHelp = 4,
  kChildPrompt = 5,
  kChildList = 6,
  kChildFirstRadio = 7,
  kChildSecondRadio = 8,
  kChildGroup = 9,
};

constexpr uint32_t kPairDialogHelpId = 1;

}  // namespace language_pair_dialog

// The order of the calls counts: LayOut reads radio_ and works with the sizes that SizeButtons and
// the chosen Present method have set.
CLanguagePairDialog::CLanguagePairDialog(sv::Window* parent, uint16_t resourceId,
                                         CEngineList& engines)
    : CBaseDialog(parent, resourceId),
      engines_(engines),
      ok_(this, language_pair_dialog::kChildOk),
      cancel_(this, language_pair_dialog::kChildCancel),
      help_(this, language_pair_dialog::kChildHelp),
      firstRadio_(this, language_pair_dialog::kChildFirstRadio),
      secondRadio_(this, language_pair_dialog::kChildSecondRadio),
      prompt_(this, language_pair_dialog::kChildPrompt),
      list_(this, language_pair_dialog::kChildList),
      group_(this, language_pair_dialog::kChildGroup),
      layout_(*this, 9),
      uiLanguage_(engines.GetUiLanguage()) {
  ok_.ChangeClickHdl(sv::Link::Of<&CLanguagePairDialog::OnOk>(this));
  cancel_.ChangeClickHdl(sv::Link::Of<&CLanguagePairDialog::OnCancel>(this));
  help_.ChangeClickHdl(sv::Link::Of<&CLanguagePairDialog::OnHelp>(this));
  firstRadio_.ChangeClickHdl(sv::Link::Of<&CLanguagePairDialog::OnFirstRadio>(this));
  secondRadio_.ChangeClickHdl(sv::Link::Of<&CLanguagePairDialog::OnSecondRadio>(this));
  list_.ChangeSelectHdl(sv::Link::Of<&CLanguagePairDialog::OnListSelect>(this));
  list_.ChangeDoubleClickHdl(sv::Link::Of<&CLanguagePairDialog::OnListDoubleClick>(this));

  SizeButtons();
  // Both counts matter. One engine with two directions gives radio buttons, but two engines with
  // one direction each also make two pairs and still get the list, as does one engine with a
  // single direction.
  radio_ = engines_.GetPairCount() == 2 && engines_.GetEngineCount() == 1;
  if (radio_) {
    PresentRadios();
  } else {
    PresentList();
  }
  LayOut();
  // Hidden only now because help_ takes part in the layout, where the group's lower edge is
  // aligned to it.
  help_.Hide();
}

CLanguagePairDialog::~CLanguagePairDialog() = default;

// help_ is sized with the other two although it never shows, since the radio layout takes the
// height of the group from its position.
void CLanguagePairDialog::SizeButtons() {
  CRowSizer sizer;
  sizer.Start(kSizeKindButton, kSizeKindButton);
  sizer.Add(ok_, kSizeKindButton, kSizeKindButton);
  sizer.Add(cancel_, kSizeKindButton, kSizeKindButton);
  sizer.Add(help_, kSizeKindButton, kSizeKindButton);
  sizer.Equalize();
  SizeButton(ok_);
  SizeButton(cancel_);
  SizeButton(help_);
}

// Needs pairs 0 and 1 to exist, which the constructor's test for exactly two pairs ensures.
void CLanguagePairDialog::PresentRadios() {
  firstRadio_.SetText(CRefString::FromWide(engines_.GetPairName(0)));
  const CRefString secondName = CRefString::FromWide(engines_.GetPairName(1));
  secondRadio_.SetText(secondName);
  CRowSizer sizer;
  sizer.Start(kSizeKindField, kSizeKindRadioButton);
  sizer.Add(firstRadio_, kSizeKindField, kSizeKindRadioButton);
  sizer.Add(secondRadio_, kSizeKindField, kSizeKindRadioButton);
  sizer.Equalize();
  const sv::Size text = group_.GetCtrlTextSize(secondName);
  const sv::Size own = group_.GetSizePixel();
  // A second name 100 pixels wide gives a group 138 wide. The height stays as it was unless the
  // text is taller.
  group_.ChangeSizePixel(sv::Size(text.width + 38, std::max(own.height, text.height)));
  firstRadio_.Check(true);
  firstRadio_.GrabFocus();
  // Recorded directly, so that pressing OK at once finds source and target set instead of their
  // starting value -1.
  Choose(0);
  prompt_.Hide();
}

// The entries go in by rising pair number, because OnListSelect takes the list position for the
// pair number. Sorting the list would open the wrong pair.
void CLanguagePairDialog::PresentList() {
  int32_t widest = 0;
  int32_t tallest = list_.GetSizePixel().height;
  for (int32_t pair = 0; pair < engines_.GetPairCount(); ++pair) {
    const CRefString name = CRefString::FromWide(engines_.GetPairName(pair));
    list_.InsertEntry(name);
    const sv::Size size = list_.GetCtrlTextSize(name);
    widest = std::max(widest, size.width);
    tallest = std::max(tallest, size.height);
  }
  // At least 1, because the next statement divides by it.
  const int32_t lineHeight = std::max<int32_t>(1, list_.GetCtrlTextSize(CRefString("!")).height);
  // The integer division cuts the height to whole lines: 100 pixels with lines of 16 become 6 * 16
  // = 96, so no entry is shown cut off at the bottom.
  list_.ChangeSizePixel(sv::Size(widest + 40, tallest / lineHeight * lineHeight));
  CRowSizer sizer;
  sizer.Start(kSizeKindText, kSizeKindText);
  sizer.Add(prompt_, kSizeKindText, kSizeKindText);
  sizer.Equalize();
  list_.SelectEntryPos(0);
  Choose(0);
  // The arrow keys move through the list at once.
  list_.GrabFocus();
}

// The attachments are given in the order left, right, top, bottom. The buttons form a column to
// the right of the anchor, which is the group or the list; the column starts at the dialog's top
// edge beside the group, but below the prompt beside the list.
void CLanguagePairDialog::LayOut() {
  bool added = true;
  sv::Window* anchor = nullptr;
  if (radio_) {
    added &= layout_.Add(group_, 0, Parent(), Free(), Parent(), Aligned(help_));
    added &= layout_.Add(firstRadio_, 0, Inside(group_), Free(), Inside(group_), Free());
    added &= layout_.Add(secondRadio_, 0, Aligned(firstRadio_), Free(), Beside(firstRadio_), Free());
    anchor = &group_;
  } else {
    added &= layout_.Add(prompt_, 0, Parent(), Free(), Parent(), Free());
    added &= layout_.Add(list_, 0, Parent(), Free(), Beside(prompt_), Free());
    anchor = &list_;
  }
  added &= layout_.Add(ok_, 0, Beside(*anchor), Free(), radio_ ? Parent() : Beside(prompt_), Free());
  added &= layout_.Add(cancel_, 0, Beside(*anchor), Free(), Beside(ok_), Free());
  added &= layout_.Add(help_, 0, Beside(*anchor), Free(), Beside(cancel_), Free());
  if (!added) return;  // the controls keep their resource places
  layout_.Link();
  layout_.Solve();
  // The extent is used only from a solved layout; otherwise the dialog keeps the size it has.
  if (!layout_.IsSolved()) return;
  layout_.ComputeMinSize();
  layout_.EnsureMinOutputSize();
  SetOutputSizePixel(layout_.GetExtent());
}

// A negative number is ignored and the earlier choice stays, so the three fields always describe
// the same pair.
void CLanguagePairDialog::Choose(int32_t pair) {
  if (pair < 0) return;
  chosenPair_ = pair;
  chosenSource_ = engines_.GetPairSource(pair);
  chosenTarget_ = engines_.GetPairTarget(pair);
}

CPairSession CLanguagePairDialog::GetChosenSession() {
  // Without an application object the pair is opened all the same, only without the wait pointer.
  CBaseApplication* application = GetBaseApp();
  if (application) application->BeginWait();
  CPairSession session = engines_.OpenPair(chosenPair_);
  if (application) application->EndWait();
  return session;
}

long CLanguagePairDialog::OnOk(sv::Button*) {
  EndDialog(1);
  return 0;
}

long CLanguagePairDialog::OnCancel(sv::Button*) {
  EndDialog(0);
  return 0;
}

long CLanguagePairDialog::OnHelp(sv::Button*) {
  if (CBaseApplication* application = GetBaseApp()) {
    application->SetDictionaryHelp();
    application->StartHelp(language_pair_dialog::kPairDialogHelpId);
  }
  return 0;
}

long CLanguagePairDialog::OnFirstRadio(sv::Button*) {
  Choose(0);
  return 0;
}

long CLanguagePairDialog::OnSecondRadio(sv::Button*) {
  Choose(1);
  return 0;
}

long CLanguagePairDialog::OnListSelect(sv::ListBox*) {
  const uint16_t position = list_.GetSelectEntryPos();
  // When nothing is selected, the pair chosen last remains in force.
  if (position != sv::LISTBOX_ENTRY_NOTFOUND) Choose(position);
  return 0;
}

long CLanguagePairDialog::OnListDoubleClick(sv::ListBox* box) {
  // The selection is recorded before the dialog ends, so the answer does not depend on an earlier
  // select call.
  OnListSelect(box);
  EndDialog(1);
  return 0;
}

// Cancel, lack of memory and a pair that cannot be opened all give the caller an empty session;
// only the lack of memory is reported here.
CPairSession RunLanguagePairDialog(CEngineList& engines) {
  auto* dialog = new (std::nothrow)
      CLanguagePairDialog(nullptr, kLanguagePairDialogResource, engines);
  if (!dialog) {
    WarnMemoryLow();
    return CPairSession();
  }
  CenterWindow(*dialog);
  CPairSession session;
  // The session must be fetched before the delete, since the chosen pair is kept in the dialog.
  if (dialog->Execute() != 0) session = dialog->GetChosenSession();
  delete dialog;
  return session;
}
