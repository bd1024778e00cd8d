/*
 * Runs a real cupsd from configuration written into a temporary directory and points this
 * process's CUPS calls at its socket. Folders, backend and configuration must be in place before
 * the server starts, and the constructor then waits for the socket. A job passes from the queue
 * through a small shell backend into a file named after its number, which take_paper finds by
 * polling, returns and removes.
 */
#include "support/spooler/private_spooler.h"

#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

namespace tessaron::test {

using namespace std::chrono_literals;

PrivateSpooler::PrivateSpooler() {
  const std::string root = dir.path();
  for (const auto* folder : {"bin/backend", "spool", "cache", "state"}) must(make_directories(dir / folder));
  // ServerBin names the temporary bin folder, where cupsd looks for its helpers as well as its
  // backends, so the system's helpers are linked in.
  fs::create_directory_symlink("/usr/lib/cups/daemon", dir / "bin/daemon");
  // Each job is written aside and then renamed, so that a reader never sees half of one.
  write("bin/backend/capture",
        fmt::format("#!/bin/sh\ncat $6 >{0}/partial && mv {0}/partial {0}/paper-$1\n", root));
  fs::permissions(dir / "bin/backend/capture", fs::perms::owner_all);
  write("printers.conf",
        "<DefaultPrinter counter>\nDeviceURI capture:/\nState Idle\nAccepting Yes\n</DefaultPrinter>\n");
  write(
      "cupsd.conf",
      fmt::format(
          "Listen {}/socket\nBrowsing No\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n",
          root));
  write(
      "files.conf",
      fmt::format(
          "ServerRoot {0}\nServerBin {0}/bin\nRequestRoot {0}/spool\nTempDir {0}/spool\nCacheDir {0}/cache\n"
          "StateDir {0}/state\nErrorLog {0}/log\nAccessLog {0}/log\nPageLog {0}/log\nPrintcap {0}/printcap\n",
          root));

  const std::string configuration = dir / "cupsd.conf";
  const std::string files = dir / "files.conf";
  // With -f the server stays in the foreground, so the process id from posix_spawn remains the one
  // to kill.
  const char* arguments[] = {"/usr/sbin/cupsd", "-f",   "-c", configuration.c_str(), "-s",
                             files.c_str(),     nullptr};
  EXPECT_EQ(posix_spawn(&server_, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
  await("socket");
  cupsSetServer((dir / "socket").c_str());
}

PrivateSpooler::~PrivateSpooler() {
  cupsSetServer(nullptr);
  // A process id of 0 would signal this whole process group. The directory outlives this body, so
  // the server is gone before its files are.
  if (server_ > 0 && ::kill(server_, SIGKILL) == 0) ::waitpid(server_, nullptr, 0);
}

void PrivateSpooler::write(const char* name, std::string_view content) {
  must(write_file_atomically(dir / name, content));
}

void PrivateSpooler::await(const char* name) {
  for (int attempt = 0; attempt < 3000 && !fs::exists(dir / name); ++attempt)
    std::this_thread::sleep_for(10ms);
}

std::string PrivateSpooler::take_paper() {
  // The backend is called with the job's number first, and CUPS numbers jobs in the order it takes them.
  for (int attempt = 0; attempt < 3000; ++attempt) {
    std::optional<std::pair<int, fs::path>> first;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir.path(), ignored)) {
      const auto name = entry.path().filename().string();
      if (!name.starts_with("paper-")) continue;
      // Compared as numbers, since as text paper-10 would come before paper-9.
      const int job = std::stoi(name.substr(6));
      if (!first || job < first->first) first.emplace(job, entry.path());
    }
    if (first) {
      auto paper = must(read_file(first->second));
      fs::remove(first->second);
      return paper;
    }
    std::this_thread::sleep_for(10ms);
  }
  return "(no paper)";
}

}  // namespace tessaron::test
