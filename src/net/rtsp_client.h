#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

/// One RTSP control request to a camera and its answer, as far as checking a camera needs: one request on a
/// connection of its own, no session and no media.
namespace tessaron::net {

/// A checked `rtsp://` address.
struct RtspTarget {
  std::string host;  ///< As written; an IPv6 literal keeps its brackets.
  u16 port = 554;
  /// What the request line names: "rtsp://", the host, ":" and the port unless it is 554, then the path.
  /// Credentials are never part of it.
  std::string uri;
};

/// The target of `rtsp://[user[:password]@]host[:port][/path]`, or why the text is none. Credentials in it
/// are dropped up to the authority's last "@", so that a password may hold one. Nothing is decoded, and a
/// control character anywhere is refused, since the address goes into the request as written.
Result<RtspTarget> parse_rtsp_address(std::string_view address);

struct RtspAnswer {
  u16 status = 0;
  std::string reason;
  /// As they came, names in the camera's letter case, repeats kept.
  std::vector<std::pair<std::string, std::string>> headers;
  /// As far as Content-Length announces it and the limit allows; invalid UTF-8 reads as U+FFFD.
  std::string body;
};

struct RtspExchangeLimits {
  std::size_t most_head_bytes = 64 * 1024;   ///< Given up once more has come without the end of the head.
  std::size_t most_body_bytes = 256 * 1024;  ///< The rest of a longer body is left unread.
};

/// Connects, sends one request (method in upper case, with "Accept: application/sdp" for DESCRIBE) and
/// reads the answer, all within `time_limit`. Any status is an answer; the failures are worded for the
/// operator. A stop ends it as a failure.
Result<RtspAnswer> rtsp_exchange(const RtspTarget& target, std::string_view method, u32 sequence,
                                 const std::optional<std::string>& authorization,
                                 std::chrono::milliseconds time_limit, std::stop_token stop = {},
                                 RtspExchangeLimits limits = {});

/// How a connection to a camera failed.
enum class ConnectFailure { Refused, TimedOut, Other };

/// The operator's words for it: `host` as written in the address, `cause` the system's text.
std::string describe_rtsp_connect_error(ConnectFailure failure, std::string_view cause, std::string_view host,
                                        u16 port);

}  // namespace tessaron::net
