#pragma once

#include <sys/types.h>

#include "json/value.h"
#include "support/support.h"

namespace tessaron::test {

/// The stand-in mail server of tests/support/mail-server on a free loopback port, for one test. It keeps what
/// arrives: each message once under its Message-ID, and each envelope.
class MailServer {
 public:
  struct Options {
    std::string mode = "starttls";  ///< "starttls", "tls", "plain" or "silent".
    std::string certificate = "good";
    std::vector<std::string> users;  ///< "name:password".
  };

  explicit MailServer(Options options);
  MailServer() : MailServer(Options{}) {}
  ~MailServer();

  /// The test authority that signed the server's certificate.
  std::string authority() const { return (dir / "authority.pem").string(); }

  /// The messages as they arrived, in no particular order.
  std::vector<std::string> messages() const;
  /// {messageId, from, to, tls, user} for each message, in order of arrival.
  std::vector<json::Value> envelopes() const;

  TempDir dir;
  u16 port = 0;

 private:
  pid_t server_ = 0;
};

}  // namespace tessaron::test
