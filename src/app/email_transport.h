#pragma once

#include <chrono>
#include <expected>
#include <stop_token>

#include "model/email_transport.h"
#include "net/http_client.h"
#include "net/mail_message.h"
#include "net/smtp_client.h"

/// The two ways the outboxes put bytes on the wire: one message through the venue's mail server, and one
/// request to a sending service or the revenue service, composed in full by the front end.
namespace tessaron::app {

/// Where outside hosts are reached instead, and the authority and update key trusted for them. Only the
/// headless host for tests fills most of it; the desktop program only leaves out the update feed under
/// automation, and takes a test's update key.
struct OutsideReach {
  std::vector<std::pair<std::string, u16>> loopback_hosts;  ///< A host name and the local port it goes to.
  std::string authority_file;
  /// The update manifest that a check asks when the front end names none, in place of the built-in one; empty
  /// for none, so that a test never reaches the maker's feed.
  std::optional<std::string> update_feed;
  /// The update key trusted in place of the built-in one, as a build carries it (`public_key_of_file`).
  std::string update_key;

  std::vector<std::string> routes() const;
};

using SmtpLimits = net::SmtpTimeouts;

/// The message as a mail server gets it, or why it cannot be composed.
Result<net::MailContent> compose_smtp_message(const SmtpMessage& message);

/// Sends one message. Anything wrong with the message or the settings is refused before a connection is made,
/// as is signing in without encryption, which would put the password on the wire in the clear.
std::expected<SmtpSendResult, SmtpFailure> send_smtp(const SmtpConfig& config,
                                                     const std::optional<std::string>& secret,
                                                     const SmtpMessage& message, const OutsideReach& reach,
                                                     std::stop_token stop, SmtpLimits limits = {},
                                                     Instant date = {});

struct RelayLimits {
  std::size_t most_body_bytes = 2 << 20;
  std::chrono::milliseconds default_timeout{20'000};
  std::chrono::milliseconds most_timeout{60'000};
};

/// What a request is said to have come to that went out whole, asking for something to be done, and was
/// timed out or cut off before any answer.
enum class UnansweredRequest {
  Failed,
  /// In words that say the service may have accepted it, which the e-mail drain reads as a message that may
  /// have left and must not send again by itself.
  MayHaveBeenTaken,
};

/// Carries one request over https and answers whatever status came, the body read as UTF-8. It follows no
/// redirect: a request answered elsewhere would leave the hosts that were checked.
Result<EmailHttpResponse> relay_http_request(net::HttpClient& client, const EmailHttpRequest& request,
                                             const OutsideReach& reach, std::stop_token stop,
                                             RelayLimits limits = {},
                                             UnansweredRequest unanswered = UnansweredRequest::Failed);

/// The revenue service's API hosts, the only ones that its client may reach. The front end's client takes the
/// first, the SOAP waybill service, and the second, the JSON interface, from this list.
inline constexpr std::array<std::string_view, 5> revenue_service_hosts{
    "services.rs.ge", "eapi.rs.ge", "api.rs.ge", "eservices.rs.ge", "www.revenue.mof.ge"};

/// An https URL to one of those hosts, on any port.
bool revenue_service_url_allowed(std::string_view url);

}  // namespace tessaron::app
