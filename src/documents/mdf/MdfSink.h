// CMdfSink: where MDF text goes - elements, element lists and raw bytes -
// and CMdfFileSink, the sink over a file.
//
// Every write answers 0 or a status and also keeps the first failure in the
// sink's status: a write is whole (every byte given) or reported, never a
// silent remainder. Font tables are written by the font table itself
// (CMdfFontTable::GetElement), so the sink knows nothing of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/strings/RefString.h"
#include "documents/mdf/MdfElement.h"
#include "documents/mdf/MdfElementList.h"

class CWin32File;

class CMdfSink {
 public:
  virtual ~CMdfSink() = default;
  CMdfSink(const CMdfSink&) = delete;
  CMdfSink& operator=(const CMdfSink&) = delete;

  int32_t GetStatus() const { return status_; }

  int32_t WriteList(const CMdfElementList& list);
  int32_t WriteElement(const CMdfElement& element);
  int32_t WriteChar(char character) { return WriteBytes(&character, 1); }
  int32_t WriteString(const CRefString& text) { return WriteBytes(text.GetText(), text.GetLength()); }
  // Writes all `length` bytes; 0 or the failure (also kept as the status).
  int32_t WriteBytes(const void* bytes, uint32_t length);

 protected:
  CMdfSink() = default;
  // Writes every byte or answers a status.
  virtual int32_t Put(const void* bytes, uint32_t length) = 0;
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  int32_t status_ = 0;
};

// Collects what is written in memory.
class CMdfStringSink final : public CMdfSink {
 public:
  CMdfStringSink() = default;
  const std::string& Text() const { return text_; }

 protected:
  int32_t Put(const void* bytes, uint32_t length) override {
    text_.append(static_cast<const char*>(bytes), length);
    return 0;
  }

 private:
  std::string text_;
};

class CMdfFileSink final : public CMdfSink {
 public:
  // Creates (or truncates) the file; a bare name goes to the temporary
  // directory. Status kMdfStatusNoFile when no file could be made.
  explicit CMdfFileSink(const CRefString& name);
  ~CMdfFileSink() override;

 protected:
  int32_t Put(const void* bytes, uint32_t length) override;

 private:
  std::unique_ptr<CWin32File> file_;
};
