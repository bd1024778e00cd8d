/*
 * Turns the front end's message or request into what the network clients take, and their outcomes
 * into answers that an outbox can act on. For mail, `send_smtp` composes the content, then checks
 * the server settings, and only then connects; its failures carry one of three kinds. For https,
 * `relay_http_request` checks the address, method and body before sending, and words a failure by
 * how far the request got. Both take their detours to local ports from `OutsideReach`.
 */
#include "app/email_transport.h"

#include "base/encoding.h"
#include "base/text.h"
#include "net/smtp_client.h"

namespace tessaron::app {
namespace {

// Treats blank text as absent, so an optional field left empty in a form adds no header or part.
// Text that does count is passed on untrimmed.
std::optional<std::string> present(const std::optional<std::string>& text) {
  if (!text || trim(*text).empty()) return std::nullopt;
  return text;
}

Result<net::Mailbox> mailbox(std::string_view field, std::string_view text) {
  auto parsed = net::parse_mailbox(text);
  if (!parsed) return failed("the {} address is not a valid address: {}", field, parsed.error().message);
  return parsed;
}

Result<net::SmtpServer> smtp_server(const SmtpConfig& config, const std::optional<std::string>& secret,
                                    const OutsideReach& reach, std::stop_token stop, SmtpLimits limits) {
  const auto host = std::string(trim(config.host));
  if (host.empty()) return failed("no SMTP host is configured");
  // A colon passes, as an IPv6 address needs it, but a slash, a space, an @ or a line break does
  // not: `mail.example.com/x` is refused.
  const auto is_host_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':' || c == '_';
  };
  if (!std::ranges::all_of(host, is_host_char))
    return failed("the SMTP host \"{}\" is not a host name", host);

  net::SmtpServer server{.host = host,
                         .port = config.port,
                         .timeouts = limits,
                         .authority_file = reach.authority_file,
                         .connect_to = reach.routes(),
                         .stop = stop};
  if (config.security == "none") {
    server.security = net::SmtpSecurity::None;
  } else if (config.security == "tls") {
    server.security = net::SmtpSecurity::Tls;
  } else if (config.security == "starttls") {
    server.security = net::SmtpSecurity::StartTls;
  } else {
    return failed("unknown SMTP security \"{}\"", config.security);
  }
  // A blank user name means sending without signing in, and the secret is then not used. That is
  // the one case in which the security "none" is accepted.
  if (const auto username = config.username ? trim(*config.username) : ""; !username.empty()) {
    if (server.security == net::SmtpSecurity::None)
      return failed(
          "signing in needs STARTTLS or TLS: without either the password would travel in the clear");
    server.username = std::string(username);
    server.password = secret.value_or("");
  }
  return server;
}

// Only a refusal by the server counts as "rejected", and only an unconfirmed sending as
// "unconfirmed". Every other kind falls to "retryable", so a kind added to `SmtpError` would be
// reported as that until it is given its own branch here.
SmtpFailure classified(const net::SmtpError& error) {
  using Kind = net::SmtpError::Kind;
  const auto* kind = error.kind == Kind::Refused       ? "rejected"
                     : error.kind == Kind::Unconfirmed ? "unconfirmed"
                                                       : "retryable";
  return {.kind = kind, .message = error.message};
}

}  // namespace

std::vector<std::string> OutsideReach::routes() const {
  std::vector<std::string> routes;
  for (const auto& [host, port] : loopback_hosts)
    routes.push_back(fmt::format("{}::127.0.0.1:{}", host, port));
  return routes;
}

Result<net::MailContent> compose_smtp_message(const SmtpMessage& message) {
  net::MailContent content{.from = TRY(mailbox("From", message.from)),
                           .to = TRY(mailbox("To", message.to)),
                           .subject = message.subject,
                           .text = message.text,
                           .html = present(message.html)};
  if (const auto reply_to = present(message.reply_to)) content.reply_to = TRY(mailbox("Reply-To", *reply_to));
  if (const auto bcc = present(message.bcc)) content.bcc = TRY(mailbox("BCC", *bcc));
  // An attachment needs both its content and its file name; with only one of them the message is
  // composed without it. A missing type counts as PDF.
  if (message.attachment_base64 && message.attachment_filename) {
    auto bytes = from_base64(*message.attachment_base64);
    if (!bytes) return failed("the attachment was not readable");
    const auto mime = message.attachment_mime.value_or("application/pdf");
    auto media_type = net::check_media_type(mime);
    if (!media_type)
      return failed("the attachment's type \"{}\" is not usable: {}", mime, media_type.error().message);
    content.attachment = net::MailAttachment{.filename = *message.attachment_filename,
                                             .media_type = *std::move(media_type),
                                             .bytes = *std::move(bytes)};
  }
  return content;
}

std::expected<SmtpSendResult, SmtpFailure> send_smtp(const SmtpConfig& config,
                                                     const std::optional<std::string>& secret,
                                                     const SmtpMessage& message, const OutsideReach& reach,
                                                     std::stop_token stop, SmtpLimits limits, Instant date) {
  // Both checks come before any connection, so "rejected" is right for them: the message has not
  // left, and the same input would fail again.
  const auto content = compose_smtp_message(message);
  if (!content) return std::unexpected(SmtpFailure{"rejected", content.error().message});
  const auto server = smtp_server(config, secret, reach, std::move(stop), limits);
  if (!server) return std::unexpected(SmtpFailure{"rejected", server.error().message});
  // A default `Instant` stands for no date given, and the mail is then dated now.
  const auto mail = net::compose_mail(*content, date == Instant{} ? system_clock().now() : date);
  auto reply = net::send_mail(*server, mail);
  if (!reply) return std::unexpected(classified(reply.error()));
  return SmtpSendResult{.message = *std::move(reply)};
}

Result<EmailHttpResponse> relay_http_request(net::HttpClient& client, const EmailHttpRequest& request,
                                             const OutsideReach& reach, std::stop_token stop,
                                             RelayLimits limits, UnansweredRequest said_as) {
  // The request carries a service's key in its headers: over anything but TLS it would cross in the clear.
  const auto origin = net::parse_absolute_url(request.url);
  if (!origin || origin->scheme != "https") return failed("refused: {} is not an https address", request.url);
  const auto method = ascii_upper(request.method);
  if (!net::is_method_token(method)) return failed("unsupported HTTP method \"{}\"", request.method);
  std::string body;
  // The plain body wins when both forms are given, and the base64 one is then not even decoded.
  if (request.body) {
    body = *request.body;
  } else if (request.body_base64) {
    auto decoded = from_base64(*request.body_base64);
    if (!decoded) return failed("the request body was not readable");
    body = *std::move(decoded);
  }
  // With the default limits, 90000 ms asked for becomes 60000, 0 becomes 1, and nothing asked for
  // gives 20000.
  const auto timeout = request.timeout_ms ? std::clamp(std::chrono::milliseconds(*request.timeout_ms),
                                                       std::chrono::milliseconds(1), limits.most_timeout)
                                          : limits.default_timeout;
  // The stall timeout is cut to whole seconds and one is added, so it is longer than the whole
  // timeout: 1500 ms gives 2 s, and 20000 ms gives 21 s. A silent service therefore meets the
  // overall timeout first. Counting past the limit lets the check after the send see that an
  // answer was too long and name its length.
  net::ClientRequest outgoing{
      .method = method,
      .url = request.url,
      .body = std::move(body),
      .timeout = timeout,
      .connect_timeout = std::chrono::seconds(10),
      .stall_timeout = std::chrono::duration_cast<std::chrono::seconds>(timeout) + std::chrono::seconds(1),
      .max_redirects = 0,
      .max_body_bytes = limits.most_body_bytes,
      .count_past_limit = true,
      .fresh_connection = true,  // a message or a document must not go twice
      .stop = std::move(stop),
      .header_lines = request.headers,
      .authority_file = reach.authority_file,
      .connect_to = reach.routes()};
  net::Unanswered unanswered;
  auto response = client.send(outgoing, unanswered);
  if (!response) {
    // A request that asks for nothing to be done may be asked again; one that sends a message, once it went
    // out whole and nothing came back, may have been taken.
    const bool maybe_taken = said_as == UnansweredRequest::MayHaveBeenTaken && unanswered.request_sent &&
                             method != "GET" && method != "HEAD";
    // Only a timeout or a later break can follow a request that went out whole, so only these two
    // look at `maybe_taken`. A POST cut off after it was sent is said to be possibly accepted if
    // the caller asked for that wording; a GET in the same place has simply failed.
    switch (unanswered.why) {
      case net::SendFailure::TimedOut:
        if (maybe_taken)
          return failed("timed out after the whole request was sent — the service may have accepted it");
        return failed("timed out — the sending service did not answer");
      case net::SendFailure::Unreachable:
        return failed("could not reach the sending service: {}", response.error().message);
      case net::SendFailure::Handshake: return failed("request failed: {}", response.error().message);
      case net::SendFailure::Other:
        if (maybe_taken)
          return failed(
              "the connection ended after the whole request was sent — the service may have accepted it: {}",
              response.error().message);
        return failed("request failed: {}", response.error().message);
    }
  }
  // An answer of exactly the limit still passes: by default that is 2097152 bytes, and one more is
  // refused. Refusing keeps a cut-off body from being taken for a whole one.
  if (response->body_length > limits.most_body_bytes)
    return failed("the provider answered {} bytes — too large to read here", response->body_length);
  // A content type that is missing or is not proper header text is answered as absent, and does
  // not fail a request that the service has already handled.
  const auto type = response->headers.find("content-type");
  return EmailHttpResponse{
      .status = static_cast<u16>(response->status),
      .content_type = type != response->headers.end() && net::is_header_value_text(type->second)
                          ? std::optional(type->second)
                          : std::nullopt,
      .body = with_invalid_utf8_replaced(response->body)};
}

// The parsed host must equal an entry as a whole, so neither `api.rs.ge.example.com` nor a
// subdomain of a listed host passes.
bool revenue_service_url_allowed(std::string_view url) {
  const auto origin = net::parse_absolute_url(url);
  return origin && origin->scheme == "https" &&
         std::ranges::find(revenue_service_hosts, origin->host) != revenue_service_hosts.end();
}

}  // namespace tessaron::app
