/*
 * Passes camera pictures and live stream addresses through the master's cache by way of the
 * commands. Views ask for a camera by key, which puts the key on a list of wants; the camera host
 * reads that list and publishes what is asked for. The tests run the same calls on a device not
 * set up, on a paired replica and on a master, and then try the limits of what may be published.
 */
#include <gmock/gmock.h>

#include "app/device_profile.h"
#include "app/master_runtime.h"
#include "base/encoding.h"
#include "catalogue_signature.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;

// Runs one fixed list of commands for comparing roles, and gives the master's tests a short way to
// publish and to reach the hub.
class CameraFrames : public test::AppTest {
 protected:
  /// The answer of each camera command, one a line.
  std::string answers() {
    std::string all;
    // The publish command comes twice, with a body that is not base64 and with one that is, to
    // show which check comes first.
    for (const auto& [command, arguments] : std::initializer_list<std::pair<const char*, std::string>>{
             {"camera_frame", R"({"key":"door"})"},
             {"camera_frames_wanted", "{}"},
             {"camera_streams_wanted", "{}"},
             {"camera_frame_publish",
              R"({"key":"door","contentType":"image/jpeg","bodyBase64":"not base64"})"},
             {"camera_frame_publish", R"({"key":"door","contentType":"image/jpeg","bodyBase64":"anBlZw=="})"},
             {"camera_stream_mark_ready", R"({"key":"door","baseUrl":"http://127.0.0.1:11984"})"},
         }) {
      all += fmt::format("{} {}\n", command, answer(command, arguments));
    }
    return all;
  }

  // Takes raw bytes and encodes them. The key is inserted without JSON escaping, so it must be
  // plain text.
  std::string publish(const std::string& key, std::string_view bytes) {
    return answer(
        "camera_frame_publish",
        fmt::format(R"({{"key":"{}","contentType":"image/jpeg","bodyBase64":"{}"}})", key, base64(bytes)));
  }

  // For use after `setup_master` only, since the running role is taken to be the master's.
  lan::Hub& hub() { return application->runtime().lease().as<MasterRuntime>()->hub(); }
};

TEST(CameraFrameCatalogue, NamesArgumentsAndAnswersAreThoseTheCameraHostAndViewsCall) {
  constexpr std::string_view expected[] = {
      "camera_frame(key: string) -> optional CameraFrame or CommandFailure",
      "camera_frame_publish(key: string, contentType: string, bodyBase64: string) -> unit or CommandFailure",
      "camera_frames_wanted() -> list of string or CommandFailure",
      "camera_streams_wanted() -> list of string or CommandFailure",
      "camera_stream_mark_ready(key: string, baseUrl: string) -> unit or CommandFailure",
  };
  // Compares names, argument order and types, so a change to any of these five signatures fails
  // here before it reaches a caller.
  expect_signatures(expected);
}

TEST_F(CameraFrames, OffTheMasterTheWantsAreEmptyAndPublishingIsRefusedInItsOwnWords) {
  // The body is decoded before the role is looked at: bad base64 gets the same words here as on
  // the replica below. The lists of wants are empty, not errors, so a camera host may poll on a
  // device of either kind.
  EXPECT_EQ(answers(),
            R"(camera_frame {"status":"error","error":{"kind":"internal","message":"device not set up"}}
camera_frames_wanted {"status":"ok","data":[]}
camera_streams_wanted {"status":"ok","data":[]}
camera_frame_publish {"status":"error","error":{"kind":"internal","message":"frame was not base64"}}
camera_frame_publish {"status":"error","error":{"kind":"internal","message":"device not set up"}}
camera_stream_mark_ready {"status":"error","error":{"kind":"internal","message":"only the master prepares camera streams"}}
)");

  // A replica whose master is out of reach: a picture missed is no failure.
  start_as_paired();
  EXPECT_EQ(answers(), R"(camera_frame {"status":"ok","data":null}
camera_frames_wanted {"status":"ok","data":[]}
camera_streams_wanted {"status":"ok","data":[]}
camera_frame_publish {"status":"error","error":{"kind":"internal","message":"frame was not base64"}}
camera_frame_publish {"status":"error","error":{"kind":"internal","message":"only the master fetches camera frames"}}
camera_stream_mark_ready {"status":"error","error":{"kind":"internal","message":"only the master prepares camera streams"}}
)");
}

TEST_F(CameraFrames, TheMasterServesWhatItsCameraHostPublishes) {
  invoke("setup_master");
  EXPECT_EQ(invoke("camera_frame", R"({"key":"door"})"), nullptr);
  // The request just above found no picture but left its key behind, and that is how the camera
  // host learns what to fetch.
  EXPECT_EQ(invoke("camera_frames_wanted"), must(json::parse(R"(["door"])")));

  EXPECT_EQ(publish("door", "first"), R"({"status":"ok","data":null})");
  EXPECT_EQ(publish("door", "second"), R"({"status":"ok","data":null})");
  const auto frame = invoke("camera_frame", R"({"key":"door"})");
  EXPECT_EQ(frame["contentType"], "image/jpeg");
  // One picture is kept for a key, and the later one replaces the earlier.
  EXPECT_EQ(frame["bodyBase64"], base64("second"));
  // The age depends on the time of the run, so it is matched as digits; everything else, the order
  // of the fields included, is fixed.
  EXPECT_THAT(
      answer("camera_frame", R"({"key":"door"})"),
      testing::MatchesRegex(R"(\{"status":"ok","data":\{"contentType":"image/jpeg","bodyBase64":"c2Vjb25k",)"
                            R"("ageMs":[0-9]+\}\})"));

  // The limit is 2 MiB of decoded bytes: 2 x 1024 x 1024 = 2,097,152 is accepted, and one byte
  // more is refused.
  EXPECT_EQ(publish("door", std::string(2'097'152, 'x')), R"({"status":"ok","data":null})");
  EXPECT_EQ(failure("camera_frame_publish",
                    fmt::format(R"({{"key":"door","contentType":"image/jpeg","bodyBase64":"{}"}})",
                                base64(std::string(2'097'153, 'y')))),
            "frame is 2097153 bytes — too large to cache");
  // The refused picture did not disturb the one already held.
  EXPECT_EQ(must(from_base64(invoke("camera_frame", R"({"key":"door"})")["bodyBase64"].string_or())).size(),
            2'097'152u);
  // No replica could be sent a picture whose type breaks its header.
  for (const auto* type : {R"(image/jpeg\r\nSet-Cookie: a=b)", R"(image/jp\u00e9g)", R"(image/jpeg\u0000)"}) {
    // The raw strings leave the escapes to the JSON reader, so the command sees a real line break,
    // a letter outside ASCII and a zero character.
    EXPECT_EQ(failure("camera_frame_publish",
                      fmt::format(R"({{"key":"door","contentType":"{}","bodyBase64":"eA=="}})", type)),
              "frame's content type cannot be carried by a header")
        << type;
  }
  EXPECT_EQ(invoke("camera_frame", R"({"key":"door"})")["contentType"], "image/jpeg");

  // As with pictures, asking is what registers the want, so this has to come before the list is
  // read.
  EXPECT_FALSE(hub().live_streams.live_stream_base("door"));
  EXPECT_EQ(invoke("camera_streams_wanted"), must(json::parse(R"(["door"])")));
  invoke("camera_stream_mark_ready", R"({"key":"door","baseUrl":"http://127.0.0.1:11984"})");
  // Once marked ready, the address is handed out exactly as the camera host gave it.
  EXPECT_EQ(hub().live_streams.live_stream_base("door"), "http://127.0.0.1:11984");
}

}  // namespace
}  // namespace tessaron::app
