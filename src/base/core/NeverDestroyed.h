// Storage for an object that lives for the whole process and is never
// destroyed: nothing of it runs at exit, so no order of destruction between
// files can reach an object that is already gone. What the object holds
// stays reachable from static storage, so leak checkers do not count it.
//
// With a constexpr constructor of T the holder can be constinit, ready for
// static initialisers of any other file.
#pragma once

#include <utility>

template <typename T>
class CNeverDestroyed {
 public:
  template <typename... Args>
  constexpr explicit CNeverDestroyed(Args&&... args) : holder_(std::forward<Args>(args)...) {}
  CNeverDestroyed(const CNeverDestroyed&) = delete;
  CNeverDestroyed& operator=(const CNeverDestroyed&) = delete;

  constexpr T& Get() { return holder_.value; }
  constexpr const T& Get() const { return holder_.value; }
  T* operator->() { return &holder_.value; }

 private:
  // A union member is destroyed only by its union's destructor, which here
  // does nothing.
  union UHolder {
    template <typename... Args>
    constexpr explicit UHolder(Args&&... args) : value(std::forward<Args>(args)...) {}
    ~UHolder() {}
    T value;
  } holder_;
};
