/*
 * Checks how lan::MasterClient fetches a camera's picture, first from the real LAN server and hub,
 * then from a small server that gives a fixed answer. Asking for a picture that is not there
 * registers its key as wanted; once stored, it comes back with its age. The second test settles
 * which header values are kept, which are replaced and what each status turns into.
 */
#include <gmock/gmock.h>

#include "base/encoding.h"
#include "lan/master/master_test.h"
#include "lan/replica/master_client.h"
#include "net/server.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

/// A replica's ask for a camera's picture, over the real LAN server.
class CameraFrameFetch : public MasterTest {
 protected:
  // Must stay above master, which is built from its id and token; members are initialised in the
  // order they are declared.
  const PairResponse till = pair("terminal");
  lan::MasterClient master{{.base_url = "https://" + authority,
                            .device_id = till.device_id,
                            .device_token = till.device_token,
                            .cert_sha256 = identity.fingerprint}};
};

TEST_F(CameraFrameFetch, TheFirstAskIsEmptyAndRegistersTheWantThenThePictureComesWithTheMastersAge) {
  // The slash, blank and question mark all have a meaning in a URL, so the key reaches the hub
  // unchanged only if it is escaped.
  const std::string key = "bar/2 ?";
  EXPECT_EQ(must(master.fetch_camera_frame(key)), std::nullopt);
  EXPECT_THAT(hub.frames.wanted_frame_keys(), testing::ElementsAre(key));

  std::string picture;
  // Every byte value occurs once, zero included, so a step that treated the picture as text would
  // show.
  for (int value = 0; value < 256; ++value) picture += static_cast<char>(value);
  must(hub.frames.store_camera_frame(key, "image/png", picture));
  // The age follows a clock that the test moves by hand, so exactly 2500 can be expected without
  // sleeping.
  advance_camera_time(2500ms);
  const auto frame = must(master.fetch_camera_frame(key));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->content_type, "image/png");
  EXPECT_EQ(must(from_base64(frame->body_base64)), picture);
  EXPECT_EQ(frame->age_ms, 2500u);
}

/// A master that answers a picture with whatever headers a test gives it.
struct OddMaster {
  // The handler captures copies because it runs after the constructor's parameters are gone.
  explicit OddMaster(int status, net::Headers headers, std::string body = "jpeg")
      : server(must(net::Server::start({},
                                       [=](const net::Request&) {
                                         return net::Response{
                                             .status = status, .headers = headers, .body = body};
                                       }))),
        client({.base_url = fmt::format("http://127.0.0.1:{}", server->port()),
                .device_id = "till",
                .device_token = std::string(64, 'a')}) {}

  // Declared before client, whose address needs the port of a server that is already running.
  std::unique_ptr<net::Server> server;
  lan::MasterClient client;
};

TEST(CameraFrameFromAMaster, ReadsTheTypeAndAgeAsSentAndFallsBackWhereTheyCannotBeRead) {
  struct Case {
    std::optional<std::string> content_type;
    std::optional<std::string> age;
    std::string expected_type;
    u64 expected_age;
  };
  // A type that is missing or holds bytes outside ASCII becomes image/jpeg, but an empty one stays
  // empty. An age may carry a plus sign; "12a", "-5" and 21 digits, too many for u64, all give 0.
  for (const auto& [content_type, age, expected_type, expected_age] : {
           Case{"image/webp", "+1200", "image/webp", 1200},
           Case{std::nullopt, "1200", "image/jpeg", 1200},
           Case{"image/jpeg; q=\xC3\xA9", "12a", "image/jpeg", 0},
           Case{"", "-5", "", 0},
           Case{"image/png", "+", "image/png", 0},
           Case{"image/png", "123456789012345678901", "image/png", 0},
           Case{"image/png", std::nullopt, "image/png", 0},
       }) {
    net::Headers headers;
    if (content_type) headers["content-type"] = *content_type;
    if (age) headers["x-frame-age-ms"] = *age;
    OddMaster odd(200, headers);
    const auto frame = must(odd.client.fetch_camera_frame("door"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->content_type, expected_type) << content_type.value_or("none");
    EXPECT_EQ(frame->age_ms, expected_age) << age.value_or("none");
    EXPECT_EQ(frame->body_base64, base64("jpeg"));
  }

  EXPECT_EQ(
      must(OddMaster(200, {{"content-type", "image/gif"}}, "").client.fetch_camera_frame("x"))->body_base64,
      "");
  // 204 means no picture yet and is a success without a value, unlike the empty 200 above, which
  // is a frame, and the errors below.
  EXPECT_EQ(must(OddMaster(204, {}).client.fetch_camera_frame("x")), std::nullopt);
  EXPECT_FALSE(OddMaster(404, {}).client.fetch_camera_frame("x"));
  EXPECT_FALSE(OddMaster(500, {}).client.fetch_camera_frame("x"));
}

}  // namespace
}  // namespace tessaron::test
