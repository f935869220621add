#include "base/strings/BlockDyn.h"

#include <cstdlib>
#include <cstring>

#include "base/core/MessageHook.h"
#include "base/strings/ReservePool.h"

namespace {

// The shared block whose zero byte stands in for the content of every empty
// block. Until it exists (or after exit has released it) a constant zero
// byte does the same job, so GetData is safe from any static initialiser.
constinit SBody* gZeroBlock = nullptr;
constexpr uint8_t kZeroByte = 0;

[[noreturn]] void ReportBlockError(int code) {
  CallMessageHook("ERROR in CBlockDyn object: ");
  if (code == 0) CallMessageHook("memory allocation failure");
  std::exit(1);
}

using ErrorHandler = void (*)(int code);
// The table of fatal error handlers; only its first entry is ever called.
constexpr ErrorHandler kErrorHandlers[] = {&ReportBlockError};

// A length no body can hold is exhausted memory: the program ends.
uint32_t JoinedLength(uint32_t length, uint32_t added) {
  if (added > UINT32_MAX - length) CBlockDyn::ReportError(0);
  return length + added;
}

}  // namespace

void InitBlockDyn() {
  CReservePool& pool = TheReservePool();
  if (!pool.IsInitialised()) pool.Init(CReservePool::kDefaultSize);
  if (gZeroBlock == nullptr) {
    CBlockDyn zero = CBlockDyn::FromFill(0, 1);
    gZeroBlock = zero.GetBody();
    ++gZeroBlock->refCount;  // the global keeps its own reference
  }
}

void EndBlockDyn() {
  SBody* zero = gZeroBlock;
  gZeroBlock = nullptr;
  CBlockDyn::ReleaseBody(zero);
}

SBody* CBlockDyn::AllocBody(uint32_t request) { return BlockFrontEnd().Alloc(request); }
void CBlockDyn::ReleaseBody(SBody* body) { BlockFrontEnd().Release(body); }
void CBlockDyn::MakeUnique(SBody*& handle, uint32_t capacity) {
  BlockFrontEnd().MakeUnique(handle, capacity);
}

void CBlockDyn::ReportError(int code) {
  kErrorHandlers[0](code);
  std::exit(1);  // a handler that returns must not let the caller go on
}

CBlockDyn& CBlockDyn::operator=(const CBlockDyn& other) {
  if (body_ == other.body_) return *this;
  if (other.body_ != nullptr) ++other.body_->refCount;
  Release();
  body_ = other.body_;
  return *this;
}

CBlockDyn& CBlockDyn::operator=(CBlockDyn&& other) noexcept {
  if (this != &other) {
    Release();
    body_ = other.body_;
    other.body_ = nullptr;
  }
  return *this;
}

CBlockDyn CBlockDyn::FromBytes(const void* bytes, uint32_t length) {
  CBlockDyn block;
  if (bytes == nullptr) {
    if (length != 0) ReportError(0);
    return block;
  }
  MakeUnique(block.body_, length);
  std::memcpy(block.body_->Content(), bytes, length);
  block.body_->length = length;
  return block;
}

CBlockDyn CBlockDyn::FromFill(uint8_t byte, uint32_t length) {
  CBlockDyn block;
  MakeUnique(block.body_, length);
  std::memset(block.body_->Content(), byte, length);
  block.body_->length = length;
  return block;
}

const uint8_t* CBlockDyn::GetData() const {
  if (body_ != nullptr) return reinterpret_cast<const uint8_t*>(body_->Content());
  if (gZeroBlock != nullptr) return reinterpret_cast<const uint8_t*>(gZeroBlock->Content());
  return &kZeroByte;
}

uint8_t* CBlockDyn::GetWritableData() {
  if (body_ == nullptr) return nullptr;
  MakeUnique(body_, body_->capacity);
  return reinterpret_cast<uint8_t*>(body_->Content());
}

void CBlockDyn::AppendByte(uint8_t byte) {
  const uint32_t length = GetLength();
  const uint32_t joined = JoinedLength(length, 1);
  MakeUnique(body_, joined);
  body_->Content()[length] = static_cast<char>(byte);
  body_->length = joined;
}

void CBlockDyn::Append(const CBlockDyn& other) {
  const uint32_t added = other.GetLength();
  if (added == 0) return;
  // Holding the other body keeps it alive (and our body shared, hence
  // copied) when both handles name the same body.
  const CBlockDyn source(other);
  const uint32_t length = GetLength();
  const uint32_t joined = JoinedLength(length, added);
  MakeUnique(body_, joined);
  std::memcpy(body_->Content() + length, source.body_->Content(), added);
  body_->length = joined;
}

void CBlockDyn::Append(const void* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0) return;
  const uint32_t old = GetLength();
  // Bytes from our own content would move (or die) with a new body: keep
  // the old body alive through a second reference while copying.
  CBlockDyn keep;
  if (body_ != nullptr) {
    const auto start = reinterpret_cast<uintptr_t>(body_->Content());
    const auto at = reinterpret_cast<uintptr_t>(bytes);
    if (at >= start && at < start + body_->capacity) keep = *this;
  }
  const uint32_t joined = JoinedLength(old, length);
  MakeUnique(body_, joined);
  std::memmove(body_->Content() + old, bytes, length);
  body_->length = joined;
}

void CBlockDyn::SetLength(uint32_t length) {
  const uint32_t old = GetLength();
  if (length == 0 && body_ == nullptr) return;
  MakeUnique(body_, length);
  if (length > old) std::memset(body_->Content() + old, 0, length - old);
  body_->length = length;
}

CBlockDyn CBlockDyn::Mid(uint32_t position, uint32_t count) const {
  const uint32_t length = GetLength();
  if (position >= length || count == 0) return CBlockDyn();
  if (count > length - position) count = length - position;
  return FromBytes(body_->Content() + position, count);
}
