#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename Signature>
class woxFunctionRef;

/// A callable that the caller owns, handed down to be called before the call returns. Unlike `std::function` it
/// never copies the callable nor allocates, which matters on paths run for every object of a page.
template <typename Result, typename... Arguments>
class woxFunctionRef<Result(Arguments...)> {
public:
    template <typename Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, woxFunctionRef> &&
             std::is_invocable_r_v<Result, Callable&, Arguments...>) woxFunctionRef(Callable&& callable)
    noexcept  // NOLINT(google-explicit-constructor): stands in for a lambda
        : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          call_([](void* target, Arguments... arguments) -> Result {
              return std::invoke(*static_cast<std::remove_reference_t<Callable>*>(target),
                                 std::forward<Arguments>(arguments)...);
          }) {}

    Result operator()(Arguments... arguments) const { return call_(callable_, std::forward<Arguments>(arguments)...); }

private:
    void* callable_;
    Result (*call_)(void*, Arguments...);
};
