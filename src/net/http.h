#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

/// What the HTTP server and client share.
namespace tessaron::net {

using Duration = std::chrono::milliseconds;

/// Names are in lower case.
using Headers = std::map<std::string, std::string, std::less<>>;

using QueryParameters = std::map<std::string, std::string, std::less<>>;

/// Escapes everything but letters, digits and "-._~".
std::string percent_encode(std::string_view text);

/// An escape that is not two hex digits stays as it is.
std::string percent_decode(std::string_view text);

/// None when an escape is not two hex digits or the decoded bytes are not UTF-8.
std::optional<std::string> percent_decode_text(std::string_view text);

/// The names and values of "a=1&b=x+y", decoded and in their order, repeats included.
std::vector<std::pair<std::string, std::string>> query_pairs(std::string_view query);

/// The same by name. Of a repeated name the first stays.
QueryParameters parse_query(std::string_view query);

/// An HTTP method as RFC 9110 spells one, a token. Upper case is the caller's to make.
bool is_method_token(std::string_view method);

/// Tab and visible ASCII alone: a header value that reads the same to every program.
bool is_header_value_text(std::string_view text);

struct Url {
  std::string scheme;
  std::string host;  ///< An IPv6 address without its brackets.
  u16 port = 0;
  std::string target;  ///< The path and query.

  bool is_secure() const { return scheme == "https" || scheme == "wss"; }
};

Result<Url> parse_url(const std::string& text);

/// Whether the text can stand as a header's value as it is: visible ASCII and tabs only.
bool is_header_text(std::string_view value);

/// "Not Found" for 404; the empty text for a status that HTTP does not name.
std::string_view reason_phrase(int status);

}  // namespace tessaron::net
