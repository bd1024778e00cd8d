#include "platform/spooler.h"

#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "support/support.h"

namespace tessaron::platform {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;

/// A CUPS server of its own, on a local socket, with one queue whose printer is a file.
class SpoolerTest : public testing::Test {
 protected:
  SpoolerTest() {
    const std::string root = dir.path();
    for (const auto* folder : {"bin/backend", "spool", "cache", "state"})
      must(make_directories(dir / folder));
    fs::create_directory_symlink("/usr/lib/cups/daemon", dir / "bin/daemon");
    write("bin/backend/capture",
          fmt::format("#!/bin/sh\ncat $6 >{0}/partial && mv {0}/partial {0}/paper\n", root));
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
    const char* arguments[] = {"/usr/sbin/cupsd", "-f",   "-c", configuration.c_str(), "-s",
                               files.c_str(),     nullptr};
    EXPECT_EQ(posix_spawn(&server, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ),
              0);
    await("socket");
    cupsSetServer((dir / "socket").c_str());
  }

  ~SpoolerTest() override {
    if (server > 0 && ::kill(server, SIGKILL) == 0) ::waitpid(server, nullptr, 0);
  }

  void write(const char* name, std::string_view content) { must(write_file_atomically(dir / name, content)); }

  void await(const char* name) {
    for (int attempt = 0; attempt < 3000 && !fs::exists(dir / name); ++attempt)
      std::this_thread::sleep_for(10ms);
  }

  std::string take_paper() {
    await("paper");
    const auto paper = must(read_file(dir / "paper"));
    fs::remove(dir / "paper");
    return paper;
  }

  test::TempDir dir;
  pid_t server = 0;
};

TEST_F(SpoolerTest, JobsReachThePrinterUnchanged) {
  const std::string receipt("\x1B\x40\0\xFFtotal\n", 10);
  must(print_raw_to_os_printer("counter", receipt));
  EXPECT_EQ(take_paper(), receipt);

  must(print_pdf(std::nullopt, "%PDF-1.4", "Bill", "A4"));
  EXPECT_EQ(take_paper(), "%PDF-1.4");

  EXPECT_EQ(error_of(print_raw_to_os_printer("x; reboot", "")),
            "the system knows no printer named 'x; reboot'");
  EXPECT_THAT(json::to_text(list_os_printers()),
              testing::ContainsRegex(R"("name":"counter".*"portName":"capture:/","isDefault":true)"));
}

}  // namespace
}  // namespace tessaron::platform
