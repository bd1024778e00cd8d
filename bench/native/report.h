#pragma once

#include <string_view>

#include "base/files.h"
#include "device.h"

namespace tessaron::bench {

/// A row of the table: met when the figure is at most `limit`.
inline void report(std::string_view what, double measured, std::string_view unit, double limit,
                   std::string_view detail = "") {
  fmt::print("| {} | {:.2f} {}{} | {} {} | {} |\n", what, measured, unit,
             detail.empty() ? "" : fmt::format(" ({})", detail), limit, unit,
             measured <= limit ? "met" : "**missed**");
  std::fflush(stdout);
}

/// A row whose figure has to reach `floor`, such as a rate.
inline void report_at_least(std::string_view what, double measured, std::string_view unit, double floor,
                            std::string_view detail = "") {
  fmt::print("| {} | {:.0f} {}{} | at least {} {} | {} |\n", what, measured, unit,
             detail.empty() ? "" : fmt::format(" ({})", detail), floor, unit,
             measured >= floor ? "met" : "**missed**");
  std::fflush(stdout);
}

/// A line of /proc/self/status, such as "VmRSS", in megabytes.
inline double memory_mb(std::string_view figure) {
  const auto status = must(read_file("/proc/self/status"));
  return std::stod(status.substr(status.find(figure) + figure.size() + 1)) / 1024;
}

}  // namespace tessaron::bench
