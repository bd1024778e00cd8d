#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/files.h"

namespace tessaron::bench {

/// A process running this program again, on `directory` with `arguments`, whose standard output is read once
/// it has finished. One that has not finished when this goes is killed.
class Child {
 public:
  Child(const fs::path& directory, std::vector<std::string> arguments);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  /// Whether it has ended already, which it should not have before it is told to.
  bool ended();

  /// How it ended, once `ended` has said so.
  const std::string& ending() const { return ending_; }

  /// What it printed, once it has ended well.
  std::string finish();

 private:
  std::string what_;  ///< Its first argument, which says what it runs as.
  pid_t pid_ = 0;
  int output_ = -1;
  std::string ending_;
};

}  // namespace tessaron::bench
