// CBlockDyn: a copy-on-write handle on a pooled body of raw bytes.
//
// A value type: copying shares the body (a pointer copy and a count
// increment); every change first makes the body unshared, so other holders
// keep their bytes. The null body is the empty block, whose data is a shared
// zero byte. Bodies come from the byte-block front end (StringBody.h), which
// never fails: exhausted memory ends the program through ReportError(0).
#pragma once

#include <cstdint>

#include "base/strings/StringBody.h"

class CBlockDyn {
 public:
  CBlockDyn() = default;
  CBlockDyn(const CBlockDyn& other) : body_(other.body_) {  // Share
    if (body_ != nullptr) ++body_->refCount;
  }
  CBlockDyn& operator=(const CBlockDyn& other);  // Assign
  CBlockDyn(CBlockDyn&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
  CBlockDyn& operator=(CBlockDyn&& other) noexcept;
  ~CBlockDyn() { Release(); }

  // REQUIRES: bytes is not null unless length is 0; a null source with a
  // non-zero length is fatal (ReportError(0)). A length of 0 gives a body
  // holding no bytes.
  static CBlockDyn FromBytes(const void* bytes, uint32_t length);
  static CBlockDyn FromFill(uint8_t byte, uint32_t length);

  void Share(const CBlockDyn& other) { *this = other; }
  void Assign(const CBlockDyn& other) { *this = other; }
  // Releases the body; the handle becomes the empty block.
  void Release() {
    if (body_ != nullptr) ReleaseBody(body_);
    body_ = nullptr;
  }

  // Address of the content; for an empty block, a shared zero byte.
  const uint8_t* GetData() const;
  // Writable content; makes the body unshared first. Null for an empty block.
  uint8_t* GetWritableData();
  uint32_t GetLength() const { return body_ ? body_->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }

  void AppendByte(uint8_t byte);
  void Append(const CBlockDyn& other);
  // The bytes may lie inside this block's own content.
  void Append(const void* bytes, uint32_t length);
  // Sets the length, growing the body when needed (new bytes are zero).
  void SetLength(uint32_t length);
  // Count bytes from position, cut to what lies behind it; a position at or
  // past the end, or a count of 0, gives the empty block.
  CBlockDyn Mid(uint32_t position, uint32_t count) const;

  // The byte-block front end.
  static SBody* AllocBody(uint32_t request);
  static void ReleaseBody(SBody* body);
  static void MakeUnique(SBody*& handle, uint32_t capacity);

  // The fatal error handler: "ERROR in CBlockDyn object: ", then for code 0
  // "memory allocation failure", through the message hook; exits with 1.
  [[noreturn]] static void ReportError(int code);

  SBody* GetBody() const { return body_; }

 private:
  SBody* body_ = nullptr;
};

// Builds the reserve pool and the shared zero block; runs at start-up (from
// the first static initialiser that includes StringBody.h). Idempotent.
void InitBlockDyn();
// Releases the shared zero block; runs at program exit.
void EndBlockDyn();
