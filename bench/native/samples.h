#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "base/scope_exit.h"

namespace tessaron::bench {

using Stopwatch = std::chrono::steady_clock;

inline double ms_since(Stopwatch::time_point start) {
  return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

/// The times that one thing took, in milliseconds.
class Samples {
 public:
  void add(double ms) { all_.push_back(ms); }

  /// Runs `work`, keeps how long it took and passes its result on.
  auto time(auto&& work) {
    const ScopeExit stop([this, start = Stopwatch::now()] { add(ms_since(start)); });
    return work();
  }

  std::size_t size() const { return all_.size(); }
  double at(std::size_t index) const { return all_.at(index); }

  double median() const { return percentile(50); }

  double percentile(std::size_t percent) const {
    auto sorted = all_;
    std::ranges::sort(sorted);
    return sorted.at((sorted.size() - 1) * percent / 100);
  }

 private:
  std::vector<double> all_;
};

using SamplesByName = std::map<std::string, Samples>;

}  // namespace tessaron::bench
