/*
 * Drives a running LAN server the way devices do: one pairs for a token, then sends HTTPS requests
 * or opens a stream over the pinned certificate. Calls that have to succeed go through must or
 * abandon, so a test gets a usable value and asserts on what it came for. Streams are read through
 * Follower, where a null frame means the end.
 */
#include "lan/master/master_test.h"

#include <thread>

#include "model/reference.h"

namespace tessaron::test {

using namespace std::chrono_literals;

std::string status_and_body(const net::ClientResponse& response) {
  return fmt::format("{} {}", response.status, response.body);
}

// The condition is tested before the clock, so it runs at least once and a late success still
// counts.
bool eventually(FunctionRef<bool()> holds) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

json::Value Follower::next() {
  // A failed receive ends the stream as null, whereas eight seconds without a message aborts the
  // test, so silence is not mistaken for a hang-up.
  const auto message = socket_->receive(8s);
  if (!message) return nullptr;
  if (!*message) abandon("the stream is silent", Here::current());
  return parsed((*message)->data);
}

json::Value Follower::next(std::string_view type) {
  while (true) {
    auto frame = next();
    // Null has to end the loop too, or a closed stream would be read forever.
    if (frame.is_null() || frame["type"].string_or() == type) return frame;
  }
}

PairResponse MasterTest::pair(std::string role, std::string name) {
  const PairRequest asked{.code = hub.pairing.mint_pairing_code().code,
                          .device_name = std::move(name),
                          .role = std::move(role),
                          .app_version = "0.1.0"};
  return must(json::from_text<PairResponse>(request("POST", "/v1/pair", "", json::to_text(asked)).body));
}

net::ClientResponse MasterTest::request(std::string method, std::string_view path, const std::string& token,
                                        std::string body, net::Headers headers) {
  if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
  if (!body.empty()) headers.emplace("content-type", "application/json");
  return must(client.send({.method = std::move(method),
                           .url = fmt::format("https://{}{}", authority, path),
                           .headers = std::move(headers),
                           .body = std::move(body)}));
}

json::Value MasterTest::fetch(const PairResponse& device, std::string_view path, Here where) {
  const auto response = request("GET", path, device.device_token);
  if (!response.ok()) abandon(status_and_body(response), where);
  return parsed(response.body, where);
}

net::ClientResponse MasterTest::post(const PairResponse& device, std::string_view path, std::string body) {
  return request("POST", path, device.device_token, std::move(body));
}

Follower MasterTest::follow(const PairResponse& device, std::string_view hello) {
  auto socket = must(net::WebSocket::connect(fmt::format("wss://{}/v1/stream", authority),
                                             {{"authorization", "Bearer " + device.device_token}},
                                             net::Trust::pinned(identity.fingerprint), 10s));
  must(socket->send(hello));
  return Follower(std::move(socket));
}

Follower MasterTest::follow_from(const PairResponse& device, i64 epoch, i64 seq) {
  return follow(device, json::to_text(ClientHello{.type = "hello", .last_epoch = epoch, .last_seq = seq}));
}

Follower MasterTest::follow_live(const PairResponse& device) {
  // Starting at the current epoch and head asks for no backlog; reading through the heartbeat
  // leaves later events as the next thing a test sees.
  auto follower = follow_from(device, engine->epoch(), head_seq());
  follower.next("heartbeat");
  return follower;
}

void MasterTest::append_events(int count, std::size_t bytes_each) {
  // One draft is repeated count times within a single change, so 3 gives three events in one
  // commit, each carrying a key of bytes_each letters.
  const auto notice =
      engine::draft(engine::no_order, ConfigUpdatedPayload{.keys = {std::string(bytes_each, 'k')}});
  must(engine->change(engine::system_actor, [&](db::Connection&) -> Result<engine::Drafts> {
    return engine::Drafts(static_cast<std::size_t>(count), notice);
  }));
}

}  // namespace tessaron::test
