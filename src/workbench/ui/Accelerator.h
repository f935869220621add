// Accelerator: a table of keys and the command ids they stand for, made
// from an Accelerator resource or item by item.
//
// An accelerator works only while it is inserted into the application
// (Application::InsertAccel). A key pressed anywhere in the application's
// windows, while no modal dialog or drop-down list is open, goes to the
// inserted accelerators
// front first; the first that holds the key takes it: its current item
// becomes the key's command id and its select handler runs, and the key
// goes no further. Handlers stack: PushSelectHdl puts one in front,
// PopSelectHdl takes it back.
#pragma once

#include <cstdint>
#include <vector>

#include "workbench/ui/KeyCodes.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Resources.h"

namespace sv {

class Accelerator {
 public:
  Accelerator() = default;
  // IsValid tells whether the resource was there.
  explicit Accelerator(const ResId& resId);
  virtual ~Accelerator() = default;
  Accelerator(const Accelerator&) = delete;
  Accelerator& operator=(const Accelerator&) = delete;

  bool IsValid() const { return valid_; }
  // False when the key is taken already.
  [[nodiscard]] bool InsertItem(uint16_t id, const KeyCode& key);
  uint16_t GetItemCount() const { return uint16_t(items_.size()); }
  // The command id of the key, 0 when it has none.
  uint16_t GetItemId(const KeyCode& key) const;
  uint16_t GetCurItemId() const { return curItemId_; }

  // Takes the key when it holds it (see above).
  bool HandleKey(const KeyCode& key);
  // Calls the select handler in front.
  virtual void Select();
  void PushSelectHdl(const Link& link) { selectHdls_.push_back(link); }
  void PopSelectHdl() {
    if (!selectHdls_.empty()) selectHdls_.pop_back();
  }
  void ChangeSelectHdl(const Link& link) {
    PopSelectHdl();
    PushSelectHdl(link);
  }

 private:
  bool valid_ = false;
  std::vector<SAcceleratorKey> items_;
  std::vector<Link> selectHdls_;
  uint16_t curItemId_ = 0;
};

}  // namespace sv
