/*
 * Escapes and unescapes text for URLs, splits query strings, checks header and method text, and
 * takes an address apart with curl's URL parser. The functions share no state. Query parsing
 * decodes through the lenient decoder, which passes malformed escapes on, while the strict decoder
 * refuses the whole text.
 */
#include "net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::net {

std::string percent_encode(std::string_view text) {
  std::string encoded;
  for (const unsigned char c : text) {
    // The range test comes first because isalnum may accept higher bytes in some locales.
    // Multi-byte characters are escaped byte by byte: "é" becomes "%C3%A9".
    const bool plain =
        (c < 0x80 && std::isalnum(c)) || std::string_view("-._~").contains(static_cast<char>(c));
    encoded += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  return encoded;
}

bool is_header_text(std::string_view value) {
  return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    // With "%zz" only the "%" is consumed and the loop goes on at the first "z"; the size test
    // does the same for a "%" near the end, as in "100%".
    const auto byte = text.front() == '%' && text.size() >= 3 ? from_hex(text.substr(1, 2)) : std::nullopt;
    decoded += byte ? byte->front() : text.front();
    text.remove_prefix(byte ? 3 : 1);
  }
  return decoded;
}

std::optional<std::string> percent_decode_text(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    if (text.front() != '%') {
      decoded += text.front();
      text.remove_prefix(1);
      continue;
    }
    const auto byte = text.size() >= 3 ? from_hex(text.substr(1, 2)) : std::nullopt;
    if (!byte) return std::nullopt;
    decoded += byte->front();
    text.remove_prefix(3);
  }
  // Checked on the whole result, since one character may be spread over several escapes.
  if (find_invalid_utf8(decoded)) return std::nullopt;
  return decoded;
}

std::vector<std::pair<std::string, std::string>> query_pairs(std::string_view query) {
  // Plus signs become blanks before the escapes are decoded, so "%2B" still comes out as a plus.
  const auto decode = [](std::string_view text) { return percent_decode(replace_all(text, "+", " ")); };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto pair : split(query, '&')) {
    if (pair.empty()) continue;
    // The first "=" divides: "a=b=c" gives "a" and "b=c". Without one, the whole piece is the
    // name.
    const auto equals = pair.find('=');
    pairs.emplace_back(decode(pair.substr(0, equals)),
                       equals == pair.npos ? "" : decode(pair.substr(equals + 1)));
  }
  return pairs;
}

QueryParameters parse_query(std::string_view query) {
  QueryParameters parameters;
  for (auto& [name, value] : query_pairs(query)) parameters.emplace(std::move(name), std::move(value));
  return parameters;
}

bool is_method_token(std::string_view method) {
  return !method.empty() && std::ranges::all_of(method, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").contains(c);
  });
}

bool is_header_value_text(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7f); });
}

Result<Url> parse_url(const std::string& text) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (const auto status = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME)) {
    return failed("invalid address: {}", curl_url_strerror(status));
  }
  const auto part = [&](CURLUPart which) {
    char* value = nullptr;
    curl_url_get(parsed.get(), which, &value, 0);
    const std::unique_ptr<char, decltype(&curl_free)> owned(value, curl_free);
    return std::string(value ? value : "");
  };

  Url url{.scheme = part(CURLUPART_SCHEME), .host = part(CURLUPART_HOST), .target = part(CURLUPART_PATH)};
  if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);
  url.port = static_cast<u16>(parse_integer(part(CURLUPART_PORT)).value_or(url.is_secure() ? 443 : 80));
  if (const auto query = part(CURLUPART_QUERY); !query.empty()) url.target += "?" + query;
  return url;
}

}  // namespace tessaron::net
