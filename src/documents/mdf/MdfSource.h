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
#include <memory>
#include <string>

#include "base/RefString.h"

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

// The bytes of a file, read in byte mode (no line-end translation). A name
// with a path is used as it stands, a bare name in the working directory
// role. Status kMdfStatusNoSource when the file cannot be opened.
class CMdfFileSource final : public CMdfCharSource {
 public:
  explicit CMdfFileSource(const CRefString& name);
  ~CMdfFileSource() override;

  int32_t Next() override;
  void Rewind() override;
  void BackUp(uint32_t n) override;
  void GetCurrent(CRefString& out) override;
  int32_t GetSize() const { return size_; }

 private:
  void TakeStreamError();

  std::unique_ptr<CTextStream> stream_;
  int32_t last_ = -1;
  int32_t size_ = 0;
};

// Bytes held in memory (copied), for texts that never were a file.
class CMdfMemorySource final : public CMdfCharSource {
 public:
  explicit CMdfMemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  int32_t Next() override {
    last_ = position_ < bytes_.size() ? static_cast<uint8_t>(bytes_[position_++]) : -1;
    return last_;
  }
  void Rewind() override { position_ = 0; }
  void BackUp(uint32_t n) override { position_ = n > position_ ? 0 : position_ - n; }
  void GetCurrent(CRefString& out) override;

 private:
  std::string bytes_;
  size_t position_ = 0;
  int32_t last_ = -1;
};
