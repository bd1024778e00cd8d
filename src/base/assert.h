#pragma once

#include <source_location>
#include <string_view>

/// Checks of what no input can make false, such as an event's sequence following the last. What comes from
/// outside is refused with a `Result`; an assertion is for what only a bug here can break.
///
/// A broken invariant stops a debug build and the tests at once, where the bug is cheapest to find. A venue's
/// release build logs it and goes on, and the code after the check contains it as it would any failure:
/// `TESSARON_ASSERT` answers whether the condition held.
namespace tessaron {

enum class OnBrokenInvariant {
  Stop,  ///< Says what broke, and where, on standard error, and aborts.
  Log,   ///< Logs it as an error, and lets the caller go on.
};

/// Stop in a debug build, or where the environment sets TESSARON_BROKEN_INVARIANTS=stop; Log otherwise.
OnBrokenInvariant on_broken_invariant();

/// For the tests' main, before anything runs. `Stop` also goes into the environment, for the programs that
/// the tests start.
void on_broken_invariant(OnBrokenInvariant response);

/// Answers false, once it has stopped the program or logged the breach. Call it through `TESSARON_ASSERT`.
bool broken_invariant(std::string_view what, std::source_location where = std::source_location::current());

}  // namespace tessaron

/// Checks `condition`, which must hold whatever the input; `what` says in a few words what it holds, "the
/// parts add up to the amount". True when it holds.
#define TESSARON_ASSERT(condition, what) \
  (static_cast<bool>(condition) || ::tessaron::broken_invariant(what, std::source_location::current()))
