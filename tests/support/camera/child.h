#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// A program that a test starts and ends: its standard input a pipe held here, its standard output read by
/// line, its standard error kept in a file.
class Child {
 public:
  /// `environment` holds "NAME=value" entries that it has in place of this process's own.
  Child(std::vector<std::string> words, std::filesystem::path error_file,
        std::vector<std::string> environment = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  /// The next line of its standard output, or none once it has ended.
  std::optional<std::string> line();
  /// All that it writes until it ends.
  std::string rest();

  void close_stdin();
  void signal(int number) const;
  /// Its exit status, once it has ended.
  int wait();

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  std::optional<int> status_;
};
