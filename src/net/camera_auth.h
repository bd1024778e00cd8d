#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"

/// Answering the password challenge of a camera or camera console, over HTTP and over RTSP alike: cameras ask
/// for Digest far more often than for Basic, and Digest needs MD5, which the web view does not have.
namespace tessaron::net {

struct BasicChallenge {};

/// What a Digest challenge names. Texts are as the server sent them, with quotes and escapes taken off.
struct DigestChallenge {
  std::string realm;  ///< Empty when the challenge names none.
  std::string nonce;  ///< Empty when the challenge names none.
  std::optional<std::string> opaque;
  std::optional<std::string> algorithm;
  std::optional<std::string> qop;  ///< The raw list, such as "auth,auth-int".
};

using AuthChallenge = std::variant<BasicChallenge, DigestChallenge>;

/// The challenge to answer among the WWW-Authenticate values of one answer, in the order they came; none when
/// no value offers Digest or Basic. Digest wins over Basic wherever the two stand, and of several Digest
/// challenges the first that we can answer: one that names no algorithm, or MD5. One that names only another
/// digest, such as SHA-256, is answered when there is nothing better, and fails then at the server. One value
/// is one challenge: a value that begins with Basic is not searched for a Digest further along it.
std::optional<AuthChallenge> parse_auth_challenge(std::span<const std::string> values);

/// The whole value of the `Authorization` header that answers `challenge`. A Digest answer uses qop "auth"
/// when the challenge offers it, with the nonce count 00000001 and a client nonce of its own, and echoes
/// `opaque` and `algorithm`; its hash is MD5 whatever `algorithm` says. Quoted values are escaped while the
/// hash takes them as they are. A control character in the user name, the challenge or the URI is refused:
/// it would end the header, or the request, early.
Result<std::string> digest_authorization(const AuthChallenge& challenge, std::string_view username,
                                         std::string_view password, std::string_view method,
                                         std::string_view uri);

/// The request-uri that a Digest answer names for `url`: its path, as curl sends it, and "?" with the query
/// when there is one, an empty one after a bare "?" included. A text that is no URL is given back unchanged.
std::string digest_request_uri(std::string_view url);

/// Whether the text holds a C0 control character or DEL.
bool has_control_character(std::string_view text);

}  // namespace tessaron::net
