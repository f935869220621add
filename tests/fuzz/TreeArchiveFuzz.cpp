// The tree archive's node records: the input is read as one node reference
// (with every node it links to). A tree the reader hands out must be sound
// enough to walk and print, and must write bytes that read back and write
// again to the same bytes.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <cstring>

#include "model/elements/ParseArchive.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TreeArchive.h"
#include "model/tree/TreeCursor.h"

namespace tree_archive_fuzz {

namespace tree_archive_fuzz {

bool SameBytes(const CParseArchive& a, const CParseArchive& b) {
  return a.GetSize() == b.GetSize() &&
         (a.GetSize() == 0 || std::memcmp(a.GetBytes(), b.GetBytes(), a.GetSize()) == 0);
}

// Visits every node of the tree above the node read and prints each.
void Walk(const CObjectRef& node) {
  const CObjectRef top = node.GetRoot();
  CTreeCursor cursor(top, CObjectRef());
  cursor.Rewind();
  uint32_t sum = TouchText(top.Format());
  while (cursor.NextPreorder()) {
    const CObjectRef current = cursor.GetCurrentNode();
    sum += TouchText(current.Format()) + TouchText(current.GetText());
    sum += static_cast<uint32_t>(current.GetNodeType());
  }
  KeepResult(sum);
}

}  // namespace tree_archive_fuzz

WB_FUZZ_TARGET(TreeArchive) {
  CParseArchive input(data, static_cast<uint32_t>(size));
  CObjectRef node;
  {
    CTreeArchive reader(input);
    if (!reader.ReadRef(node)) {
      FuzzCheck(node.IsEmpty(), "a refused read hands out no node");
      return 0;
    }
  }
  if (!node.IsEmpty()) tree_archive_fuzz::Walk(node);
  CParseArchive first;
  {
    CTreeArchive writer(first);
    if (!writer.WriteRef(node) || !first.IsOk()) return 0;  // out of memory only
  }
  CParseArchive again(first.GetBytes(), first.GetSize());
  CObjectRef copy;
  {
    CTreeArchive reader(again);
    FuzzCheck(reader.ReadRef(copy), "what the writer wrote reads back");
  }
  FuzzCheck(again.GetBytesLeft() == 0, "the tree read back is the whole of what was written");
  CParseArchive second;
  {
    CTreeArchive writer(second);
    FuzzCheck(writer.WriteRef(copy) && tree_archive_fuzz::SameBytes(first, second), "a tree read back writes the same");
  }
  return 0;
}

}  // namespace tree_archive_fuzz
