/*
 * Prints through a private spooler and compares the bytes that come out with those sent in, then
 * tries a hostile queue name and lists the queues.
 */
#include "platform/spooler.h"

#include "support/spooler/private_spooler.h"

namespace tessaron::platform {
namespace {

using test::error_of;
using test::must;

class SpoolerTest : public testing::Test {
 protected:
  std::string take_paper() { return spooler.take_paper(); }

  test::PrivateSpooler spooler;
  // Refers into the spooler, so it must be declared after it.
  const test::TempDir& dir = spooler.dir;
};

TEST_F(SpoolerTest, JobsReachThePrinterUnchanged) {
  // A document is streamed to the spooler: nothing of it is left in the temporary directory.
  must(make_directories(dir / "tmp"));
  const char* temporary = std::getenv("TMPDIR");
  // Copied, because setenv may invalidate what getenv pointed to.
  const std::string kept = temporary ? temporary : "";
  ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);

  // The length is given because the text holds a zero byte, at which it would otherwise end.
  const std::string receipt("\x1B\x40\0\xFFtotal\n", 10);
  must(print_raw_to_os_printer("counter", receipt));
  EXPECT_EQ(take_paper(), receipt);

  // Without a name the job goes to the default queue, which is "counter".
  must(print_pdf(std::nullopt, "%PDF-1.4", "Bill", "A4"));
  EXPECT_EQ(take_paper(), "%PDF-1.4");
  must(print_pdf("counter", "%PDF-1.7", "Report", std::nullopt));
  EXPECT_EQ(take_paper(), "%PDF-1.7");
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  temporary ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");

  // A queue's name is only ever a name.
  const auto name = fmt::format("x; touch {0}/ran; $(touch {0}/ran)", dir.path().string());
  EXPECT_EQ(error_of(print_raw_to_os_printer(name, "")), "the system knows no printer named '" + name + "'");
  EXPECT_EQ(error_of(print_pdf(name, "%PDF-1.4", "Bill", std::nullopt)),
            "the system knows no printer named '" + name + "'");
  // A shell given that name would have created this file.
  EXPECT_FALSE(fs::exists(dir / "ran"));
  EXPECT_THAT(json::to_text(list_os_printers()),
              testing::ContainsRegex(R"("name":"counter".*"portName":"capture:/","isDefault":true)"));
}

}  // namespace
}  // namespace tessaron::platform
