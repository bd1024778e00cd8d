/*
 * Turns an address into a target, then carries one RTSP request to it and reads the answer.
 * `rtsp_exchange` takes an `Exchange` through connect, send and receive in that order, and the
 * first failure ends it. Each step starts an asynchronous operation through `transport_.complete`
 * and goes on with its outcome, so the code reads as if it blocked. When a step fails,
 * `interrupted` is asked first, because a stop or the deadline shows on the socket only as some
 * other error.
 */
#include "net/rtsp_client.h"

#include <boost/asio/connect.hpp>

#include "base/text.h"
#include "net/camera_auth.h"
#include "net/transport.h"

namespace tessaron::net {
namespace {

using asio::ip::tcp;

constexpr u16 default_port = 554;
constexpr std::size_t read_bytes = 2048;
constexpr std::string_view timed_out_text = "timed out — the camera did not answer";

// Also reads the status code, which has to fit the same 16 bits: "65535" is taken, "65536" is not.
std::optional<u16> port_number(std::string_view text) {
  const auto number = parse_unsigned(text);
  if (!number || *number > 65535) return std::nullopt;
  return static_cast<u16>(*number);
}

/// The head's text split at each CR LF; a lone LF ends no line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (auto end = text.find("\r\n"); end != text.npos; end = text.find("\r\n")) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  // What follows the last CR LF, even if empty, so the result has at least one line and `front()`
  // is valid.
  lines.push_back(text);
  return lines;
}

Result<RtspAnswer> parse_head(std::string_view head) {
  // Has to outlive `lines`, which are views into it; the answer gets copies.
  const auto text = with_invalid_utf8_replaced(head);
  const auto lines = lines_of(text);

  // The status line in at most three pieces, split at single spaces.
  const auto status_line = lines.front();
  // For "RTSP/1.0 401 Unauthorized" the first space is at 8, `rest` is "401 Unauthorized" and its
  // space at 3 parts code from reason. "RTSP/1.0 404" is valid too, with an empty reason;
  // "RTSP/1.0" alone passes the version test and fails for want of a code.
  const auto first_space = status_line.find(' ');
  const auto version = ascii_upper(status_line.substr(0, first_space));
  if (version.size() < 5 || !version.starts_with("RTSP/"))
    return failed("that host answered, but not in RTSP — check the port");
  if (first_space == status_line.npos) return failed("the camera's answer had no status code");
  const auto rest = status_line.substr(first_space + 1);
  const auto second_space = rest.find(' ');
  const auto code = port_number(rest.substr(0, second_space));
  if (!code) return failed("the camera's answer had no status code");

  RtspAnswer answer{.status = *code,
                    .reason = second_space == rest.npos ? "" : trim(rest.substr(second_space + 1))};
  for (const auto line : std::span(lines).subspan(1)) {
    // The first colon parts name from value, so a value that is itself a URL keeps its colons.
    // Lines without one are skipped.
    const auto colon = line.find(':');
    if (colon == line.npos) continue;
    answer.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  return answer;
}

/// What the answer announces: the first Content-Length counts, and one that does not read counts as none.
std::size_t announced_length(const RtspAnswer& answer) {
  for (const auto& [name, value] : answer.headers) {
    if (ascii_lower(name) != "content-length") continue;
    const auto length = parse_unsigned(value).value_or(0);
    // Changes nothing where `std::size_t` has 64 bits; where it is narrower, a huge length is
    // capped instead of wrapping to a small one.
    return static_cast<std::size_t>(std::min<u64>(length, std::numeric_limits<std::size_t>::max()));
  }
  return 0;
}

std::string request_text(const RtspTarget& target, std::string_view method, u32 sequence,
                         const std::optional<std::string>& authorization) {
  auto text =
      fmt::format("{} {} RTSP/1.0\r\nCSeq: {}\r\nUser-Agent: Tessaron\r\n", method, target.uri, sequence);
  if (method == "DESCRIBE") text += "Accept: application/sdp\r\n";
  if (authorization) text += fmt::format("Authorization: {}\r\n", *authorization);
  return text + "\r\n";
}

/// One exchange on one connection, under one deadline for all of its steps.
class Exchange {
 public:
  // The limit is set twice: the transport's ends a pending operation, while `deadline_` lets
  // `interrupted` tell that this was the cause. `deadline_` is taken first, so it is not the later
  // of the two.
  Exchange(std::chrono::milliseconds time_limit, const std::stop_token& stop)
      : deadline_(after(time_limit)), abort_(stop, [this] { transport_.abort(); }), stop_(stop) {
    transport_.expires_after(time_limit);
  }

  Result<> connect(const RtspTarget& target) {
    // The resolver wants "::1", not "[::1]"; the messages keep the host as written.
    auto host = std::string_view(target.host);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);

    tcp::resolver resolver(transport_.get_executor());
    tcp::resolver::results_type addresses;
    error_code error;
    transport_.complete(error, [&](Transport::Completion done) {
      resolver.async_resolve(std::string(host), std::to_string(target.port), tcp::resolver::numeric_service,
                             [&addresses, done = std::move(done)](error_code outcome,
                                                                  tcp::resolver::results_type found) mutable {
                               // Stored before `done` is called, since that lets `complete` return
                               // and `addresses` be read.
                               addresses = std::move(found);
                               done(outcome, 0);
                             });
    });
    if (error || addresses.empty()) {
      if (const auto ended = interrupted()) return *ended;
      return failed(describe_rtsp_connect_error(ConnectFailure::Other,
                                                error ? error.message() : "could not resolve to any address",
                                                target.host, target.port));
    }

    // Tries the resolved addresses in turn until one accepts, all under the same deadline; if none
    // does, `error` is that of the last attempt.
    transport_.complete(error, [&](Transport::Completion done) {
      asio::async_connect(
          transport_.socket(), addresses,
          [done = std::move(done)](error_code outcome, const tcp::endpoint&) mutable { done(outcome, 0); });
    });
    if (!error) return {};
    if (const auto ended = interrupted()) return *ended;
    // The system's own time-out; the exchange's deadline has been dealt with just above.
    const auto failure = error == asio::error::connection_refused ? ConnectFailure::Refused
                         : error == asio::error::timed_out        ? ConnectFailure::TimedOut
                                                                  : ConnectFailure::Other;
    return failed(describe_rtsp_connect_error(failure, error.message(), target.host, target.port));
  }

  Result<> send(std::string_view request) {
    while (!request.empty()) {
      error_code error;
      const auto wrote = transport_.complete(error, [&](Transport::Completion done) {
        transport_.socket().async_write_some(asio::buffer(request.data(), request.size()), std::move(done));
      });
      // One write may take only part of the request, hence the loop; a write that takes nothing
      // fails, or the loop might never end.
      if (error || wrote == 0) {
        if (const auto ended = interrupted()) return *ended;
        return failed("could not send to the camera: {}", error ? error.message() : "it took nothing");
      }
      request.remove_prefix(wrote);
    }
    return {};
  }

  /// Appends what one read brings: nothing at the end of the stream. A broken connection fails with `broken`
  /// followed by the system's words.
  Result<std::size_t> read(std::string& into, std::string_view broken) {
    std::array<char, read_bytes> chunk{};
    error_code error;
    const auto got = transport_.complete(error, [&](Transport::Completion done) {
      transport_.socket().async_read_some(asio::buffer(chunk), std::move(done));
    });
    // The end of the stream is no error here, since its meaning depends on the caller: `receive`
    // fails on it within the head but accepts it within the body.
    if (error == asio::error::eof) return 0;
    if (error) {
      if (const auto ended = interrupted()) return *ended;
      return failed("{}{}", broken, error.message());
    }
    into.append(chunk.data(), got);
    return got;
  }

  Result<RtspAnswer> receive(const RtspExchangeLimits& limits) {
    std::string buffer;
    std::size_t head_end = std::string::npos;
    while (head_end == std::string::npos) {
      if (TRY(read(buffer, "the camera closed the connection: ")) == 0)
        return failed("the camera closed the connection without answering");
      // Searched from the start each time, because the four bytes may be spread over two reads.
      if (buffer.size() >= 4) head_end = buffer.find("\r\n\r\n");
      // Checked only while the end is missing, so a head may pass the limit by up to one read: at
      // exactly 65536 bytes another 2048 are still read, and the head is accepted if they complete
      // it.
      if (head_end == std::string::npos && buffer.size() > limits.most_head_bytes)
        return failed("the camera's answer had no end of headers");
    }

    auto answer = TRY(parse_head(std::string_view(buffer).substr(0, head_end)));
    // Without a Content-Length this is 0, and bytes that came after the head are dropped below. An
    // announced 300000 is cut to the default limit of 262144.
    const auto limit = std::min(announced_length(answer), limits.most_body_bytes);
    auto body = buffer.substr(head_end + 4);
    while (body.size() < limit) {
      // A camera that closes early leaves the body short, which is no failure.
      if (TRY(read(body, "the camera stopped mid-answer: ")) == 0) break;
    }
    if (body.size() > limit) body.resize(limit);
    // Only after the cut, because Content-Length counts the bytes as sent and a replacement
    // character takes three.
    answer.body = with_invalid_utf8_replaced(body);
    return answer;
  }

 private:
  /// The failure of a step that the deadline or a stop ended, whatever the socket said.
  std::optional<Failure> interrupted() const {
    if (stop_.stop_requested()) return failed("stopping");
    if (std::chrono::steady_clock::now() >= deadline_) return failed(std::string(timed_out_text));
    return std::nullopt;
  }

  Transport transport_;
  const Deadline deadline_;
  // Declared after `transport_`, which must exist already if the stop was requested beforehand, as
  // the callback then runs at once. It is also destroyed first, so no abort reaches a destroyed
  // transport.
  const std::stop_callback<std::function<void()>> abort_;
  const std::stop_token stop_;
};

}  // namespace

Result<RtspTarget> parse_rtsp_address(std::string_view address) {
  const auto text = trim(address);
  if (has_control_character(text)) return failed("the address holds a control character");
  constexpr std::string_view scheme = "rtsp://";
  if (!text.starts_with(scheme)) {
    if (text.starts_with("rtsps://"))
      return failed(
          "an rtsps:// stream cannot be checked from here — it is verified when the view is opened live");
    return failed("the address must start with rtsp://");
  }
  const auto rest = std::string_view(text).substr(scheme.size());
  const auto authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  auto authority = rest.substr(0, authority_end);
  const auto path = authority_end < rest.size() ? rest.substr(authority_end) : std::string_view("/");
  // Must come before the search for a port, or the colon in "user:password" would be taken for the
  // port's. "u:p@ss@cam:8554" becomes "cam:8554".
  if (const auto at = authority.rfind('@'); at != authority.npos) authority.remove_prefix(at + 1);

  std::string_view host = authority;
  std::optional<std::string_view> port_text;
  // An IPv6 literal has colons of its own, so the port is looked for only after the bracket: in
  // "[::1]:8554" `close` is 4 and the port's text starts at 6.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == authority.npos) return failed("the address has an unclosed [ ]");
    host = authority.substr(0, close + 1);
    if (authority.substr(close + 1).starts_with(':')) port_text = authority.substr(close + 2);
  } else if (const auto colon = authority.find(':'); colon != authority.npos) {
    host = authority.substr(0, colon);
    port_text = authority.substr(colon + 1);
  }

  u16 port = default_port;
  if (port_text) {
    const auto number = port_number(*port_text);
    if (!number) return failed("\"{}\" is not a port number", *port_text);
    port = *number;
  }
  if (host.empty()) return failed("the address names no camera");
  // "cam:554" and "cam" thus give the same URI.
  const auto port_part = port == default_port ? std::string() : fmt::format(":{}", port);
  return RtspTarget{
      .host = std::string(host), .port = port, .uri = fmt::format("rtsp://{}{}{}", host, port_part, path)};
}

Result<RtspAnswer> rtsp_exchange(const RtspTarget& target, std::string_view method, u32 sequence,
                                 const std::optional<std::string>& authorization,
                                 std::chrono::milliseconds time_limit, std::stop_token stop,
                                 RtspExchangeLimits limits) {
  Exchange exchange(time_limit, stop);
  TRY(exchange.connect(target));
  TRY(exchange.send(request_text(target, method, sequence, authorization)));
  return exchange.receive(limits);
}

std::string describe_rtsp_connect_error(ConnectFailure failure, std::string_view cause, std::string_view host,
                                        u16 port) {
  switch (failure) {
    case ConnectFailure::Refused:
      return fmt::format(
          "nothing is listening on {}:{} — check the port, and that the camera has RTSP switched on", host,
          port);
    case ConnectFailure::TimedOut: return fmt::format("{} did not answer", host);
    case ConnectFailure::Other: break;
  }
  // Only this wording uses `cause`; failures to resolve the name end up here as well.
  return fmt::format("could not reach {}:{} — {}", host, port, cause);
}

}  // namespace tessaron::net
