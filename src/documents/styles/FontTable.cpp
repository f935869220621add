/*
 * Entries are kept in the order stored and read by position from the back, so position 0 is the
 * newest. FindOrAdd searches for an equal entry and otherwise has SetAt store one under
 * nextIndex_, which SetAt keeps above every stored index.
 */
#include "documents/styles/FontTable.h"

#include "documents/mdf/MdfStatus.h"

uint16_t CMdfFontTable::FindOrAdd(const CMdfFontEntry& entry) {
  // Of equal entries under several indexes, the one stored last is answered.
  for (size_t i = nodes_.size(); i-- > 0;) {
    if (nodes_[i].entry == entry) return static_cast<uint16_t>(nodes_[i].index);
  }
  const uint32_t index = nextIndex_;
  if (!SetAt(index, entry)) return 0;
  return static_cast<uint16_t>(index);
}

bool CMdfFontTable::SetAt(uint32_t index, const CMdfFontEntry& entry) {
  if (index > kMdfMaxFontIndex) {
    if (status_ == 0) status_ = kMdfStatusOutOfRoom;
    return false;
  }
  // Storing under 5000 makes 5001 the next index; storing under a lower index then leaves it
  // alone.
  if (nextIndex_ <= index) nextIndex_ = index + 1;
  for (SNode& node : nodes_) {
    if (node.index == index) {
      // A replaced entry keeps its place, so its position does not change.
      node.entry = entry;
      return true;
    }
  }
  nodes_.push_back({index, entry});
  return true;
}

CMdfFontEntry CMdfFontTable::GetAt(uint32_t position) const {
  return position < nodes_.size() ? nodes_[nodes_.size() - 1 - position].entry : CMdfFontEntry();
}

uint32_t CMdfFontTable::GetIndexAt(uint32_t position) const {
  return position < nodes_.size() ? nodes_[nodes_.size() - 1 - position].index : 0;
}

CMdfElement CMdfFontTable::GetElement(uint32_t position) const {
  if (position >= nodes_.size()) return CMdfElement();
  const SNode& node = nodes_[nodes_.size() - 1 - position];
  return CMdfElement("dh0", CMdfValueRef(kMdfNumber, static_cast<int32_t>(node.index)),
                     CMdfValueRef(node.entry.name), CMdfValueRef(node.entry.second),
                     CMdfValueRef(kMdfNumber, node.entry.number), CMdfValueRef(node.entry.third));
}

void CMdfFontTable::Clear() {
  nodes_.clear();
  nextIndex_ = kMdfFirstFontIndex;
  status_ = 0;
}
