// The module's guard at every door the host comes in by: stdtool, suite
// members, Action slots, dialog, palette and panel procedures, undo
// procedures, listeners and draw hooks. No exception crosses into the host:
// it becomes the entry's failure result.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "sdk/messages.h"

namespace lm {

// What an entry answers when its body throws: for a signed integer result
// kResultOutOfMemory (out of memory) or kResultRefused; for any other
// result zero, null or false.
template <typename R>
constexpr R FailureResult(bool outOfMemory) {
  if constexpr (std::is_integral_v<R> && std::is_signed_v<R>) {
    return R(outOfMemory ? kResultOutOfMemory : kResultRefused);
  } else {
    return R{};
  }
}

// Runs `body` (called with no arguments) behind the guard.
template <typename Body>
auto Guard(Body&& body) noexcept -> std::invoke_result_t<Body&> {
  using R = std::invoke_result_t<Body&>;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    if constexpr (!std::is_void_v<R>) return FailureResult<R>(true);
  } catch (...) {
    if constexpr (!std::is_void_v<R>) return FailureResult<R>(false);
  }
}

template <auto Entry>
struct GuardedEntry;

template <typename R, typename... Args, R (*Entry)(Args...)>
struct GuardedEntry<Entry> {
  static R Call(Args... args) noexcept {
    return Guard([&]() -> R { return Entry(std::forward<Args>(args)...); });
  }
};

// The entry `Entry` (a function of the module) as the host may call it:
// `table.Member = Guarded<&Member>;`, `record.proc = Guarded<&DialogProc>;`.
template <auto Entry>
inline constexpr decltype(Entry) Guarded = &GuardedEntry<Entry>::Call;

}  // namespace lm
