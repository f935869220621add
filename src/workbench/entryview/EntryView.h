// CEntryView: the right-hand part of a dictionary window. It shows the
// entry of the current word in the body pane beside a vertical scroll bar,
// with the header pane above it while the entry is a compound, and, while
// the user edits, hosts the entry editor with its own scroll bar in the
// same place. The three mark bitmaps that start the panes' lines are the
// view's.
//
// Four attachment layouts place the parts: header + body, body alone,
// header + editor, editor alone; the one in use follows whether a compound
// is shown and whether the owner is editing. The view never stores the
// editing state: it asks the owner through the is-editing Link (not
// editing without one). The owner learns of selections, double clicks
// and the editor's notifications through Links, each called only when set.
//
// The entries and the pair session are the owner's (not owned; alive while
// shown). When a layout could not be allocated the view stays unwired (no
// layouts, no Links) and the low-memory message is shown. Owns its panes,
// bars, bitmaps and the editor. Not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/entryview/EntryBodyPane.h"
#include "workbench/entryview/EntryHeaderPane.h"
#include "workbench/ui/Bitmap.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Window.h"

class CEntryEditor;
class CPairSession;

// The mark bitmaps: a square before headings, a diamond before class
// lines, a circle before translations.
enum : uint16_t {
  kMarkSquareBitmap = 654,
  kMarkDiamondBitmap = 655,
  kMarkCircleBitmap = 656,
};

class CEntryView : public sv::Control {
 public:
  // The view from the owner's resource, its panes and bars from the view's
  // resource; with the editor flag also the editor and its scroll bar from
  // the owner's resource (the editor's ids).
  CEntryView(sv::Window* owner, uint16_t viewId, uint16_t headerId, uint16_t bodyId,
             uint16_t horizontalBarId, uint16_t verticalBarId, bool withEditor);
  ~CEntryView() override;
  CEntryView(const CEntryView&) = delete;
  CEntryView& operator=(const CEntryView&) = delete;

  void SetPairSession(CPairSession* session);
  // Shows the entries: the header for a compound (part 1 below it), else
  // the first reading at the path, in the editor while editing, else in the
  // body pane with the preselected translation.
  void ShowEntries(const CTransWordArray* entries, const CObjectPath& path,
                   const CRefString& preselect, uint8_t preselectCode);

  virtual void InvalidatePanes();
  // Passed to the header pane (next and previous part).
  virtual bool ExecuteCommand(uint16_t command);
  // Lays the shown panes out at once, unless editing.
  virtual void Redraw();
  // Solves the layout that matches the header and editing states.
  void Resize() override;

  // Draws mark 1, 2 or 3 at the pane's pen, indented by 0, 2 or 4 units;
  // the pen moves past the bitmap. Other marks draw nothing.
  void DrawMark(CScrollControl& pane, int mark, int32_t unit);

  void GetSelection(CTranslationRecord& record, int32_t& kind) const;
  bool GetHasEntries() const { return hasEntries_; }
  void SetHasEntries(bool has) { hasEntries_ = has; }

  // On: the editing layout replaces the browsing one (false without an
  // editor). Off: only when the editor agrees to stop (it may ask to save);
  // then the browsing layout comes back. Answers whether it switched.
  [[nodiscard]] bool SetEditing(bool on);
  // The owner's answer through the is-editing Link.
  bool IsEditing() const;

  // The owner's Links. Is-editing is called with the view and answers
  // non-zero while editing; header-select, body-select and double-click
  // are called with the view, the editor notification with the editor.
  void SetIsEditingHdl(const sv::Link& link) { isEditingHdl_ = link; }
  void SetHeaderSelectHdl(const sv::Link& link) { headerSelectHdl_ = link; }
  void SetBodySelectHdl(const sv::Link& link) { bodySelectHdl_ = link; }
  void SetDoubleClickHdl(const sv::Link& link) { doubleClickHdl_ = link; }
  void SetEditorHdl(const sv::Link& link) { editorHdl_ = link; }

  // Parts and state.
  CEntryHeaderPane& GetHeaderPane() { return header_; }
  CEntryBodyPane& GetBodyPane() { return body_; }
  sv::ScrollBar& GetHorizontalBar() { return horizontalBar_; }
  sv::ScrollBar& GetVerticalBar() { return verticalBar_; }
  CEntryEditor* GetEditor() const { return editor_.get(); }
  sv::ScrollBar* GetEditorBar() const { return editorBar_.get(); }
  const sv::Bitmap& GetMark(int mark) const;
  bool IsHeaderShown() const { return headerShown_; }
  uint16_t GetSelectedPart() const { return selectedPart_; }
  const CTransWordArray* GetEntries() const { return entries_; }
  // False when construction could not allocate a layout or the editor.
  bool IsWired() const { return wired_; }

 private:
  [[nodiscard]] bool BuildLayouts();
  [[nodiscard]] static bool BuildLayout(CAttachLayout& layout, sv::Window* header, sv::Window& pane,
                                        sv::Window& bar);
  CAttachLayout& ActiveLayout();
  // The lower pane for the header's selected part.
  void RefreshBody();

  long OnHeaderSelect(CEntryHeaderPane* pane);
  long OnBodySelect(CEntryBodyPane* pane);
  long OnBodyDoubleClick(CEntryBodyPane* pane);
  long OnEditorNotify(CEntryEditor* editor);

  CEntryHeaderPane header_;
  CEntryBodyPane body_;
  sv::ScrollBar horizontalBar_;
  sv::ScrollBar verticalBar_;
  sv::Bitmap marks_[3];
  std::unique_ptr<CEntryEditor> editor_;
  std::unique_ptr<sv::ScrollBar> editorBar_;
  CAttachLayout headerBody_;
  CAttachLayout bodyAlone_;
  CAttachLayout headerEditor_;
  CAttachLayout editorAlone_;

  bool wired_ = false;
  bool headerShown_ = false;
  bool hasEntries_ = false;
  uint16_t selectedPart_ = 0;
  CPairSession* session_ = nullptr;
  const CTransWordArray* entries_ = nullptr;

  sv::Link isEditingHdl_;
  sv::Link headerSelectHdl_;
  sv::Link bodySelectHdl_;
  sv::Link doubleClickHdl_;
  sv::Link editorHdl_;
};
