/*
 * Checks how a camera's authentication challenge is chosen and answered. The selection tests turn
 * the chosen challenge into one line of text; the answer tests take a generated header apart again
 * and recompute its hash from the parts. The client nonce changes from answer to answer, so a
 * qualified Digest answer cannot be compared with a fixed string: the nonce is read back out and
 * fed into the expected response. The remaining tests cover control characters and the request
 * address that goes into the hash.
 */
#include "net/camera_auth.h"

#include <gmock/gmock.h>

#include <fmt/ranges.h>

#include <regex>

#include "base/crypto.h"
#include "support/support.h"

namespace tessaron::net {
namespace {

using test::error_of;
using test::must;

/// The challenge as one line: "none", "basic", or "digest realm|nonce|opaque|algorithm|qop", "-" for absent.
std::string chosen(std::vector<std::string> values) {
  const auto challenge = parse_auth_challenge(values);
  if (!challenge) return "none";
  // get_if gives null when the variant holds the other alternative, which here means Basic.
  const auto* digest = std::get_if<DigestChallenge>(&*challenge);
  if (!digest) return "basic";
  // Only optional parts can show as "-". The realm and nonce are plain strings, so a bare "Digest"
  // gives "digest ||-|-|-" with both empty.
  return fmt::format("digest {}|{}|{}|{}|{}", digest->realm, digest->nonce, digest->opaque.value_or("-"),
                     digest->algorithm.value_or("-"), digest->qop.value_or("-"));
}

/// The parameters of a Digest answer by name, quotes and escapes taken off.
std::map<std::string, std::string> parameters_of(std::string_view answer) {
  EXPECT_TRUE(answer.starts_with("Digest ")) << answer;
  std::map<std::string, std::string> found;
  // Group 2 is the whole value and group 3 the inside of a quoted one. The quoted branch steps
  // over a backslash together with the character after it, so neither a comma nor an escaped quote
  // ends the value early.
  static const std::regex parameter(R"re((\w+)=("((?:[^"\\]|\\.)*)"|[^,]*))re");
  // The regex iterators point into this string, so it has to live as long as the loop.
  const std::string text(answer.substr(7));
  for (std::sregex_iterator it(text.begin(), text.end(), parameter), end; it != end; ++it) {
    // Whether group 3 matched is the test, not whether it is empty, so that a quoted empty value
    // is not returned with its quotes.
    auto value = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
    found[(*it)[1]] = std::regex_replace(value, std::regex(R"(\\(.))"), "$1");
  }
  return found;
}

TEST(CameraAuth, Md5IsTheOneOfRfc1321) {
  EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // This is user, realm and password joined by colons, the first input of the Digest calculation.
  // The same hash is used as a constant in the answer test below.
  EXPECT_EQ(md5_hex("Mufasa:testrealm@host.com:Circle Of Life"), "939e7578ed9e3c518a452acee763bce9");
}

TEST(CameraAuth, DigestWinsAndTheFirstThatWeCanAnswer) {
  // Digest beats Basic in either order. Among Digest challenges the first with MD5 or with no
  // algorithm wins, and if none qualifies the first is kept, as with SHA-256 before SHA-512-256.
  // Parameter names ignore case and the last repeat counts, so nonce=1, nonce=2, NONCE=3 gives 3.
  // A word without "=" is skipped, and the realm loses its outer spaces even when quoted.
  for (const auto& [values, outcome] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "none"},
           {{"Negotiate abc", "NTLM"}, "none"},
           {{"Basic realm=\"cams\""}, "basic"},
           {{"Basic realm=\"cams\"", "Digest realm=\"cams\", nonce=\"n1\""}, "digest cams|n1|-|-|-"},
           {{"  DIGEST realm=cams, nonce=abc", "Digest realm=later, nonce=later"}, "digest cams|abc|-|-|-"},
           // One value is one challenge.
           {{"Basic realm=x, Digest realm=y, nonce=z"}, "basic"},
           // A server that offers SHA-256 first is answered with its MD5 challenge.
           {{"Digest realm=\"cams\", nonce=\"s\", algorithm=SHA-256, qop=\"auth\"",
             "Digest realm=\"cams\", nonce=\"m\", algorithm=MD5, qop=\"auth\"", "Basic realm=\"cams\""},
            "digest cams|m|-|MD5|auth"},
           {{"Digest realm=a, nonce=s, algorithm=SHA-256", "Digest realm=a, nonce=none"},
            "digest a|none|-|-|-"},
           {{"Digest realm=a, nonce=s, algorithm=SHA-256", "Digest realm=a, nonce=t, algorithm=SHA-512-256"},
            "digest a|s|-|SHA-256|-"},
           {{"Digest realm=\"a, b\", nonce=\"q\\\"r\\\\s\", opaque=\"o\", algorithm=MD5-sess, stale=true, "
             "domain=\"/\", qop=\"auth,auth-int\""},
            "digest a, b|q\"r\\s|o|MD5-sess|auth,auth-int"},
           {{"Digest realm=\" cams \", nonce=1, nonce=2, NONCE=3, flag"}, "digest cams|3|-|-|-"},
           {{"Digest"}, "digest ||-|-|-"},
       }) {
    EXPECT_EQ(chosen(values), outcome) << fmt::format("{}", fmt::join(values, " / "));
  }
}

TEST(CameraAuth, ADigestAnswerHashesTheRawTextsAndQuotesThemSafely) {
  const DigestChallenge rfc{.realm = "testrealm@host.com",
                            .nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093",
                            .opaque = "5ccc069c403ebaf9f0171e9517f40e41",
                            .qop = "auth,auth-int"};
  // The camera offers "auth,auth-int" and the answer picks auth, written without quotes, as is the
  // count nc.
  const auto answer = must(digest_authorization(rfc, "Mufasa", "Circle Of Life", "GET", "/dir/index.html"));
  EXPECT_THAT(answer, testing::MatchesRegex(
                          R"(Digest username="Mufasa", realm="testrealm@host.com", )"
                          R"(nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", uri="/dir/index.html", qop=auth, )"
                          R"(nc=00000001, cnonce="[0-9a-f]{16}", response="[0-9a-f]{32}", )"
                          R"(opaque="5ccc069c403ebaf9f0171e9517f40e41")"));
  auto sent = parameters_of(answer);
  const auto ha2 = md5_hex("GET:/dir/index.html");
  // The response is the MD5 of the credentials' hash, nonce, count, client nonce, qop and the hash
  // of method and address, joined by colons. Changing the order or any separator gives a different
  // hash.
  EXPECT_EQ(sent["response"], md5_hex(fmt::format("939e7578ed9e3c518a452acee763bce9:{}:00000001:{}:auth:{}",
                                                  rfc.nonce, sent["cnonce"], ha2)));
  // Each answer has a client nonce of its own.
  EXPECT_NE(parameters_of(must(digest_authorization(rfc, "Mufasa", "x", "GET", "/")))["cnonce"],
            sent["cnonce"]);

  // Without auth among the qop offered, there is no qop, nc or cnonce; MD5-sess is echoed, the hash is MD5's.
  const DigestChallenge plain{.realm = "cam\"s", .nonce = "n\\1", .algorithm = "MD5-sess", .qop = "auth-int"};
  const auto unqualified =
      must(digest_authorization(plain, "a\"na\\", "p@ss", "DESCRIBE", "rtsp://cam/live"));
  EXPECT_EQ(unqualified,
            fmt::format(R"(Digest username="a\"na\\", realm="cam\"s", nonce="n\\1", uri="rtsp://cam/live", )"
                        R"(response="{}", algorithm=MD5-sess)",
                        md5_hex(fmt::format("{}:n\\1:{}", md5_hex("a\"na\\:cam\"s:p@ss"),
                                            md5_hex("DESCRIBE:rtsp://cam/live")))));
  // Taking the escapes off again must give back the exact user name and realm.
  sent = parameters_of(unqualified);
  EXPECT_EQ(sent["username"], "a\"na\\");
  EXPECT_EQ(sent["realm"], "cam\"s");

  // The password holds a colon of its own. That is no problem in Basic, where the first colon ends
  // the user name.
  EXPECT_EQ(must(digest_authorization(BasicChallenge{}, "ana", "p@ss:w", "GET", "/")),
            "Basic YW5hOnBAc3M6dw==");
}

TEST(CameraAuth, AControlCharacterThatWouldEndTheHeaderIsRefused) {
  const DigestChallenge fine{.realm = "cams", .nonce = "n"};
  EXPECT_EQ(error_of(digest_authorization(fine, "ana\r\nX-Injected: 1", "p", "GET", "/")),
            "the user name holds a control character");
  EXPECT_EQ(error_of(digest_authorization(BasicChallenge{}, "ana\n", "p", "GET", "/")),
            "the user name holds a control character");
  // Each text of the challenge that is echoed in the answer is tried in turn. The delete
  // character, 0x7f, counts as a control character as well.
  for (const auto& challenge :
       {DigestChallenge{.realm = "ca\nms", .nonce = "n"}, DigestChallenge{.realm = "cams", .nonce = "n\r"},
        DigestChallenge{.realm = "cams", .nonce = "n", .opaque = "o\x7f"},
        DigestChallenge{.realm = "cams", .nonce = "n", .algorithm = "MD5\n"}}) {
    EXPECT_EQ(error_of(digest_authorization(challenge, "ana", "p", "GET", "/")),
              "the camera's challenge holds a control character");
  }
  EXPECT_EQ(error_of(digest_authorization(fine, "ana", "p", "GET", "/a\r\nb")),
            "the address holds a control character");
  // The password is only hashed, so any character will do.
  EXPECT_TRUE(digest_authorization(fine, "ana", "p\r\n\t", "GET", "/"));
}

TEST(CameraAuth, TheRequestUriIsThePathAndQueryAsTheyAreSent) {
  // The result has to equal the address in the request line, or the two sides hash different
  // texts. So dot segments are resolved, the fragment is dropped, a lone "?" stays and an empty
  // path becomes "/". Text that does not parse as an address is returned unchanged.
  for (const auto& [url, uri] : std::vector<std::pair<std::string, std::string>>{
           {"http://cam:8080/cgi-bin/snapshot.cgi?channel=1&subtype=0",
            "/cgi-bin/snapshot.cgi?channel=1&subtype=0"},
           {"https://cam/snap?", "/snap?"},
           {"http://cam/snap#top", "/snap"},
           {"http://cam/a/../snap", "/snap"},
           {"http://cam", "/"},
           {"not an address", "not an address"},
       }) {
    EXPECT_EQ(digest_request_uri(url), uri) << url;
  }
}

}  // namespace
}  // namespace tessaron::net
