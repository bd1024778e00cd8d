#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace tessaron {

template <class Signature>
class FunctionRef;

/// A callback that is borrowed for the length of one call. Never store it.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F>
  requires std::is_invocable_r_v<R, F&, Args...> &&
      (!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>)FunctionRef(F&& callable)
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* target, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...);
        }) {}

  R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  void* callable_;
  R (*call_)(void*, Args...);
};

}  // namespace tessaron
