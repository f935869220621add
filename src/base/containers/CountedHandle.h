// The one counted, copy-on-write handle. A body derives from CCountedBody,
// which holds its reference count; TCountedHandle<Body> shares the body
// between copies and deletes it when the last handle lets go.
//
// Promises: copying and assigning share (assignment takes the new share
// before it drops the old, so a body held only through the handle being
// assigned survives self-assignment and aliasing); moving steals; Release
// drops this share and deletes the body exactly once, with the last share.
// Before a write the owner calls MakeUnique, which copies a shared body and
// leaves an unshared one alone.
//
// Nothing here throws. Every allocation goes through the allocation seam
// (base/AllocationFailure.h) at the site the caller names, then through
// nothrow new; when it fails the call answers false, the handle holds no
// body, and every other sharer keeps its body untouched. The owner turns
// that false into its status (kStatusOutOfMemory); the handle keeps none.
//
// Not thread-safe: the count is a plain integer, as every body here is
// used by one thread at a time.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "base/core/AllocationFailure.h"

// The count a body carries. A copy of a body is a new, unshared body, so
// copying and assigning never carry the count along.
class CCountedBody {
 public:
  // How many handles share this body.
  int32_t GetRefCount() const { return refCount_; }

 protected:
  CCountedBody() = default;
  CCountedBody(const CCountedBody&) {}
  CCountedBody& operator=(const CCountedBody&) { return *this; }
  ~CCountedBody() = default;

 private:
  template <typename>
  friend class TCountedHandle;
  int32_t refCount_ = 0;
};

template <typename Body>
class TCountedHandle {
 public:
  // No body.
  TCountedHandle() = default;
  // Takes a share of an existing body (null: no body).
  explicit TCountedHandle(Body* body) : body_(body) {
    if (body_ != nullptr) ++body_->CCountedBody::refCount_;
  }
  TCountedHandle(const TCountedHandle& other) : TCountedHandle(other.body_) {}
  TCountedHandle(TCountedHandle&& other) noexcept : body_(std::exchange(other.body_, nullptr)) {}
  TCountedHandle& operator=(const TCountedHandle& other) {
    // The new share first: the other may be held only through this handle.
    Body* const incoming = other.body_;
    if (incoming != nullptr) ++incoming->CCountedBody::refCount_;
    Release();
    body_ = incoming;
    return *this;
  }
  TCountedHandle& operator=(TCountedHandle&& other) noexcept {
    if (this != &other) {
      Release();
      body_ = std::exchange(other.body_, nullptr);
    }
    return *this;
  }
  ~TCountedHandle() { Release(); }

  // Drops this share; the last one deletes the body.
  void Release() {
    Body* const body = std::exchange(body_, nullptr);
    if (body != nullptr && --body->CCountedBody::refCount_ == 0) Destroy(body);
  }
  // Drops this share and shares `body` instead (null: no body).
  void Reset(Body* body) { *this = TCountedHandle(body); }

  // Drops this share and makes a new body from the arguments, this
  // handle's alone. False, with no body, when it cannot be allocated.
  template <typename... Args>
  [[nodiscard]] bool MakeNew(const CAllocationSite& site, Args&&... args) {
    Release();
    if (ShouldFailAllocation(site)) return false;
    Reset(new (std::nothrow) Body(std::forward<Args>(args)...));
    return body_ != nullptr;
  }
  // Detach before write: a shared body is copied into one of this handle's
  // own. An unshared body, or none, is left as it is. False, with no body
  // and the other sharers untouched, when the copy cannot be made. A body
  // with a public `Body* Clone() const` is copied through it, and Clone
  // asks the seam itself and answers null for any part that failed;
  // otherwise the site is asked and the copy constructor runs.
  [[nodiscard]] bool MakeUnique(const CAllocationSite& site) {
    if (body_ == nullptr || body_->GetRefCount() == 1) return true;
    Body* const copy = CopyOf(site, *body_);
    // The copy takes its share before ours goes.
    Reset(copy);
    return copy != nullptr;
  }

  Body* Get() const { return body_; }
  Body* operator->() const {
    assert(body_ != nullptr);
    return body_;
  }
  Body& operator*() const {
    assert(body_ != nullptr);
    return *body_;
  }
  bool IsNull() const { return body_ == nullptr; }
  explicit operator bool() const { return body_ != nullptr; }
  // How many handles share the body; 0 without one.
  int32_t GetRefCount() const { return body_ != nullptr ? body_->GetRefCount() : 0; }
  bool IsShared() const { return GetRefCount() > 1; }

  void Swap(TCountedHandle& other) noexcept { std::swap(body_, other.body_); }
  friend bool operator==(const TCountedHandle& a, const TCountedHandle& b) {
    return a.body_ == b.body_;
  }
  friend bool operator==(const TCountedHandle& a, std::nullptr_t) { return a.body_ == nullptr; }

 private:
  static Body* CopyOf(const CAllocationSite& site, const Body& body) {
    if constexpr (requires { { body.Clone() } -> std::same_as<Body*>; }) {
      return body.Clone();
    } else {
      return ShouldFailAllocation(site) ? nullptr : new (std::nothrow) Body(body);
    }
  }
  // The rare path, kept out of line: inlined into a chain of releases it
  // makes GCC see a use after free that the counts rule out.
  [[gnu::noinline]] static void Destroy(Body* body) { delete body; }

  Body* body_ = nullptr;
};
