/*
 * Turns the WWW-Authenticate values of a camera into the Authorization value that answers them.
 * parse_auth_challenge picks one challenge, and digest_authorization builds a Basic or a Digest
 * answer from it. The URI given to a Digest answer, which digest_request_uri can derive, has to
 * match the one in the request, because it is part of the hash. The only state kept between calls
 * is an atomic counter that feeds the client nonces.
 */
#include "net/camera_auth.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

// The same text goes into the hash and into `nc`, which have to agree. It stays at one because
// each answer with qop draws a client nonce of its own.
constexpr std::string_view nonce_count = "00000001";

/// Counts the Digest answers that carry a client nonce, so that two in the same nanosecond still differ.
std::atomic<u64> client_nonces{0};

// Only `text` is lowered, so `word` has to be passed in lower case.
bool starts_with_word(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && ascii_lower(text.substr(0, word.size())) == word;
}

/// The parameters after the scheme word, "name=value" or name="value" separated by commas. A backslash in
/// quotes takes the next character as it is; white space around names and values goes, also inside quotes.
DigestChallenge digest_parameters(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string name;
  std::string value;
  bool in_value = false;
  bool in_quotes = false;
  bool escaped = false;
  const auto end_item = [&] {
    // An item without a name is dropped, so a stray comma adds nothing.
    if (auto stripped = trim(name); !stripped.empty()) pairs.emplace_back(std::move(stripped), trim(value));
    name.clear();
    value.clear();
    in_value = false;
    in_quotes = false;
  };
  for (const char c : text) {
    // Tested first, so that an escaped quote or comma is plain text and ends nothing: `"a\",b"`
    // reads as `a",b`.
    if (escaped) {
      value += c;
      escaped = false;
    } else if (c == '=' && !in_value) {
      // Only the first equals sign splits an item; later ones belong to the value, so
      // `nonce=abc==` keeps `abc==`.
      in_value = true;
    } else if (c == '\\' && in_quotes) {
      escaped = true;
    } else if (c == ',' && !in_quotes) {
      end_item();
    } else if (c == '"' && in_value) {
      in_quotes = !in_quotes;
    } else {
      (in_value ? value : name) += c;
    }
  }
  // No comma follows the last parameter, so it is stored here.
  end_item();

  DigestChallenge challenge;
  // Pairs come in the order sent, so a repeated name takes its last value; unknown names are
  // ignored.
  for (auto& [key, text_value] : pairs) {
    const auto lower = ascii_lower(key);
    if (lower == "realm") {
      challenge.realm = std::move(text_value);
    } else if (lower == "nonce") {
      challenge.nonce = std::move(text_value);
    } else if (lower == "qop") {
      challenge.qop = std::move(text_value);
    } else if (lower == "opaque") {
      challenge.opaque = std::move(text_value);
    } else if (lower == "algorithm") {
      challenge.algorithm = std::move(text_value);
    }
  }
  return challenge;
}

bool answerable(const DigestChallenge& challenge) {
  return !challenge.algorithm || ascii_lower(*challenge.algorithm) == "md5";
}

// Items are compared whole: `auth-int, auth` matches on its second item, while `auth-int` alone
// does not and leads to the answer without qop.
bool offers_auth(const std::optional<std::string>& qop) {
  if (!qop) return false;
  return std::ranges::any_of(split(*qop, ','),
                             [](std::string_view item) { return ascii_lower(trim(item)) == "auth"; });
}

std::string client_nonce() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 gives a negative count, which the cast would wrap to a huge number. It
  // counts as 0 instead, and the counter still tells the answers apart.
  const auto nanoseconds =
      since_epoch.count() < 0
          ? u64{0}
          : static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
  const u64 count = client_nonces.fetch_add(1);
  return md5_hex(fmt::format("{}:{}", nanoseconds, count)).substr(0, 16);
}

Result<std::string> digest_answer(const DigestChallenge& challenge, std::string_view username,
                                  std::string_view password, std::string_view method, std::string_view uri) {
  const auto unsafe = [](const std::optional<std::string>& text) {
    return text && has_control_character(*text);
  };
  // `qop` is not tested because the header never repeats it; only the fixed text `auth` is
  // written.
  if (has_control_character(challenge.realm) || has_control_character(challenge.nonce) ||
      unsafe(challenge.opaque) || unsafe(challenge.algorithm))
    return failed("the camera's challenge holds a control character");
  if (has_control_character(uri) || has_control_character(method))
    return failed("the address holds a control character");

  // The first hash covers the account and the second the request: GET on `/a` hashes `GET:/a`, so
  // the answer does not fit another method or path.
  const auto ha1 = md5_hex(fmt::format("{}:{}:{}", username, challenge.realm, password));
  const auto ha2 = md5_hex(fmt::format("{}:{}", method, uri));
  std::vector<std::string> parameters{
      "username=" + backslash_quoted(username), "realm=" + backslash_quoted(challenge.realm),
      "nonce=" + backslash_quoted(challenge.nonce), "uri=" + backslash_quoted(uri)};
  // With qop, the count and the client nonce enter the hash, so both are sent along for the server
  // to repeat the sum.
  if (offers_auth(challenge.qop)) {
    const auto cnonce = client_nonce();
    const auto response =
        md5_hex(fmt::format("{}:{}:{}:{}:auth:{}", ha1, challenge.nonce, nonce_count, cnonce, ha2));
    parameters.insert(parameters.end(),
                      {"qop=auth", fmt::format("nc={}", nonce_count), "cnonce=" + backslash_quoted(cnonce),
                       "response=" + backslash_quoted(response)});
  } else {
    parameters.push_back("response=" +
                         backslash_quoted(md5_hex(fmt::format("{}:{}:{}", ha1, challenge.nonce, ha2))));
  }
  if (challenge.opaque) parameters.push_back("opaque=" + backslash_quoted(*challenge.opaque));
  if (challenge.algorithm) parameters.push_back("algorithm=" + *challenge.algorithm);
  return "Digest " + join(parameters, ", ");
}

}  // namespace

std::optional<AuthChallenge> parse_auth_challenge(std::span<const std::string> values) {
  std::optional<DigestChallenge> first_digest;
  bool basic_offered = false;
  for (const auto& value : values) {
    const auto text = trim(value);
    if (starts_with_word(text, "digest")) {
      auto challenge = digest_parameters(std::string_view(text).substr(6));
      if (answerable(challenge)) return challenge;
      // Kept in case nothing better follows: SHA-256 before MD5 returns the MD5 one from the loop,
      // while SHA-256 with only Basic beside it returns this one.
      if (!first_digest) first_digest = std::move(challenge);
    } else if (starts_with_word(text, "basic")) {
      basic_offered = true;
    }
  }
  if (first_digest) return *std::move(first_digest);
  if (basic_offered) return BasicChallenge{};
  return std::nullopt;
}

Result<std::string> digest_authorization(const AuthChallenge& challenge, std::string_view username,
                                         std::string_view password, std::string_view method,
                                         std::string_view uri) {
  // The password is not tested because it never stands in the header as itself, only hashed or in
  // base64.
  if (has_control_character(username)) return failed("the user name holds a control character");
  if (const auto* digest = std::get_if<DigestChallenge>(&challenge))
    return digest_answer(*digest, username, password, method, uri);
  return "Basic " + base64(fmt::format("{}:{}", username, password));
}

std::string digest_request_uri(std::string_view url) {
  // If no handle could be made, setting the URL fails as well and the text comes back as it was.
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  const std::string text(url);
  // A NUL would cut the text short at c_str(), and curl would parse only the part before it.
  if (url.contains('\0') || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return text;
  const auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(parsed.get(), which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    // curl allocated this text, so curl_free has to release it once it is copied.
    const std::unique_ptr<char, decltype(&curl_free)> owned(value, curl_free);
    return std::string(value);
  };
  auto uri = part(CURLUPART_PATH).value_or("/");
  // The path `/img` with the query `ch=1` gives `/img?ch=1`; host and fragment stay out.
  if (const auto query = part(CURLUPART_QUERY)) uri += "?" + *query;
  return uri;
}

bool has_control_character(std::string_view text) {
  // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for control
  // characters without the cast.
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace tessaron::net
