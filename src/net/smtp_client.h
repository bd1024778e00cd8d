#pragma once

#include <chrono>
#include <expected>
#include <stop_token>

#include "net/mail_message.h"

/// Hands one composed message to a mail server over SMTP. A new connection for every message; nothing is
/// kept.
namespace tessaron::net {

enum class SmtpSecurity { None, Tls, StartTls };

/// How long each answer is waited for: as long as RFC 5321 (4.5.3.2) asks a client to wait, since a server
/// that is slow to confirm a message has most often taken it, and giving up early sends it twice.
struct SmtpTimeouts {
  std::chrono::seconds connect{30};
  std::chrono::seconds command{
      300};  ///< The greeting, and the answer to EHLO, STARTTLS, AUTH, MAIL and RCPT.
  std::chrono::seconds data_command{120};  ///< The go-ahead after DATA.
  std::chrono::seconds data_block{180};    ///< Between two pieces of the message handed to the connection.
  std::chrono::seconds data_end{600};      ///< The answer to the message's end.
  std::chrono::milliseconds deadline{std::chrono::minutes(30)};  ///< For the whole exchange.
};

struct SmtpServer {
  std::string host;
  u16 port = 587;
  /// With `StartTls` a server that does not offer the upgrade gets nothing, not even the sender.
  SmtpSecurity security = SmtpSecurity::StartTls;
  std::optional<std::string> username;  ///< Signs in with PLAIN, else LOGIN.
  std::string password;

  SmtpTimeouts timeouts;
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
    /// The whole message went out and no answer to its end came: the server may have taken it, so sending it
    /// again by itself could deliver it twice.
    Unconfirmed,
  };
  Kind kind;
  std::string message;
};

/// The server's reply to the accepted message, its lines joined by blanks.
std::expected<std::string, SmtpError> send_mail(const SmtpServer& server, const ComposedMail& mail);

}  // namespace tessaron::net
