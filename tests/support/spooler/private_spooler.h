#pragma once

#include <sys/types.h>

#include "support/support.h"

namespace tessaron::test {

/// A CUPS server of its own, on a local socket, with one default queue, "counter", whose printer is a file.
/// This process's spooler calls go to it for as long as it lives.
class PrivateSpooler {
 public:
  PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;
  ~PrivateSpooler();

  /// The bytes of the next job that reaches the printer, in the order the jobs came.
  std::string take_paper();

  TempDir dir;

 private:
  void write(const char* name, std::string_view content);
  void await(const char* name);

  pid_t server_ = 0;
};

}  // namespace tessaron::test
