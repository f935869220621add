// CObjectCodeRef: the counted reference through which caches and rule
// frames share one compiled procedure. The count lives in the CObjectCode
// (AddUse/ReleaseUse); the last reference released deletes the code, so a
// procedure a frame still runs outlives its cache entry.
//
// A value: copying raises the count and never allocates; moving steals.
// The status is carried for callers that keep a failure beside the code
// and is 0 otherwise. Not thread-safe, as every holder is one run's.
#pragma once

#include <cstdint>

#include "model/rules/image/ObjectCode.h"

class CObjectCodeRef {
 public:
  CObjectCodeRef() = default;
  // Takes a share of the code (null: an empty reference).
  explicit CObjectCodeRef(CObjectCode* code) : code_(code) {
    if (code_ != nullptr) code_->AddUse();
  }
  CObjectCodeRef(const CObjectCodeRef& other) : status_(other.status_), code_(other.code_) {
    if (code_ != nullptr) code_->AddUse();
  }
  CObjectCodeRef(CObjectCodeRef&& other) noexcept : status_(other.status_), code_(other.code_) {
    other.code_ = nullptr;
  }
  CObjectCodeRef& operator=(const CObjectCodeRef& other) {
    // The new share first: the other may be held only through this one.
    if (other.code_ != nullptr) other.code_->AddUse();
    Release();
    code_ = other.code_;
    status_ = other.status_;
    return *this;
  }
  CObjectCodeRef& operator=(CObjectCodeRef&& other) noexcept {
    if (this != &other) {
      Release();
      code_ = other.code_;
      status_ = other.status_;
      other.code_ = nullptr;
    }
    return *this;
  }
  ~CObjectCodeRef() { Release(); }

  // Drops this share; the code is deleted with its last one.
  void Release() {
    CObjectCode* code = code_;
    code_ = nullptr;
    if (code != nullptr && code->ReleaseUse() <= 0) delete code;
  }

  CObjectCode* Get() const { return code_; }
  bool IsEmpty() const { return code_ == nullptr; }
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

 private:
  int32_t status_ = 0;
  CObjectCode* code_ = nullptr;
};
