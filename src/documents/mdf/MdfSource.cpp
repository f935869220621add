#include "documents/mdf/MdfSource.h"

#include "base/FileRoles.h"
#include "base/TextStream.h"
#include "documents/mdf/MdfStatus.h"

namespace {
constexpr int kWorkRole = 2;
}

CMdfFileSource::CMdfFileSource(const CRefString& name)
    : stream_(OpenTextStreamByRole(kWorkRole, name, 'b')) {
  if (stream_ == nullptr) {
    SetStatus(kMdfStatusNoSource);
    return;
  }
  size_ = GetFileSizeByRole(kWorkRole, name, 0);
}

CMdfFileSource::~CMdfFileSource() = default;

int32_t CMdfFileSource::Next() {
  last_ = stream_ != nullptr ? stream_->GetChar() : -1;
  if (last_ < 0 && stream_ != nullptr && stream_->HasError()) SetStatus(stream_->GetError());
  return last_;
}

void CMdfFileSource::TakeStreamError() {
  if (stream_ != nullptr && stream_->HasError()) SetStatus(stream_->GetError());
}

void CMdfFileSource::Rewind() {
  if (stream_ == nullptr) return;
  stream_->SetPosition(0);
  TakeStreamError();
}

void CMdfFileSource::BackUp(uint32_t n) {
  if (stream_ == nullptr) return;
  const int64_t position = static_cast<int64_t>(stream_->GetPosition()) - n;
  stream_->SetPosition(position < 0 ? 0 : static_cast<int32_t>(position));
  TakeStreamError();
}

void CMdfFileSource::GetCurrent(CRefString& out) {
  out = last_ > 0 ? CRefString::FromChar(static_cast<char>(last_)) : CRefString();
}

void CMdfMemorySource::GetCurrent(CRefString& out) {
  out = last_ > 0 ? CRefString::FromChar(static_cast<char>(last_)) : CRefString();
}
