/*
 * Creates the empty attribute list that a counted reference shares, and supplies the function that
 * later deletes it.
 */
#include "model/EngineContainers.h"

namespace {

void DestroyApplicableAttributeList(CApplicableAttributeList* list) { delete list; }

}  // namespace

bool CApplicableAttributeListRef::Create() {
  ref_.Release();
  auto* list = new (std::nothrow) CApplicableAttributeList;
  if (list == nullptr) return false;
  return ref_.Reset(list, DestroyApplicableAttributeList);
}
