#include "model/rules/image/ObjectCode.h"

#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"

CObjectCode::~CObjectCode() { FreeCode(); }

void CObjectCode::FreeCode() {
  DropInstructionClasses();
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
  DropInstructionClasses();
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
  DropInstructionClasses();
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
  DropInstructionClasses();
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

void CObjectCode::DropInstructionClasses() const {
  delete[] classes_;
  delete[] failures_;
  delete[] failureRules_;
  classes_ = nullptr;
  failures_ = nullptr;
  failureRules_ = nullptr;
  classCount_ = 0;
}

const uint16_t* CObjectCode::GetInstructionClasses() const {
  if (classes_ == nullptr && code_ != nullptr && codeLength_ != 0) BuildInstructionClasses();
  return classes_;
}

const uint16_t* CObjectCode::GetFailureTargets() const {
  return GetInstructionClasses() != nullptr ? failures_ : nullptr;
}

const uint16_t* CObjectCode::GetFailureRules() const {
  return GetInstructionClasses() != nullptr ? failureRules_ : nullptr;
}

namespace {

// The instructions already numbered, by their bytes: open addressing over
// a power-of-two table of first offsets (with their sizes).
class CInstructionIndex {
 public:
  CInstructionIndex(const uint8_t* code, uint32_t length) : code_(code) {
    while (size_ < length) size_ *= 2;
    slots_ = new (std::nothrow) SSlot[size_];
  }
  ~CInstructionIndex() { delete[] slots_; }
  CInstructionIndex(const CInstructionIndex&) = delete;
  CInstructionIndex& operator=(const CInstructionIndex&) = delete;

  bool IsReady() const { return slots_ != nullptr; }
  // The number of the instruction's first appearance, or 0 after giving it
  // `next` as its own.
  uint16_t Find(uint32_t position, uint32_t bytes, uint16_t next) {
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < bytes; ++i) hash = (hash ^ code_[position + i]) * 16777619u;
    for (uint32_t i = hash & (size_ - 1);; i = (i + 1) & (size_ - 1)) {
      SSlot& slot = slots_[i];
      if (slot.number == 0) {
        slot = {position, bytes, next};
        return 0;
      }
      if (slot.bytes == bytes && std::memcmp(code_ + slot.position, code_ + position, bytes) == 0) {
        return slot.number;
      }
    }
  }

 private:
  struct SSlot {
    uint32_t position = 0;
    uint32_t bytes = 0;
    uint16_t number = 0;
  };
  const uint8_t* code_;
  // Twice the code's length at least: more slots than instructions.
  uint32_t size_ = 64;
  SSlot* slots_ = nullptr;
};

}  // namespace

void CObjectCode::BuildInstructionClasses() const {
  // The instructions' sizes at their offsets, from one walk.
  uint8_t* const sizes = new (std::nothrow) uint8_t[codeLength_]();
  if (sizes == nullptr) return;
  uint32_t count = 0;
  uint32_t size = 0;
  for (uint32_t at = 0; at < codeLength_ && GetInstructionSize(code_, codeLength_, at, size);
       at += size) {
    // A path of 48 steps and the widest operands stay far below 256 bytes.
    sizes[at] = static_cast<uint8_t>(size);
    ++count;
  }
  uint16_t* const classes = new (std::nothrow) uint16_t[codeLength_]();
  uint16_t* const failures = new (std::nothrow) uint16_t[codeLength_]();
  uint16_t* const failureRules = new (std::nothrow) uint16_t[codeLength_]();
  CInstructionIndex index(code_, count * 2);
  if (classes == nullptr || failures == nullptr || failureRules == nullptr || !index.IsReady()) {
    delete[] sizes;
    delete[] classes;
    delete[] failures;
    delete[] failureRules;
    return;
  }
  uint16_t next = 1;
  for (uint32_t at = 0; at < codeLength_ && sizes[at] != 0; at += sizes[at]) {
    const uint16_t known = index.Find(at, sizes[at], next);
    classes[at] = known != 0 ? known : next++;
  }
  BuildFailureTargets(classes, sizes, failures, failureRules);
  delete[] sizes;
  classes_ = classes;
  failures_ = failures;
  failureRules_ = failureRules;
  classCount_ = next;
}

namespace {

uint32_t WordAt(const uint8_t* code, uint32_t at) {
  return static_cast<uint32_t>(code[at] | (code[at + 1] << 8));
}

// The walk of the failure targets over code whose instructions are
// numbered (classes) and whose jump targets are marked (joins).
class CFailureThreader {
 public:
  static constexpr uint32_t kMaxThreadSteps = 48;

  CFailureThreader(const uint8_t* code, uint32_t length, const uint16_t* classes,
                   const uint8_t* sizes)
      : code_(code), length_(length), classes_(classes) {
    testSizes_ = new (std::nothrow) uint8_t[length]();
    keys_ = new (std::nothrow) uint32_t[length];
    if (testSizes_ == nullptr || keys_ == nullptr) return;
    for (uint32_t at = 0; at < length && sizes[at] != 0; at += sizes[at]) {
      uint32_t key = 0;
      const uint32_t size = FindTestBeforeJump(at, key);
      // A test's size stays below 256: a path of 48 steps and four words.
      testSizes_[at] = static_cast<uint8_t>(size);
      keys_[at] = key;
    }
  }
  ~CFailureThreader() {
    delete[] testSizes_;
    delete[] keys_;
  }
  CFailureThreader(const CFailureThreader&) = delete;
  CFailureThreader& operator=(const CFailureThreader&) = delete;

  bool IsReady() const { return testSizes_ != nullptr && keys_ != nullptr; }
  // FindTestBeforeJump as found for every instruction beforehand.
  uint32_t TestBeforeJump(uint32_t at, uint32_t& key) const {
    key = keys_[at];
    return testSizes_[at];
  }

 private:
  // The test at `at` when a JumpIfFalse that lies whole in the code
  // follows it: its size up to that jump, and in `key` what identifies its
  // answer. A test is a self-contained test, or a read, a PushConstant and
  // a compare (Word == "dog"), identified by the classes of the read and
  // the constant and by the compare. Size 0 for anything else.
  uint32_t FindTestBeforeJump(uint32_t at, uint32_t& key) const {
    uint32_t size = 0;
    const uint8_t opcode = code_[at];
    const SSelfContainedTest test = kSelfContainedTests[opcode];
    if (classes_[at] == 0) return 0;
    if (test.fixed != 0) {
      size = 1u + (test.withPath ? 1u + code_[at + 1] : 0u) + test.fixed;
      key = classes_[at];
    } else if (opcode == kOpPushSynthAttr) {
      // The read: a path, then 4 bytes; the constant: 3; the compare: 1.
      const uint32_t constant = at + 1u + 1u + code_[at + 1] + 4u;
      const uint32_t compare = constant + 3;
      if (compare >= length_ || classes_[constant] == 0 || classes_[compare] == 0 ||
          code_[constant] != kOpPushConstant ||
          (code_[compare] != kOpCompareEqual && code_[compare] != kOpCompareNotEqual)) {
        return 0;
      }
      size = compare + 1 - at;
      key = (1u << 31) | (static_cast<uint32_t>(classes_[at]) << 16) |
            (static_cast<uint32_t>(classes_[constant]) << 1) |
            (code_[compare] == kOpCompareNotEqual ? 1u : 0u);
    } else {
      return 0;
    }
    const uint32_t jump = at + size;
    if (jump >= length_ || classes_[jump] == 0 || code_[jump] != kOpJumpIfFalse) return 0;
    return size;
  }

 public:
  // Where a failure of the test `failed` that jumps to `at` leads, with the
  // tests in `passed` known to answer true.
  // `rule` becomes one past the number of the last rule mark passed over,
  // or stays.
  uint32_t Thread(uint32_t at, uint32_t failed, const uint32_t* passed, uint32_t passedCount,
                  uint32_t& rule) const {
    // A bound on the walk: jumps of pure code may run in a circle, and
    // every test's walk costs its steps once per procedure.
    for (uint32_t step = 0; step < kMaxThreadSteps && at < length_ && classes_[at] != 0; ++step) {
      if (code_[at] == kOpBeginRule && at + 3 <= length_ && WordAt(code_, at + 1) < 0xFFFF) {
        rule = WordAt(code_, at + 1) + 1;
        at += 3;
        continue;
      }
      if (code_[at] == kOpJump) {
        const uint32_t target = WordAt(code_, at + 1);
        if (target >= length_) break;
        at = target;
        continue;
      }
      uint32_t tested = 0;
      const uint32_t size = TestBeforeJump(at, tested);
      if (size == 0) break;
      if (tested == failed) {
        const uint32_t target = WordAt(code_, at + size + 1);
        if (target >= length_) break;
        at = target;
      } else if (Contains(passed, passedCount, tested)) {
        at += size + 3;
      } else {
        break;
      }
    }
    return at;
  }

 private:
  static bool Contains(const uint32_t* items, uint32_t count, uint32_t item) {
    for (uint32_t i = 0; i < count; ++i) {
      if (items[i] == item) return true;
    }
    return false;
  }
  const uint8_t* code_;
  uint32_t length_;
  const uint16_t* classes_;
  uint8_t* testSizes_ = nullptr;
  uint32_t* keys_ = nullptr;
};

}  // namespace

namespace {

// Whether a jump leads into the test of `size` bytes at `at` or to the
// jump after it: the test's parts would not all run on the way there.
bool JoinsWithin(const bool* joins, uint32_t at, uint32_t size) {
  for (uint32_t i = 1; i <= size; ++i) {
    if (joins[at + i]) return true;
  }
  return false;
}

}  // namespace

void CObjectCode::BuildFailureTargets(const uint16_t* classes, const uint8_t* sizes,
                                      uint16_t* failures, uint16_t* failureRules) const {
  bool* const joins = new (std::nothrow) bool[codeLength_]();
  if (joins == nullptr) return;
  if (entryOffset_ < codeLength_) joins[entryOffset_] = true;
  for (uint32_t at = 0; at < codeLength_ && classes[at] != 0; at += sizes[at]) {
    const uint8_t opcode = code_[at];
    if (opcode == kOpJump || opcode == kOpJumpIfTrue || opcode == kOpJumpIfFalse) {
      const uint32_t target = WordAt(code_, at + 1);
      if (target < codeLength_) joins[target] = true;
    }
  }
  const CFailureThreader threader(code_, codeLength_, classes, sizes);
  if (!threader.IsReady()) {
    delete[] joins;
    return;
  }
  // The tests passed on the straight way since the last join.
  constexpr uint32_t kMaxPassed = 64;
  uint32_t passed[kMaxPassed];
  uint32_t passedCount = 0;
  for (uint32_t at = 0; at < codeLength_ && classes[at] != 0; at += sizes[at]) {
    if (joins[at]) passedCount = 0;
    const uint8_t opcode = code_[at];
    uint32_t key = 0;
    const uint32_t testSize = threader.TestBeforeJump(at, key);
    if (testSize != 0 && !JoinsWithin(joins, at, testSize)) {
      const uint32_t target = WordAt(code_, at + testSize + 1);
      if (target < codeLength_) {
        // One past the rule number, 0 while no rule mark was passed over.
        uint32_t rule = 0;
        const uint32_t landing = threader.Thread(target, key, passed, passedCount, rule);
        if (landing != target) {
          failures[at] = static_cast<uint16_t>(landing);
          failureRules[at] = static_cast<uint16_t>(rule);
        }
      }
      if (passedCount < kMaxPassed) passed[passedCount++] = key;
    } else if (!kPureOpcodes[opcode] || opcode == kOpJump) {
      // What follows an unconditional jump is reached only by a jump.
      passedCount = 0;
    }
  }
  delete[] joins;
}

CBlockDyn MakeKeyedRuleImage() {
  static constexpr uint8_t kImage[16] = {
      kProcedureKeyedRule, 'q', 'q', 'q', 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0xC1};
  return CBlockDyn::FromBytes(kImage, sizeof kImage);
}
