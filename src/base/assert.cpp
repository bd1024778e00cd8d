/*
 * Decides what a broken invariant does: stop the process, or log a line and carry on. The choice
 * is one atomic shared by all threads, set on first use from the build and the environment and
 * replaceable while running.
 */
#include "base/assert.h"

#include <fmt/core.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log.h"

namespace tessaron {
namespace {

constexpr const char* environment_key = "TESSARON_BROKEN_INVARIANTS";

OnBrokenInvariant from_build_and_environment() {
#ifndef NDEBUG
  return OnBrokenInvariant::Stop;
#else
  // Without debug checks, exactly "stop" stops; unset or anything else logs.
  const char* set = std::getenv(environment_key);
  return set && std::strcmp(set, "stop") == 0 ? OnBrokenInvariant::Stop : OnBrokenInvariant::Log;
#endif
}

std::atomic<OnBrokenInvariant>& response() {
  static std::atomic<OnBrokenInvariant> chosen{from_build_and_environment()};
  return chosen;
}

/// From the project's root on, as the sources are named in a review.
std::string_view source_name(std::string_view file) {
  // The last "/src/" counts: "/work/src/pos/src/base/money.cpp" gives "src/base/money.cpp".
  const auto from = file.rfind("/src/");
  return from == std::string_view::npos ? file : file.substr(from + 1);
}

}  // namespace

OnBrokenInvariant on_broken_invariant() {
  return response().load();
}

void on_broken_invariant(OnBrokenInvariant chosen) {
  response().store(chosen);
  // Child processes started later inherit this choice through the environment.
  if (chosen == OnBrokenInvariant::Stop) ::setenv(environment_key, "stop", 1);
}

bool broken_invariant(std::string_view what, std::source_location where) {
  const auto line =
      fmt::format("broken invariant: {} ({}:{})", what, source_name(where.file_name()), where.line());
  if (on_broken_invariant() == OnBrokenInvariant::Log) {
    log::error("{}", line);
    // Returns false so that the caller can go on; when stopping, it never returns.
    return false;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tessaron
