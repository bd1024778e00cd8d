#pragma once

#include <chrono>
#include <expected>
#include <stop_token>

#include "net/mail_message.h"

/// Hands one composed message to a mail server over SMTP. A new connection for every message; nothing is
/// kept.
namespace tessaron::net {

enum class SmtpSecurity { None, Tls, StartTls };

struct SmtpServer {
  std::string host;
  u16 port = 587;
  /// With `StartTls` a server that does not offer the upgrade gets nothing, not even the sender.
  SmtpSecurity security = SmtpSecurity::StartTls;
  std::optional<std::string> username;  ///< Signs in with PLAIN, else LOGIN.
  std::string password;

  std::chrono::seconds step_timeout{10};                         ///< To connect, and for each answer.
  std::chrono::milliseconds deadline{std::chrono::seconds(60)};  ///< For the whole exchange.
  /// Trusted instead of the system's authorities, and "host:port:address:port" routes, both for tests only.
  std::string authority_file;
  std::vector<std::string> connect_to;
  std::stop_token stop;
};

struct SmtpError {
  enum class Kind {
    /// A 5xx answer, no STARTTLS offered, or TLS that cannot be set up here: sending again will not help.
    Refused,
    Deferred,  ///< A 4xx answer.
    Network,   ///< No connection, a broken one, an unreadable answer or a failed handshake.
    StepTimeout,
    Deadline,
  };
  Kind kind;
  std::string message;
};

/// The server's reply to the accepted message, its lines joined by blanks.
std::expected<std::string, SmtpError> send_mail(const SmtpServer& server, const ComposedMail& mail);

}  // namespace tessaron::net
