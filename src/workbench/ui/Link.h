// Link: the handler of a control or service, an (object, function) pair.
// The window layer calls a Link only when both halves are set; an unset
// Link is called as a no-op answering 0. The caller passes itself, so one
// handler can serve several controls.
//
// Bind a member function with Link::Of<&Class::Method>(object); the method
// takes a pointer to the caller's class and answers long or nothing.
// A value; copying copies the pair.
#pragma once

#include <type_traits>

namespace sv {

class Link {
 public:
  using Function = long (*)(void* object, void* caller);

  constexpr Link() = default;
  constexpr Link(void* object, Function function) : object_(object), function_(function) {}

  template <auto Method, class T>
  static Link Of(T* object) {
    return Link(object, &Trampoline<Method, T>);
  }

  bool IsSet() const { return object_ != nullptr && function_ != nullptr; }
  long Call(void* caller) const { return IsSet() ? function_(object_, caller) : 0; }
  void* GetObject() const { return object_; }
  Function GetFunction() const { return function_; }
  bool operator==(const Link&) const = default;

 private:
  template <class M>
  struct MethodTraits;
  template <class R, class C, class A>
  struct MethodTraits<R (C::*)(A*)> {
    using Result = R;
    using Argument = A;
  };

  template <auto Method, class T>
  static long Trampoline(void* object, void* caller) {
    using Traits = MethodTraits<decltype(Method)>;
    auto* self = static_cast<T*>(object);
    auto* argument = static_cast<typename Traits::Argument*>(caller);
    if constexpr (std::is_void_v<typename Traits::Result>) {
      (self->*Method)(argument);
      return 0;
    } else {
      return static_cast<long>((self->*Method)(argument));
    }
  }

  void* object_ = nullptr;
  Function function_ = nullptr;
};

}  // namespace sv
