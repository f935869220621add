// CObjectCode: one compiled rule procedure: its byte code, rule kind, name,
// the code offset where execution starts, and the constant pool its
// instructions name. BuildImage flattens it into the compiled procedure
// image that rule bases store; ReadImage rebuilds it from such an image for
// the interpreter.
//
// The image, little-endian, with n the name's length, P the pool image's
// and N the code's:
//   kind (1) | name, zero byte (n + 1) | entry offset (2) | P (2) |
//   pool image (P) | N (2) | code (N)
// and exactly n + 8 + P + N bytes long. A keyed rule's image is the fixed
// 16 bytes of MakeKeyedRuleImage.
//
// Owns its code buffer and pool; not copyable. The code generator derives
// from it and replaces FixUp (which resolves its branches before an image
// is built). Statuses (sticky until ReadImage): 1 a malformed image, 3000 a
// failed allocation, 3050 code past 32,000 bytes or an image past 65,535
// bytes; a pool failure is taken over when an image is built, so a
// procedure whose constants could not all be stored yields no image.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/rules/image/ConstantPool.h"
#include "model/rules/image/PatternPath.h"

class CObjectCode {
 public:
  static constexpr uint32_t kMaxCodeLength = 32000;
  static constexpr uint32_t kMaxImageLength = 65535;

  CObjectCode() = default;
  CObjectCode(const CObjectCode&) = delete;
  CObjectCode& operator=(const CObjectCode&) = delete;
  virtual ~CObjectCode();

  // Runs before an image is built; nothing here.
  virtual void FixUp() {}

  int32_t GetStatus() const { return status_; }
  uint8_t GetKind() const { return kind_; }
  void SetKind(uint8_t kind) { kind_ = kind; }
  uint16_t GetEntryOffset() const { return entryOffset_; }
  void SetEntryOffset(uint16_t offset) { entryOffset_ = offset; }
  const CRefString& GetName() const { return name_; }
  void SetName(const CRefString& name) { name_ = name; }
  CConstantPool& GetPool() { return pool_; }
  const CConstantPool& GetPool() const { return pool_; }

  // The code bytes, read directly by offset (a shared zero byte when there
  // is no code).
  const uint8_t* GetCode() const { return code_ != nullptr ? code_ : &kNoCode; }
  uint32_t GetCodeLength() const { return codeLength_; }
  uint32_t GetCodeCapacity() const { return capacity_; }

  // The interpreter's count of frames and caches holding the object.
  int32_t GetUseCount() const { return useCount_; }
  int32_t AddUse() { return ++useCount_; }
  int32_t ReleaseUse() { return --useCount_; }

  // Room for n code bytes, keeping the bytes held. Above 32,000: status
  // 3050 and the code dropped; a failed allocation: status 3000 and the
  // code dropped.
  [[nodiscard]] bool Reserve(uint32_t n);
  // Appends code bytes (false, as Reserve, when they do not fit).
  [[nodiscard]] bool AppendCode(const void* bytes, uint32_t count);

  // The compiled image after FixUp; the empty block when the status (or the
  // pool's) is set or the image would pass 65,535 bytes (status 3050).
  CBlockDyn BuildImage();
  // Makes the object the image's procedure: status, pool and code start
  // afresh. A truncated or inconsistent image (a name without its zero
  // byte, fields or pool past the end, no code, code past 32,000 bytes, an
  // entry offset outside the code, bytes left over) gives status 1, an
  // empty pool and no code; kind, name and entry offset keep what was read.
  // Nothing is read outside the image.
  [[nodiscard]] bool ReadImage(const CBlockDyn& image) { return ReadImage(image.GetData(), image.GetLength()); }
  // REQUIRES: data holds length bytes (it may be null only for 0).
  [[nodiscard]] bool ReadImage(const uint8_t* data, uint32_t length);

  // Reads a pattern-path operand of `length` steps at `position` and moves
  // the position past it; length 0 is the one-step path "1". A length above
  // 48 or steps past the code end mark the image malformed (status 1,
  // false, the path "1", the position unchanged).
  [[nodiscard]] bool ReadPatternPath(uint32_t& position, CPatternPath& path, uint8_t length);
  // The same with the length byte read at `position` first.
  [[nodiscard]] bool ReadPatternPath(uint32_t& position, CPatternPath& path);

  // For each offset where an instruction of the code starts, a number that
  // byte-identical instructions share (1, 2, ... in order of first
  // appearance); 0 at every other offset and from the first instruction on
  // that cannot be walked. Built on first use after the code last changed;
  // null when there is no code or no room for the table. The interpreter
  // keys what it remembers of an instruction's answer on these numbers.
  const uint16_t* GetInstructionClasses() const;
  // One past the highest number of the table (0 without a table).
  uint32_t GetInstructionClassCount() const { return classCount_; }
  // Built with the classes: for a self-contained test (kSelfContainedTests)
  // that a JumpIfFalse follows, the offset where its failure leads once the
  // tests its failure settles are passed over; 0 elsewhere. Its failure
  // settles the tests of its own class (false) and those that passed on the
  // straight way to it since the last place a jump leads to (true), for
  // only pure instructions lie between (kPureOpcodes). So where a rule's
  // disjuncts share their first tests, a failure among those skips every
  // disjunct that repeats them, and the rules after it that begin with the
  // test that failed. Null without a table.
  const uint16_t* GetFailureTargets() const;
  // Where the way to a failure target passes rule marks (BeginRule): one
  // past the number of the last, which the machine takes as its rule
  // number there; 0 where it passes none.
  const uint16_t* GetFailureRules() const;

  // The text of the instruction at `position`, as listings and the rule
  // debugger show it ("1.2.ChildCount(3)", "Return"). An operand missing at
  // the code's end stops the text there; nothing past the code is read.
  // The empty text for a position at or past the end.
  CRefString FormatInstruction(uint32_t position) const;
  // The same text appended to `text` (nothing for a position at or past
  // the end): listings of thousands of instructions build one buffer
  // instead of a string per instruction.
  void AppendInstructionText(uint32_t position, std::string& text) const;

 protected:
  // Keeps the first failure.
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }
  // REQUIRES: Reserve(length) succeeded.
  uint8_t* GetWritableCode() {
    DropInstructionClasses();
    return code_;
  }
  // REQUIRES: length <= the capacity.
  void SetCodeLength(uint32_t length) {
    DropInstructionClasses();
    codeLength_ = length;
  }
  // A generator that starts its code over (the listing generator's retry
  // with smaller blocks): no code, status 0; the pool stays.
  void RestartCode() {
    DropInstructionClasses();
    status_ = 0;
    codeLength_ = 0;
  }

 private:
  static constexpr uint8_t kNoCode = 0;

  void FreeCode();
  // Every change of the code makes the table of instruction classes stale.
  void DropInstructionClasses() const;
  void BuildInstructionClasses() const;
  void BuildFailureTargets(const uint16_t* classes, const uint8_t* sizes, uint16_t* failures,
                           uint16_t* failureRules) const;

  int32_t status_ = 0;
  CConstantPool pool_;
  int32_t useCount_ = 0;
  uint16_t entryOffset_ = 0;
  uint8_t kind_ = 0;
  CRefString name_;
  uint8_t* code_ = nullptr;
  uint32_t codeLength_ = 0;
  uint32_t capacity_ = 0;
  mutable uint16_t* classes_ = nullptr;
  mutable uint16_t* failures_ = nullptr;
  mutable uint16_t* failureRules_ = nullptr;
  mutable uint32_t classCount_ = 0;
};

// The fixed image of a keyed rule: kind 17, the name "qqq", entry offset 0,
// an empty pool and the single instruction Return (16 bytes).
CBlockDyn MakeKeyedRuleImage();
