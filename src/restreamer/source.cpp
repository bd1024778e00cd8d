/*
 * Turns a typed stream address into a checked source, and that source into the parts a connection
 * needs. One table of schemes decides the kind, the TLS flags and the scheme that libavformat gets
 * to open. Both parsers split the credentials off at the same last "@", so they agree on where the
 * host begins.
 */
#include "restreamer/source.h"

#include <array>

#include "base/text.h"

namespace tessaron::restreamer {
namespace {

struct Scheme {
  std::string_view prefix;
  Source::Kind kind;
  bool tls;
  bool verify_tls;
  std::string_view opened_as;
};

// No prefix is the start of another, since each ends in "://", so the order does not matter.
constexpr std::array schemes{
    Scheme{"rtsp://", Source::Kind::Rtsp, false, false, "rtsp://"},
    Scheme{"rtsps://", Source::Kind::Rtsp, true, true, "rtsps://"},
    Scheme{"rtspx://", Source::Kind::Rtsp, true, false, "rtsps://"},
    Scheme{"http://", Source::Kind::Http, false, false, "http://"},
    Scheme{"https://", Source::Kind::Http, true, true, "https://"},
};

/// Where the user name and password of an address end, at its last "@": a password may hold "@", "/", "?" or
/// "#" as a camera's user typed it, so that the first of them cannot be taken for the end of it.
std::size_t userinfo_end(std::string_view address) {
  return address.rfind('@');
}

}  // namespace

std::string Source::shown() const {
  return without_credentials(url);
}

Result<Source> parse_source(std::string_view url) {
  if (url.size() > max_source_bytes)
    return failed("the stream source is longer than {} bytes", max_source_bytes);
  // Without the cast, a byte of 0x80 or more would be negative where char is signed, and UTF-8
  // text would be refused as control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return failed("the stream source holds a control character");
  const auto lowered = ascii_lower(url);
  for (const auto& scheme : schemes) {
    if (!lowered.starts_with(scheme.prefix)) continue;
    // Cut from `url`, not `lowered`, because a password or path must keep its letter case.
    const auto rest = url.substr(scheme.prefix.size());
    const auto at = userinfo_end(rest);
    const auto after = at == std::string_view::npos ? rest : rest.substr(at + 1);
    const auto host = after.substr(0, after.find_first_of("/?#"));
    // The port is still in `host` here, so ":554/live" shows as a leading colon.
    if (host.empty() || host.starts_with(':')) return failed("the stream source names no host");
    return Source{.kind = scheme.kind,
                  .url = std::string(scheme.opened_as) + std::string(rest),
                  .verify_tls = scheme.verify_tls,
                  .tls = scheme.tls};
  }
  return failed("a stream source must be an rtsp://, rtsps:// or http(s):// address");
}

Result<Endpoint> endpoint_of(const Source& source) {
  const auto mark = source.url.find("://");
  if (mark == std::string::npos) return failed("the stream source has no scheme");
  const std::string_view rest = std::string_view(source.url).substr(mark + 3);
  const auto at = userinfo_end(rest);
  Endpoint endpoint;
  if (at != std::string_view::npos) endpoint.userinfo = std::string(rest.substr(0, at + 1));
  const auto after = at == std::string_view::npos ? rest : rest.substr(at + 1);
  // Without a path the search gives npos, and `substr(npos)` would throw; the size gives an empty
  // rest.
  const auto end = std::min(after.find_first_of("/?#"), after.size());
  endpoint.rest = std::string(after.substr(end));
  auto authority = after.substr(0, end);
  std::string_view port;
  // "[fe80::1]:8554" gives the host "fe80::1" and the port "8554"; the colons inside the brackets
  // are not taken for the port's.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return failed("the stream source's host is not closed by \"]\"");
    endpoint.host = std::string(authority.substr(1, close - 1));
    if (authority.substr(close + 1).starts_with(':')) port = authority.substr(close + 2);
  } else {
    const auto colon = authority.rfind(':');
    endpoint.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (endpoint.host.empty()) return failed("the stream source names no host");
  const bool secure = source.tls;
  const u64 standard = source.kind == Source::Kind::Rtsp ? (secure ? 322 : 554) : (secure ? 443 : 80);
  const auto number = port.empty() ? std::optional<u64>(standard) : parse_unsigned(port);
  // Checked before the cast to u16, which would turn 65616 into 80.
  if (!number || *number == 0 || *number > 65535) return failed("the stream source's port is not a port");
  endpoint.port = static_cast<u16>(*number);
  return endpoint;
}

}  // namespace tessaron::restreamer
