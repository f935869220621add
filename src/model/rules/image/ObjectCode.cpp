#include "model/rules/image/ObjectCode.h"

#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"
#include "model/rules/CompilerStatus.h"

CObjectCode::~CObjectCode() { FreeCode(); }

void CObjectCode::FreeCode() {
  delete[] code_;
  code_ = nullptr;
  codeLength_ = 0;
  capacity_ = 0;
}

bool CObjectCode::Reserve(uint32_t n) {
  if (n > kMaxCodeLength) {
    SetStatus(kStatusTooMany);
    FreeCode();
    return false;
  }
  if (code_ != nullptr && capacity_ >= n) return true;
  const uint32_t capacity = n + 128;
  uint8_t* code = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) uint8_t[capacity];
  if (code == nullptr) {
    SetStatus(kStatusOutOfMemory);
    FreeCode();
    return false;
  }
  // Only the bytes the old buffer holds: the length may already have been
  // set for code that is still to be copied in.
  const uint32_t keep = code_ == nullptr ? 0 : (codeLength_ < capacity_ ? codeLength_ : capacity_);
  if (keep != 0) std::memcpy(code, code_, keep);
  delete[] code_;
  code_ = code;
  codeLength_ = keep;
  capacity_ = capacity;
  return true;
}

bool CObjectCode::AppendCode(const void* bytes, uint32_t count) {
  if (count == 0) return true;
  if (count > kMaxCodeLength || codeLength_ + count > kMaxCodeLength) return Reserve(kMaxCodeLength + 1);
  if (!Reserve(codeLength_ + count)) return false;
  std::memcpy(code_ + codeLength_, bytes, count);
  codeLength_ += count;
  return true;
}

CBlockDyn CObjectCode::BuildImage() {
  FixUp();
  if (status_ == 0 && pool_.GetStatus() != 0) SetStatus(pool_.GetStatus());
  if (status_ != 0) return CBlockDyn();
  const uint32_t poolLength = pool_.GetImageLength();
  const uint32_t nameBytes = TerminatedTextLength(name_);
  const uint64_t total = 1ull + nameBytes + 4 + poolLength + 2 + codeLength_;
  if (poolLength > CConstantPool::kMaxImageLength || total > kMaxImageLength) {
    SetStatus(kStatusTooMany);
    return CBlockDyn();
  }
  CBlockDyn image = CBlockDyn::FromFill(0, static_cast<uint32_t>(total));
  CByteWriter writer(image.GetWritableData(), image.GetLength());
  writer.WriteByte(kind_);
  writer.WriteTerminated(name_);
  writer.WriteUInt16(entryOffset_);
  writer.WriteUInt16(static_cast<uint16_t>(poolLength));
  if (!pool_.WriteImage(writer)) {
    SetStatus(pool_.GetStatus() != 0 ? pool_.GetStatus() : kStatusTooMany);
    return CBlockDyn();
  }
  writer.WriteUInt16(static_cast<uint16_t>(codeLength_));
  writer.WriteBytes(GetCode(), codeLength_);
  return image;
}

bool CObjectCode::ReadImage(const uint8_t* data, uint32_t length) {
  status_ = 0;
  pool_.Clear();
  kind_ = 0;
  name_.Empty();
  entryOffset_ = 0;
  codeLength_ = 0;

  CByteReader reader(data, length);
  uint16_t poolLength = 0;
  uint16_t codeLength = 0;
  const uint8_t* poolBytes = nullptr;
  bool ok = reader.ReadByte(kind_) && reader.ReadTerminated(name_) && reader.ReadUInt16(entryOffset_) &&
            reader.ReadUInt16(poolLength) && (poolBytes = reader.Take(poolLength)) != nullptr &&
            pool_.Deserialize(poolBytes, poolLength) && reader.ReadUInt16(codeLength);
  // Code of the length stated, and nothing after it; execution starts
  // inside it.
  ok = ok && codeLength != 0 && codeLength <= kMaxCodeLength && reader.GetRemaining() == codeLength &&
       entryOffset_ < codeLength;
  // Room first, then the length: the buffer never claims bytes it lacks.
  if (ok && Reserve(codeLength)) {
    std::memcpy(code_, data + reader.GetPosition(), codeLength);
    codeLength_ = codeLength;
    return true;
  }
  pool_.Clear();
  codeLength_ = 0;
  SetStatus(kStatusMalformedImage);
  return false;
}

CBlockDyn MakeKeyedRuleImage() {
  static constexpr uint8_t kImage[16] = {
      kProcedureKeyedRule, 'q', 'q', 'q', 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0xC1};
  return CBlockDyn::FromBytes(kImage, sizeof kImage);
}
