// Character sources for reading MDF: the interface the markup lexer reads
// (and itself offers), a source over a file and a source over bytes in
// memory.
//
// Next answers the next byte (0-255) of a character source, or the kind of
// the next token of the lexer; -1 at the end or after an error, the error
// then being the status. A source steps back by up to the length of one
// token (BackUp), which the lexer relies on.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/strings/RefString.h"

class CTextStream;

class CMdfCharSource {
 public:
  virtual ~CMdfCharSource() = default;
  CMdfCharSource(const CMdfCharSource&) = delete;
  CMdfCharSource& operator=(const CMdfCharSource&) = delete;

  virtual int32_t Next() = 0;
  virtual void Rewind() = 0;
  virtual void BackUp(uint32_t n) = 0;
  virtual void GetCurrent(CRefString& out) = 0;

  int32_t GetStatus() const { return status_; }
  // Answers the status and clears it, so that it is reported once.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }

 protected:
  CMdfCharSource() = default;
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  int32_t status_ = 0;
};

// A source of bytes read through a window: Next and short back-ups are
// inline and touch only the window; Fill moves the window (the slow path).
class CMdfByteSource : public CMdfCharSource {
 public:
  int32_t Next() final {
    if (cur_ < end_) return *cur_++;
    return Fill(Position()) ? *cur_++ : -1;
  }
  void BackUp(uint32_t n) final {
    if (n <= static_cast<size_t>(cur_ - begin_)) cur_ -= n;
    else (void)Fill(Position() > n ? Position() - n : 0);
  }
  void Rewind() final { (void)Fill(0); }
  // Appends the bytes before the next `stop` byte that the window holds,
  // at most `max` of them, and steps over them; answers how many.
  size_t TakeUntil(uint8_t stop, std::string& out, size_t max) {
    size_t n = static_cast<size_t>(end_ - cur_);
    if (n > max) n = max;
    const void* found = n == 0 ? nullptr : std::memchr(cur_, stop, n);
    if (found != nullptr) n = static_cast<size_t>(static_cast<const uint8_t*>(found) - cur_);
    out.append(reinterpret_cast<const char*>(cur_), n);
    cur_ += n;
    return n;
  }
  void GetCurrent(CRefString& out) final;
  // The source position of the next byte.
  uint64_t Position() const { return windowStart_ + static_cast<uint64_t>(cur_ - begin_); }

 protected:
  CMdfByteSource() = default;
  // Makes the window start at the position; false (an empty window) at the
  // end or on an error, which goes into the status.
  virtual bool Fill(uint64_t position) = 0;
  void SetWindow(uint64_t start, const uint8_t* bytes, size_t count) {
    windowStart_ = start;
    begin_ = cur_ = bytes;
    end_ = bytes + count;
  }

 private:
  const uint8_t* begin_ = nullptr;
  const uint8_t* cur_ = nullptr;
  const uint8_t* end_ = nullptr;
  uint64_t windowStart_ = 0;
};

// The bytes of a file, read in byte mode (no line-end translation). A name
// with a path is used as it stands, a bare name in the working directory
// role. Status kMdfStatusNoSource when the file cannot be opened.
class CMdfFileSource final : public CMdfByteSource {
 public:
  explicit CMdfFileSource(const CRefString& name);
  ~CMdfFileSource() override;

  int32_t GetSize() const { return size_; }

 protected:
  bool Fill(uint64_t position) override;

 private:
  std::unique_ptr<CTextStream> stream_;
  std::unique_ptr<uint8_t[]> window_;
  int32_t size_ = 0;
};

// Bytes held in memory (copied), for texts that never were a file.
class CMdfMemorySource final : public CMdfByteSource {
 public:
  explicit CMdfMemorySource(std::string bytes) : bytes_(std::move(bytes)) { (void)Fill(0); }

 protected:
  bool Fill(uint64_t position) override;

 private:
  std::string bytes_;
};
