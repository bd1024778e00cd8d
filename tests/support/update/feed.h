#pragma once

#include <sys/types.h>

#include "support/support.h"

namespace tessaron::test {

/// The stand-in update feed of tests/support/update-feed on a free loopback port, for one test.
class UpdateFeed {
 public:
  UpdateFeed();
  ~UpdateFeed();

  /// The test authority that signed the feed's certificate.
  std::string authority() const { return (dir / "authority.pem").string(); }
  /// An address of the feed over https, such as url("files/manifest.json").
  std::string url(std::string_view path) const;

  /// Serves `file` as files/NAME.
  void publish(const fs::path& file, const std::string& name) const;
  void publish_text(std::string_view text, const std::string& name) const;
  /// Answers every file as `fault` says, until it is cleared with "".
  void set_fault(std::string_view fault) const;
  /// The paths asked so far, in order.
  std::vector<std::string> requests() const;

  TempDir dir;
  u16 port = 0;

 private:
  pid_t server_ = 0;
};

}  // namespace tessaron::test
