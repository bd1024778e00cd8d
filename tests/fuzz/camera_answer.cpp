// Whatever a camera or its console answers, over RTSP or HTTP, the probe and the request give back an answer
// or a failure, never a crash. The input is the first answer, then "\n%%\n" and the answer to the second
// connection, which the password challenge of the first one opens.

#include "base/text.h"
#include "cameras/camera_client.h"
#include "fuzz/peer.h"
#include "net/camera_auth.h"
#include "support/scripted_peer.h"

namespace tessaron::test {
namespace {

std::pair<std::string, std::string> answers_of(std::string_view input) {
  constexpr std::string_view separator = "\n%%\n";
  const auto at = input.find(separator);
  if (at == input.npos) return {std::string(input), std::string(input)};
  return {std::string(input.substr(0, at)), std::string(input.substr(at + separator.size()))};
}

ScriptedPeer::Script playing(const std::pair<std::string, std::string>& answers) {
  return [&answers](std::size_t connection, const std::string&) {
    return ScriptedPeer::Reply{.bytes = connection == 0 ? answers.first : answers.second};
  };
}

void check(std::string_view input) {
  fuzz::quietly();
  static net::HttpClient verified;
  static net::HttpClient unverified(net::Trust::any_certificate());
  const auto answers = answers_of(input);

  for (const auto* method : {"OPTIONS", "DESCRIBE"}) {
    const ScriptedPeer camera(playing(answers));
    (void)cameras::probe_rtsp({.url = fmt::format("rtsp://127.0.0.1:{}/live", camera.port),
                               .method = method,
                               .username = "admin",
                               .password = "p@ss\"w:rd",
                               .timeout_ms = 2000},
                              {});
  }
  {
    const ScriptedPeer console(playing(answers));
    (void)cameras::carry_camera_http(
        {verified, unverified},
        {.url = fmt::format("http://127.0.0.1:{}/snapshot?channel=1", console.port),
         .method = "GET",
         .timeout_ms = 2000,
         .username = "admin",
         .password = "secret"},
        {});
  }

  // The challenge as the camera words it, line by line, read and answered with the address as written.
  std::vector<std::string> values;
  for (const auto line : split(answers.first, '\n')) values.emplace_back(line);
  if (const auto challenge = net::parse_auth_challenge(values))
    (void)net::digest_authorization(*challenge, "admin", "secret", "DESCRIBE",
                                    net::digest_request_uri(input));
  (void)net::parse_rtsp_address(input);
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
