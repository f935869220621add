/*
 * Supplies the Fill step that moves the reading window over a file or over memory. The inline Next
 * and BackUp call it when the wanted byte lies outside the window. For example, BackUp(3) at
 * position 65537 in a window starting at 65536 fills again from 65534.
 */
#include "documents/mdf/MdfSource.h"

#include <new>

#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "documents/mdf/MdfStatus.h"

namespace {
constexpr int kWorkRole = 2;
}

constexpr size_t kWindowBytes = 64 * 1024;

void CMdfByteSource::GetCurrent(CRefString& out) {
  const int32_t last = cur_ > begin_ ? cur_[-1] : -1;
  out = last > 0 ? CRefString::FromChar(static_cast<char>(last)) : CRefString();
}

CMdfFileSource::CMdfFileSource(const CRefString& name)
    : stream_(OpenTextStreamByRole(kWorkRole, name, 'b')),
      window_(new (std::nothrow) uint8_t[kWindowBytes]) {
  if (stream_ == nullptr) {
    SetStatus(kMdfStatusNoSource);
    return;
  }
  if (window_ == nullptr) SetStatus(kMdfStatusOutOfRoom);
  size_ = GetFileSizeByRole(kWorkRole, name, 0);
}

CMdfFileSource::~CMdfFileSource() = default;

bool CMdfFileSource::Fill(uint64_t position) {
  // Emptied first, so that after a failure no old bytes are read and Position still answers the
  // requested place.
  SetWindow(position, nullptr, 0);
  if (stream_ == nullptr || window_ == nullptr || position > 0x7FFFFFFF) return false;
  stream_->SetPosition(static_cast<int32_t>(position));
  const uint32_t count = stream_->Read(window_.get(), kWindowBytes);
  if (stream_->HasError()) {
    SetStatus(stream_->GetError());
    return false;
  }
  SetWindow(position, window_.get(), count);
  return count > 0;
}

bool CMdfMemorySource::Fill(uint64_t position) {
  // Clamped so that the pointer below stays within bytes_ or just past its end.
  if (position > bytes_.size()) position = bytes_.size();
  SetWindow(position, reinterpret_cast<const uint8_t*>(bytes_.data()) + position,
            bytes_.size() - position);
  return position < bytes_.size();
}
