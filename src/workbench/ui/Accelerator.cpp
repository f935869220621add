/*
 * Looks keys up in a table and reports a hit through the select handler pushed last. HandleKey
 * stores the id before it calls Select, since the handler receives only the accelerator and reads
 * the id from it.
 */
#include "workbench/ui/Accelerator.h"

#include <algorithm>

namespace sv {

Accelerator::Accelerator(const ResId& resId) {
  const SResource* resource = GetResources().Find(RSC_ACCELERATOR, resId.id);
  if (resource == nullptr) return;
  valid_ = true;
  items_ = resource->keys;
}

bool Accelerator::InsertItem(uint16_t id, const KeyCode& key) {
  if (GetItemId(key) != 0) return false;
  items_.push_back({key, id});
  valid_ = true;
  return true;
}

uint16_t Accelerator::GetItemId(const KeyCode& key) const {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const SAcceleratorKey& item) { return item.key == key; });
  return found == items_.end() ? 0 : found->id;
}

bool Accelerator::HandleKey(const KeyCode& key) {
  const uint16_t id = GetItemId(key);
  // GetItemId returns 0 for an unknown key, so a command id must be nonzero to be handled.
  if (id == 0) return false;
  curItemId_ = id;
  Select();
  return true;
}

void Accelerator::Select() {
  if (!selectHdls_.empty()) selectHdls_.back().Call(static_cast<Accelerator*>(this));
}

}  // namespace sv
