// The attribute dialog: edits the lexical attributes of a section of an
// entry, several readings at once. It gets two attribute sets, the common
// set (what every reading has) and the varying set (what some have and
// others lack), shows the attributes the engine lists for the part of
// speech as three-state boxes (checked: common; undecided: varying) and
// both sets as editable text, one attribute per line, in the user's
// interface language. On OK the changes made in the boxes and in the texts
// are merged into the two sets; a removal on either side wins.
//
// Attribute names exist in two forms: the internal name the sets hold and
// the display name in the session's UI language. ToDisplayName and
// ToInternalName translate by matching the engine's attribute list while
// they switch the session's UI language to English and back; the session's
// UI language is always restored. A name that matches no listed attribute
// is kept as it is.
//
// The dialog uses the caller's session (not owned) and works on copies of
// the sets; the caller's sets change only through RunAttributeDialog after
// OK. It owns its boxes. A box array that cannot grow sets status 3000 and
// shows no boxes.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/FeatureSpec.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/ui/Controls.h"

enum : uint16_t { kAttributeDialogResource = 3650 };

// The UI language whose attribute names are the internal names.
inline constexpr int32_t kInternalNameLanguage = 9;

// "Name" or "Name=values": the name in the session's UI language, the part
// from the first '=' on unchanged.
CRefString ToDisplayName(const CRefString& text, const CPairSession& session,
                         uint8_t partOfSpeech);
// The same back from the UI language to the internal name.
CRefString ToInternalName(const CRefString& text, const CPairSession& session,
                          uint8_t partOfSpeech);
// One specification per non-empty line (lines end at LF, a CR before it is
// dropped, a last line without LF counts), each name made internal; a '+'
// inside a line starts a further specification.
CFeatureSpecSet ParseAttributeText(const CPairSession& session, uint8_t partOfSpeech,
                                   const CRefString& text);
// The set after the user's edits: shown ∪ boxesBefore, plus what the text
// added (edited − shown) and the boxes gained (boxesAfter − boxesBefore),
// minus what the text lost (shown − edited) and the boxes lost
// (boxesBefore − boxesAfter). Removals come last, so they win.
CFeatureSpecSet MergeAttributes(const CFeatureSpecSet& shown, const CFeatureSpecSet& edited,
                                const CFeatureSpecSet& boxesBefore,
                                const CFeatureSpecSet& boxesAfter);

// A multi-line edit that puts the caret after the end of its text, with
// nothing selected, when it is made and whenever it gets the focus.
class CNoteEdit : public sv::MultiLineEdit {
 public:
  CNoteEdit(sv::Window* parent, const sv::ResId& resId);
  void GetFocus() override;
  void PlaceCaretAtEnd();
};

class CAttributeDialog : public sv::ModalDialog {
 public:
  CAttributeDialog(sv::Window* parent, uint16_t resourceId, const CPairSession& session,
                   uint8_t partOfSpeech, const CFeatureSpecSet& common,
                   const CFeatureSpecSet& varying);
  ~CAttributeDialog() override;

  // Gives the focus to OK.
  void Activate() override;

  // The sets; after OK with the user's changes merged in.
  const CFeatureSpecSet& GetCommonSet() const { return common_; }
  const CFeatureSpecSet& GetVaryingSet() const { return varying_; }
  int32_t GetStatus() const { return boxes_.GetStatus(); }

  // The boxes in the engine's attribute order, with the attributes'
  // internal names.
  uint16_t GetAttributeCount() const { return attributeCount_; }
  uint32_t GetBoxCount() const { return boxes_.GetCount(); }
  sv::TriStateBox* GetBox(uint32_t i) const { return boxes_.GetAt(i); }
  CRefString GetInternalName(uint32_t i) const { return internalNames_.GetAt(i); }
  uint16_t GetVisibleRows() const { return visibleRows_; }
  uint16_t GetFirstVisibleRow() const { return firstVisibleRow_; }
  uint16_t GetRowHeight() const { return rowHeight_; }

  // The handlers, also for tests that act as the user.
  long OnButton(sv::Button* button);
  long OnScroll(sv::ScrollBar* bar);

  // The controls, for tests and screenshots.
  sv::Control& GetGrid() { return grid_; }
  sv::ScrollBar& GetScrollBar() { return scrollBar_; }
  CNoteEdit& GetCommonText() { return commonText_; }
  CNoteEdit& GetVaryingText() { return varyingText_; }
  sv::FixedText& GetVaryingLabel() { return varyingLabel_; }
  sv::PushButton& GetOkButton() { return ok_; }
  sv::PushButton& GetCancelButton() { return cancel_; }
  sv::PushButton& GetHelpButton() { return help_; }

 private:
  void MakeBoxes();
  void PlaceBoxes();
  void PlaceBox(uint32_t i);
  void SetUpScrollBar();
  void ShowSetTexts();
  void SizeControls();
  void LayOut();
  // The checked boxes and the undecided boxes as value-less specifications.
  void CollectBoxStates(CFeatureSpecSet& checked, CFeatureSpecSet& undecided) const;

  sv::FixedText gridLabel_;
  sv::Control grid_;
  sv::ScrollBar scrollBar_;
  sv::FixedText commonLabel_;
  CNoteEdit commonText_;
  sv::FixedText varyingLabel_;
  CNoteEdit varyingText_;
  sv::OKButton ok_;
  sv::CancelButton cancel_;
  sv::PushButton help_;
  CAttachLayout layout_;
  CGrowableArray<sv::TriStateBox*> boxes_;
  CRefStringArray internalNames_;

  const CPairSession& session_;
  uint8_t partOfSpeech_ = 0;
  CFeatureSpecSet common_;
  CFeatureSpecSet varying_;
  CFeatureSpecSet initiallyChecked_;
  CFeatureSpecSet initiallyUndecided_;
  CFeatureSpecSet commonShown_;
  CFeatureSpecSet varyingShown_;

  uint16_t attributeCount_ = 0;
  uint16_t visibleRows_ = 0;
  uint16_t firstVisibleRow_ = 0;
  uint16_t rowHeight_ = 0;
};

// Runs the dialog over the application window, centred on the screen;
// after OK the caller's sets take the dialog's (varying first, then
// common) and the answer is true. Cancel leaves them untouched.
[[nodiscard]] bool RunAttributeDialog(const CPairSession& session, uint8_t partOfSpeech,
                                      CFeatureSpecSet& common, CFeatureSpecSet& varying);
