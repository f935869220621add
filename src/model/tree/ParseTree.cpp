/*
 * Grows the root's array of node handles, hands out its 1-based positions and writes the tree
 * dump. Growth goes through Regrow, which allocates before it touches the old items, so a failed
 * attempt loses nothing; such failures end in Fail, which records them in the array and in its
 * sink. AddTopNode answers the count after appending, which leaves 0 free to mean failure. Format
 * follows the links in a loop with a depth counter, so a deep tree costs no stack.
 */
#include "model/tree/ParseTree.h"

#include <new>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"

namespace {

// The registry's first block, and its growth factor's parts (half again).
constexpr uint32_t kFirstBlock = 8;

CObjectRef* AllocateHandles(uint32_t count) {
  if (ShouldFailAllocation(kTreeRegistryAllocations)) return nullptr;
  return new (std::nothrow) CObjectRef[count];
}

}  // namespace

// --- CObjectRefArray ---

void CObjectRefArray::Clear() {
  // The block is detached first: releasing a handle may free a node whose
  // destruction reaches this array again.
  CObjectRef* items = items_;
  items_ = nullptr;
  count_ = capacity_ = 0;
  delete[] items;
}

bool CObjectRefArray::Fail() {
  status_ = kStatusOutOfMemory;
  if (sink_ != nullptr) *sink_ = kStatusOutOfMemory;
  return false;
}

bool CObjectRefArray::Regrow(uint32_t capacity) {
  CObjectRef* block = AllocateHandles(capacity);
  if (block == nullptr) return Fail();
  const uint32_t kept = count_ < capacity ? count_ : capacity;
  for (uint32_t i = 0; i < kept; ++i) block[i] = std::move(items_[i]);
  CObjectRef* old = items_;
  items_ = block;
  capacity_ = capacity;
  count_ = kept;
  // Freed only after the members describe the new block, since handles cut off by a smaller
  // capacity are released here and may destroy nodes.
  delete[] old;
  return true;
}

bool CObjectRefArray::Append(const CObjectRef& node) {
  if (count_ == capacity_) {
    if (capacity_ > UINT32_MAX / 2) return Fail();
    // Growth from empty runs 8, 12, 18, 27; the test above keeps the sum within 32 bits.
    const uint32_t grown = capacity_ < kFirstBlock ? kFirstBlock : capacity_ + capacity_ / 2;
    if (!Regrow(grown)) return false;
  }
  items_[count_++] = node;
  return true;
}

const CObjectRef& CObjectRefArray::GetAt(uint32_t index) const {
  static const CNeverDestroyed<CObjectRef> empty;
  return index < count_ ? items_[index] : empty.Get();
}

bool CObjectRefArray::Resize(uint32_t n) {
  if (n == 0) {
    Clear();
    return true;
  }
  if (!Regrow(n)) return false;
  // Regrow counted only the kept items; the added handles are empty. Two items resized to 5 leave
  // indexes 2 to 4 empty.
  count_ = n;
  return true;
}

bool CObjectRefArray::Reserve(uint32_t n) {
  if (n < capacity_) return true;
  // Asking for 10 gives a block of 16.
  return Regrow(n + n / 2 + 1);
}

// --- CParseTree ---

int32_t CParseTree::AddTopNode(const CObjectRef& node) {
  if (registry_.GetCount() >= static_cast<uint32_t>(INT32_MAX)) return 0;
  if (!registry_.Append(node)) return 0;
  return static_cast<int32_t>(registry_.GetCount());
}

CObjectRef CParseTree::GetTopNode(uint32_t n) const {
  if (n == 0 || n > registry_.GetCount()) return CObjectRef();
  return registry_.GetAt(n - 1);
}

namespace {

void AppendLine(CRefString& text, int32_t depth) {
  text.AppendChar('\n');
  if (depth > 0) text += CRefString::FromFill(' ', 4 * static_cast<uint32_t>(depth));
}

}  // namespace

CRefString CParseTree::Format() const {
  CRefString text("Tree");
  int32_t depth = 1;
  AppendLine(text, depth);
  text.AppendChar('/');
  CObjectRef node = GetFirstChild();
  if (node.IsEmpty()) {
    AppendLine(text, depth);
    text.AppendChar('\\');
    return text;
  }
  CObjectRef last;  // the node of the current level written last
  for (;;) {
    while (!node.IsEmpty()) {
      AppendLine(text, depth);
      text += node.Format();
      CObjectRef child = node.GetFirstChild();
      if (!child.IsEmpty()) {
        ++depth;
        AppendLine(text, depth);
        text.AppendChar('/');
        node = std::move(child);
        continue;
      }
      last = node;
      node = node.GetNextSibling();
    }
    // The level is finished and node is empty, so the way up starts from the node written last.
    // Each pass closes one level and goes on with the parent's next sibling; when there is none,
    // the inner loop is skipped and the parent serves as last.
    CObjectRef parent = last.GetParent();
    if (parent.IsEmpty()) {
      text.AppendText("error");
      return text;
    }
    AppendLine(text, depth);
    text.AppendChar('\\');
    --depth;
    if (parent.GetObject() == this) return text;
    node = parent.GetNextSibling();
    last = std::move(parent);
  }
}

// --- Factories ---

CObjectRef MakeParseTree() {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CParseTree());
}

CObjectRef MakeMarkerNode(int32_t start) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CMarkerNode(static_cast<uint8_t>(start)));
}
