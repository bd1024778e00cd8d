#include "net/http_client.h"

#include <gtest/gtest.h>

#include "support/scripted_peer.h"

namespace tessaron::net {
namespace {

using test::ScriptedPeer;

/// One answer, on a connection of its own, from a peer that then goes away.
Result<ClientResponse> answered(HttpClient& client, std::string bytes) {
  const ScriptedPeer peer(
      [&](std::size_t, const std::string&) { return ScriptedPeer::Reply{.bytes = bytes}; });
  return client.send(
      {.url = fmt::format("http://127.0.0.1:{}/snapshot", peer.port), .timeout = std::chrono::seconds(5)});
}

// A folded line has no header before it to continue, whatever the client's transfer before it read.
TEST(HttpClient, RefusesAFoldedFirstHeaderAfterAnEarlierAnswer) {
  HttpClient client;
  for (const auto* earlier : {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n"}) {
    ASSERT_TRUE(answered(client, earlier)) << earlier;
    const auto folded = answered(client, "HTTP/1.1 200 OK\r\n x: y\r\nContent-Length: 0\r\n\r\n");
    EXPECT_FALSE(folded) << folded->status;
  }
}

}  // namespace
}  // namespace tessaron::net
