/*
 * Hosts the header, body and editor panes and decides which of them are on show. ShowEntries sets
 * the compound flag, solves the matching layout and fills the panes; for a compound the lower pane
 * is filled through RefreshBody, which follows the part selected in the header. Pane events arrive
 * at the On handlers and are passed on to the owner's Links. The compound flag and the owner's
 * editing answer together pick one of four layouts, so both must be right before Resize runs.
 */
#include "workbench/entryview/EntryView.h"

#include <new>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/editor/EntryEditorPane.h"

namespace entry_view {

constexpr uint16_t kLayoutCapacity = 10;

}  // namespace entry_view

CEntryView::CEntryView(sv::Window* owner, uint16_t viewId, uint16_t headerId, uint16_t bodyId,
                       uint16_t horizontalBarId, uint16_t verticalBarId, bool withEditor)
    : sv::Control(owner, sv::ResId(viewId)),
      header_(*this, sv::ResId(headerId)),
      body_(*this, sv::ResId(bodyId)),
      horizontalBar_(this, sv::ResId(horizontalBarId)),
      verticalBar_(this, sv::ResId(verticalBarId)),
      marks_{sv::Bitmap(sv::ResId(kMarkSquareBitmap)), sv::Bitmap(sv::ResId(kMarkDiamondBitmap)),
             sv::Bitmap(sv::ResId(kMarkCircleBitmap))},
      headerBody_(*this, entry_view::kLayoutCapacity),
      bodyAlone_(*this, entry_view::kLayoutCapacity),
      headerEditor_(*this, entry_view::kLayoutCapacity),
      editorAlone_(*this, entry_view::kLayoutCapacity) {
  bool editorMade = true;
  if (withEditor) {
    // The editor lives inside the view but is described in the owner's
    // resource, beside the view.
    const sv::SResource* ownerResource = owner != nullptr ? owner->GetResource() : nullptr;
    editor_.reset(new (std::nothrow) CEntryEditor(this, sv::ResId(kEditorPaneId, ownerResource)));
    editorBar_.reset(new (std::nothrow) sv::ScrollBar(this, sv::ResId(kEditorScrollBarId, ownerResource)));
    editorMade = editor_ != nullptr && editorBar_ != nullptr;
  }
  const bool layoutsMade = !headerBody_.HasFailed() && !bodyAlone_.HasFailed() &&
                           !headerEditor_.HasFailed() && !editorAlone_.HasFailed();
  // Leaving here keeps wired_ false: Resize then does nothing, SetEditing refuses, and the pane
  // Links below stay unset.
  if (!layoutsMade || !editorMade) {
    WarnMemoryLow();
    return;
  }
  header_.Hide();
  header_.Disable();
  headerShown_ = false;
  hasEntries_ = false;
  SetBarHeight(horizontalBar_);
  SetBarWidth(verticalBar_);
  body_.SetScrollBars(nullptr, &verticalBar_);
  if (!BuildLayouts()) {
    WarnMemoryLow();
    return;
  }
  body_.SetDoubleClickHdl(sv::Link::Of<&CEntryView::OnBodyDoubleClick>(this));
  header_.SetSelectHdl(sv::Link::Of<&CEntryView::OnHeaderSelect>(this));
  body_.SetSelectHdl(sv::Link::Of<&CEntryView::OnBodySelect>(this));
  if (editor_ != nullptr) {
    SetBarWidth(*editorBar_);
    editor_->SetScrollBar(editorBar_.get());
    editor_->SetOwnerLink(sv::Link::Of<&CEntryView::OnEditorNotify>(this));
    // The view starts out browsing, so the editor and its bar stay hidden until SetEditing shows
    // them.
    headerEditor_.HideAll();
    editorAlone_.HideAll();
  }
  // Must come before Resize, which returns at once while this is false.
  wired_ = true;
  Resize();
}

// Members are destroyed in reverse order of declaration, so editorHdl_ and the layouts are gone
// before editor_ is; a notification sent while the editor closes would reach them too late.
CEntryView::~CEntryView() {
  // The editor's notifications must not reach a view half destroyed.
  if (editor_ != nullptr) editor_->SetOwnerLink(sv::Link());
}

// The edges are given as left, right, top, bottom. The header spans the width with a free bottom
// edge, the pane fills what is left below it, and the bar has a free left edge and follows the
// pane's top and bottom. With no header the pane's top goes to the parent's edge.
bool CEntryView::BuildLayout(CAttachLayout& layout, sv::Window* header, sv::Window& pane,
                             sv::Window& bar) {
  const CEdgeAttachment outside(kEdgeOutsideParent);
  const CEdgeAttachment free(kEdgeFree);
  bool added = true;
  if (header != nullptr) added = layout.Add(*header, 0, outside, outside, outside, free);
  const CEdgeAttachment top = header != nullptr ? CEdgeAttachment(kEdgeBeside, header) : outside;
  added = added && layout.Add(pane, 0, outside, CEdgeAttachment(kEdgeOverlap, &bar), top, outside);
  added = added && layout.Add(bar, 0, free, outside, CEdgeAttachment(kEdgeAligned, &pane),
                              CEdgeAttachment(kEdgeAligned, &pane));
  // The pane's right edge names the bar before the bar has been added, so linking waits until
  // after the last Add.
  layout.Link();
  return added;
}

bool CEntryView::BuildLayouts() {
  bool built = BuildLayout(headerBody_, &header_, body_, verticalBar_) &&
               BuildLayout(bodyAlone_, nullptr, body_, verticalBar_);
  if (built && editor_ != nullptr) {
    built = BuildLayout(headerEditor_, &header_, *editor_, *editorBar_) &&
            BuildLayout(editorAlone_, nullptr, *editor_, *editorBar_);
  }
  return built;
}

CAttachLayout& CEntryView::ActiveLayout() {
  // Without an editor the browsing layout is used even if the owner answers that it is editing.
  if (IsEditing() && editor_ != nullptr) return headerShown_ ? headerEditor_ : editorAlone_;
  return headerShown_ ? headerBody_ : bodyAlone_;
}

void CEntryView::Resize() {
  if (!wired_) return;
  CAttachLayout& layout = ActiveLayout();
  layout.ComputeMinSize();
  layout.Solve();
}

// The answer is not cached, and one ShowEntries call asks several times (for the layout, the
// filling and the repaint), so the owner must not change it in between.
bool CEntryView::IsEditing() const {
  // The Link takes the caller as it is; the owner only reads its own state.
  return isEditingHdl_.IsSet() && isEditingHdl_.Call(const_cast<CEntryView*>(this)) != 0;
}

// The header fetches the word class name while it is built, so a session set after ShowEntries
// does not change the text already there.
void CEntryView::SetPairSession(CPairSession* session) {
  session_ = session;
  header_.SetPairSession(session);
  body_.SetPairSession(session);
  if (editor_ != nullptr) editor_->SetPairSession(session);
}

void CEntryView::ShowEntries(const CTransWordArray* entries, const CObjectPath& path,
                             const CRefString& preselect, uint8_t preselectCode) {
  entries_ = entries;
  // Set before Resize, because ActiveLayout chooses by this flag.
  headerShown_ = entries != nullptr && entries->GetAt(0).GetAlternative(0).IsCompound();
  Resize();
  selectedPart_ = 0;
  if (headerShown_) {
    header_.Build(entries, path);
    header_.Enable();
    header_.Show();
    // Building the header has just selected part 0, so the first part appears below. The caller's
    // preselection is not used for a compound.
    RefreshBody();
  } else {
    header_.Clear();
    header_.Hide();
    if (IsEditing()) {
      if (editor_ != nullptr && entries != nullptr) editor_->EditWordAt(path, entries->GetAt(0));
    } else {
      body_.Build(entries, path, preselect, preselectCode);
    }
  }
  InvalidatePanes();
}

void CEntryView::RefreshBody() {
  if (!headerShown_) return;
  selectedPart_ = header_.GetSelectedItem();
  CObjectPath path;
  // Parts count from 0 and pair indexes from 1, so part 2 reads pair 3.
  path.pairIndex = int32_t(selectedPart_) + 1;
  if (IsEditing()) {
    if (editor_ != nullptr && entries_ != nullptr) editor_->EditWordAt(path, entries_->GetAt(0));
  } else {
    body_.Build(entries_, path, CRefString(), 0);
  }
  InvalidatePanes();
}

void CEntryView::InvalidatePanes() {
  if (headerShown_) header_.Invalidate();
  if (IsEditing()) {
    if (editor_ != nullptr) editor_->Invalidate();
  } else {
    body_.Invalidate();
  }
}

bool CEntryView::ExecuteCommand(uint16_t command) { return header_.ExecuteCommand(command); }

void CEntryView::Redraw() {
  if (IsEditing()) return;
  // Through a paint, which erases first: laying out over the old picture
  // would toggle the highlight off again.
  if (headerShown_) {
    header_.Invalidate();
    header_.Update();
  }
  body_.Invalidate();
  body_.Update();
}

const sv::Bitmap& CEntryView::GetMark(int mark) const {
  static const CNeverDestroyed<sv::Bitmap> none;
  // A reference needs an object behind it, so marks outside 1 to 3 share one default bitmap that
  // is never destroyed.
  return mark >= 1 && mark <= 3 ? marks_[mark - 1] : none.Get();
}

void CEntryView::DrawMark(CScrollControl& pane, int mark, int32_t unit) {
  if (mark < 1 || mark > 3) return;
  sv::Point pen = pane.GetPen();
  // With a unit of 10, marks 1, 2 and 3 are indented by 0, 20 and 40 pixels.
  pen.x += 2 * unit * (mark - 1);
  const sv::Bitmap& bitmap = marks_[mark - 1];
  pane.DrawBitmap(pen, bitmap);
  pen.x += bitmap.GetSizePixel().width;
  pane.SetPen(pen);
}

void CEntryView::GetSelection(CTranslationRecord& record, int32_t& kind) const {
  body_.GetSelection(record, kind);
}

bool CEntryView::SetEditing(bool on) {
  if (!wired_ || editor_ == nullptr) return false;
  if (on) {
    // Hiding comes before showing because the header belongs to both a browsing and an editing
    // layout; the other order would hide it again.
    headerBody_.HideAll();
    bodyAlone_.HideAll();
    (headerShown_ ? headerEditor_ : editorAlone_).ShowAll();
    return true;
  }
  // Asked before anything is hidden, so a refusal leaves the editing layout as it was.
  if (!editor_->QuerySaveChanges(true)) return false;
  headerEditor_.HideAll();
  editorAlone_.HideAll();
  editor_->HideEditor();
  (headerShown_ ? headerBody_ : bodyAlone_).ShowAll();
  return true;
}

long CEntryView::OnHeaderSelect(CEntryHeaderPane*) {
  // The lower pane is refreshed first, so the owner's handler already finds the new part number
  // and its translations.
  RefreshBody();
  headerSelectHdl_.Call(this);
  return 0;
}

long CEntryView::OnBodySelect(CEntryBodyPane*) {
  bodySelectHdl_.Call(this);
  return 0;
}

long CEntryView::OnBodyDoubleClick(CEntryBodyPane*) {
  doubleClickHdl_.Call(this);
  return 0;
}

long CEntryView::OnEditorNotify(CEntryEditor* editor) {
  // Unlike the other Links, this one passes the editor and not the view; the handler's own answer
  // is dropped.
  editorHdl_.Call(editor);
  return 0;
}
