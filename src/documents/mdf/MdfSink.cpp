/*
 * Turns elements into MDF text and hands the bytes to Put, which the derived sink supplies.
 * WriteList goes through WriteElement, and that through WriteBytes. Once a failure is kept there,
 * Put is not called again.
 */
#include "documents/mdf/MdfSink.h"

#include <string>

#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "documents/mdf/MdfStatus.h"

int32_t CMdfSink::WriteBytes(const void* bytes, uint32_t length) {
  if (status_ != 0) return status_;
  if (length == 0) return 0;
  const int32_t status = Put(bytes, length);
  SetStatus(status);
  return status;
}

int32_t CMdfSink::WriteElement(const CMdfElement& element) {
  std::string text;
  // The text is built in full first, so an element that cannot be written leaves no partial bytes
  // in the sink.
  const int32_t status = element.WriteText(text);
  if (status != 0) {
    SetStatus(status);
    return status;
  }
  return WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
}

int32_t CMdfSink::WriteList(const CMdfElementList& list) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const int32_t status = WriteElement(list.GetAt(i));
    // Elements before the failing one stay written.
    if (status != 0) return status;
  }
  return 0;
}

CMdfFileSink::CMdfFileSink(const CRefString& name)
    : file_(CreateFileByRole(kRoleTemporary, name, 0)) {
  if (file_ == nullptr) SetStatus(kMdfStatusNoFile);
  else if (file_->HasError()) SetStatus(file_->GetError());
}

CMdfFileSink::~CMdfFileSink() = default;

int32_t CMdfFileSink::Put(const void* bytes, uint32_t length) {
  if (file_ == nullptr) return kMdfStatusNoFile;
  if (!file_->Write(bytes, length)) return file_->HasError() ? file_->GetError() : kMdfStatusWriteFailed;
  return 0;
}
