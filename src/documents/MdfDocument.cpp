#include "documents/MdfDocument.h"

namespace {
// The name a document has before its work file names it.
constexpr const char* kUnnamedDocument = "M2";
}  // namespace

CMdfDocument::CMdfDocument() : fileName_(kUnnamedDocument) {}

int32_t CMdfDocument::TakeConverterError() {
  const int32_t result = converterResult_;
  converterResult_ = 0;
  return result;
}
