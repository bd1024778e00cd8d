// The live-video commands against stand-ins of a venue's restreamer and against the real restreamer that
// ships beside the application, with the RTSP test camera behind it.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <condition_variable>
#include <future>

#include "app/restreamer.h"
#include "base/log.h"
#include "base/text.h"
#include "catalogue_signature.h"
#include "net/server.h"
#include "platform/process.h"
#include "support/app/app_test.h"
#include "support/camera/rtsp_camera.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::HasSubstr;
using testing::Not;

/// A restreamer that the venue runs, as far as the commands see it: each request is kept as
/// "METHOD path?query"; "/api" is answered with `status` and `body`, the rest with `stream_status` and
/// `stream_body`.
class VenueRestreamer {
 public:
  VenueRestreamer() {
    server_ = must(net::Server::start({}, [this](const net::Request& request) {
      const std::lock_guard lock(mutex_);
      requests_.push_back(fmt::format("{} {}?{}", request.method, request.path, request.query_text));
      if (request.path == "/api") return net::Response{.status = status, .body = body};
      return net::Response{.status = stream_status, .body = stream_body};
    }));
  }

  std::string base_url() const { return fmt::format("http://127.0.0.1:{}", server_->port()); }

  std::vector<std::string> requests() {
    const std::lock_guard lock(mutex_);
    return std::exchange(requests_, {});
  }

  int status = 200;
  std::string body = R"({"version":"1.9.4"})";
  int stream_status = 200;
  std::string stream_body;

 private:
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::unique_ptr<net::Server> server_;
};

/// Keeps every warning, for tests that show what the log never holds.
class Warnings {
 public:
  std::string all() {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::string lines_;
  log::Listener listener_{[this](log::Level, std::string_view line) {
    const std::lock_guard lock(mutex_);
    lines_ += std::string(line) + "\n";
  }};
};

class CameraStreams : public test::AppTest {
 protected:
  CameraStreams() { restreamer().move_to({.api_port = test::free_port(), .webrtc_port = test::free_port()}); }

  RestreamerState& restreamer() { return application->services().restreamer; }

  static std::string put_arguments(const std::string& name, const std::string& url, bool insecure_tls,
                                   const std::string& base_url) {
    return fmt::format(R"({{"request":{{"name":{},"url":{},"insecureTls":{},"baseUrl":{}}}}})",
                       json::quote(name), json::quote(url), insecure_tls, json::quote(base_url));
  }
  std::string put(const std::string& name, const std::string& url, bool insecure_tls,
                  const std::string& base_url) {
    return answer("camera_stream_put", put_arguments(name, url, insecure_tls, base_url));
  }
  std::string put_failure(const std::string& name, const std::string& url, bool insecure_tls,
                          const std::string& base_url) {
    return failure("camera_stream_put", put_arguments(name, url, insecure_tls, base_url));
  }

  std::string status(const std::string& base_url) {
    return answer("camera_stream_status", fmt::format(R"({{"baseUrl":{}}})", json::quote(base_url)));
  }

  /// Starts afresh, keeping the restreamer's place.
  void restart() {
    const auto place = restreamer().place();
    must(start());
    restreamer().move_to(place);
  }

  /// A program that runs until it is ended and never listens.
  fs::path deaf_restreamer() {
    const auto program = home / "deaf-restreamer";
    must(write_file_atomically(program, "#!/bin/sh\nexec sleep 600\n"));
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
};

bool is_running(pid_t pid) {
  return ::kill(pid, 0) == 0;
}

std::string command_line_of(pid_t pid) {
  return replace_all(read_file(fmt::format("/proc/{}/cmdline", pid)).value_or(""), std::string(1, '\0'), " ");
}

TEST(CameraStreamCatalogue, NamesArgumentsAndAnswersAreThoseTheLiveViewsCall) {
  constexpr std::string_view expected[] = {
      "camera_stream_put(request: StreamRequest) -> string or CommandFailure",
      "camera_stream_answer(name: string, offer: string, baseUrl: optional string) -> string or CommandFailure",
      "camera_stream_status(baseUrl: optional string) -> plain RestreamerStatus",
      "camera_stream_relay(key: string) -> CameraStreamPlan or CommandFailure",
  };
  expect_signatures(expected);
}

TEST(RestreamerTexts, BaseUrlsSourcesAndQueriesAreReadAsTheCommandsPassThemOn) {
  for (const auto& [given, trimmed] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"  http://10.0.0.5:1984//  ", "http://10.0.0.5:1984"}, {" / ", ""}, {"", ""}}) {
    EXPECT_EQ(trim_base_url(given), trimmed) << given;
  }
  for (const auto& [source, supported] :
       std::initializer_list<std::pair<std::string_view, bool>>{{"rtsp://cam/1", true},
                                                                {" RTSPS://cam/1", true},
                                                                {"rtspx://cam/1", true},
                                                                {"HTTP://cam/live.ts", true},
                                                                {"https://cam/live.ts", true},
                                                                {"file:///etc/passwd", false},
                                                                {"ftp://cam/1", false},
                                                                {"cam.local", false},
                                                                {"xrtsp://cam", false}}) {
    EXPECT_EQ(is_supported_stream_source(source), supported) << source;
  }
  for (const auto& [source, cleaned] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"rtspx://cam/1?enableSrtp", "rtspx://cam/1"},
           {"rtspx://cam/1?a=1&enableSrtp=true&b=2", "rtspx://cam/1?a=1&b=2"},
           {"rtspx://cam/1?enableSrtpKey=x&&a", "rtspx://cam/1?&a"},
           {"rtspx://cam/1?EnableSrtp=1", "rtspx://cam/1?EnableSrtp=1"},
           {"rtspx://cam/1", "rtspx://cam/1"}}) {
    EXPECT_EQ(clean_stream_source_query(source), cleaned) << source;
  }
}

TEST_F(CameraStreams, StatusSaysWhatAnsweredAndWhyNothingDidWithoutStartingAnything) {
  const auto local = restreamer().place().base_url();
  EXPECT_EQ(status(""),
            fmt::format(R"({{"status":"ok","data":{{"running":false,"baseUrl":"{}","message":"Not )"
                        R"(started yet — it starts on its own when a live view is opened.","bundled":)"
                        R"(true,"version":null}}}})",
                        local));
  EXPECT_EQ(restreamer().held_pid(), std::nullopt);

  VenueRestreamer venue;
  EXPECT_EQ(status(" " + venue.base_url() + "// "),
            fmt::format(R"({{"status":"ok","data":{{"running":true,"baseUrl":"{}","message":null,"bundled":)"
                        R"(true,"version":"1.9.4"}}}})",
                        venue.base_url()));
  EXPECT_THAT(venue.requests(), testing::ElementsAre("GET /api?"));
  venue.body = "not json";
  EXPECT_THAT(status(venue.base_url()), HasSubstr(R"("running":true,)"));
  EXPECT_THAT(status(venue.base_url()), HasSubstr(R"("version":null)"));
  venue.status = 404;
  EXPECT_THAT(status(venue.base_url()),
              HasSubstr(fmt::format(R"("running":false,"baseUrl":"{0}","message":"Nothing answered at {0}.")",
                                    venue.base_url())));

  shell.sidecar = failed("no such program");
  EXPECT_EQ(
      status(" / "),
      fmt::format(R"({{"status":"ok","data":{{"running":false,"baseUrl":"{}","message":"This build ships )"
                  R"(no restreamer, so live video is unavailable on this device. Point it at one the venue )"
                  R"(runs, or install a build that includes it.","bundled":false,"version":null}}}})",
                  local));
  venue.status = 200;
  EXPECT_THAT(status(venue.base_url()), HasSubstr(R"("running":true,"baseUrl")"));
  EXPECT_FALSE(fs::exists(data_directory / "restreamer.yaml"));
}

TEST_F(CameraStreams, AVenueRestreamerGetsTheSourceAsTheRequestAsksAndNothingStartsHere) {
  VenueRestreamer venue;
  // The name is one query value, whatever it holds.
  EXPECT_EQ(put("back/door?x&y", "RTSP://cam:554/live", false, venue.base_url() + "/"),
            R"({"status":"ok","data":"back/door?x&y"})");
  EXPECT_THAT(
      venue.requests(),
      testing::ElementsAre("GET /api?",
                           "PUT /api/streams?name=back%2Fdoor%3Fx%26y&src=RTSP%3A%2F%2Fcam%3A554%2Flive"));

  const auto sent_source = [&](const std::string& url, bool insecure_tls) {
    put("door", url, insecure_tls, venue.base_url());
    const auto requests = venue.requests();
    return requests.size() == 2 ? net::percent_decode(requests[1].substr(requests[1].find("&src=") + 5))
                                : "not sent";
  };
  EXPECT_EQ(sent_source("rtsps://console:7441/abc?enableSrtp&x=1", true), "rtspx://console:7441/abc?x=1");
  EXPECT_EQ(sent_source("rtsps://console:7441/abc?enableSrtp", true), "rtspx://console:7441/abc");
  EXPECT_EQ(sent_source("rtsps://console:7441/abc?enableSrtp", false), "rtsps://console:7441/abc?enableSrtp");
  EXPECT_EQ(sent_source("RTSPS://console:7441/abc?enableSrtp", true), "RTSPS://console:7441/abc?enableSrtp");
  // Credentials as the camera's user typed them reach the restreamer in one piece; encoded ones stay so.
  EXPECT_EQ(sent_source("rtsp://ad min:p@ss/w?rd#1@cam:554/live?x=1", false),
            "rtsp://ad%20min:p%40ss%2Fw%3Frd%231@cam:554/live?x=1");
  EXPECT_EQ(sent_source("rtsp://admin:p%40ss@cam:554/live", false), "rtsp://admin:p%40ss@cam:554/live");
  EXPECT_EQ(sent_source("rtsps://admin:a@b@console/x?enableSrtp", true), "rtspx://admin:a%40b@console/x");

  EXPECT_EQ(put_failure("door", "file:///etc/passwd", false, venue.base_url()),
            "a stream source must be an rtsp://, rtsps:// or http(s):// address");
  EXPECT_THAT(venue.requests(), testing::ElementsAre("GET /api?"));

  venue.stream_status = 400;
  venue.stream_body = "  no such camera\n";
  EXPECT_EQ(put_failure("door", "rtsp://cam/1", false, venue.base_url()),
            "the restreamer refused the stream (400 Bad Request): no such camera");
  venue.stream_body = "config file disabled";
  EXPECT_EQ(
      put_failure("door", "rtsp://cam/1", false, venue.base_url()),
      "an older restreamer is still running on this machine — close it (or restart the app) and try again");
  EXPECT_EQ(restreamer().held_pid(), std::nullopt);

  const auto silent = fmt::format("http://127.0.0.1:{}", test::free_port());
  EXPECT_EQ(
      put_failure("door", "rtsp://cam/1", false, silent),
      fmt::format("nothing answered at {} — check the restreamer address in Settings → Cameras", silent));
  EXPECT_EQ(restreamer().held_pid(), std::nullopt);
  EXPECT_FALSE(fs::exists(data_directory / "restreamer.yaml"));
}

TEST_F(CameraStreams, TheRelayAndTheOfferFollowTheDevicesRole) {
  VenueRestreamer venue;
  const auto offer = [&](const std::string& name) {
    return fmt::format(R"({{"name":{},"offer":"v=0 offer","baseUrl":{}}})", json::quote(name),
                       json::quote(venue.base_url() + "/"));
  };
  EXPECT_EQ(failure("camera_stream_relay", R"({"key":"door"})"), "device not set up");

  invoke("setup_master");
  EXPECT_EQ(answer("camera_stream_relay", R"({"key":"door"})"),
            R"({"status":"ok","data":{"ready":true,"wsUrl":null}})");
  venue.stream_body = "v=0 answer";
  EXPECT_EQ(answer("camera_stream_answer", offer("back/door")), R"({"status":"ok","data":"v=0 answer"})");
  EXPECT_THAT(venue.requests(), testing::ElementsAre("POST /api/webrtc?src=back%2Fdoor"));
  venue.stream_status = 404;
  venue.stream_body = "no such stream\n";
  EXPECT_EQ(failure("camera_stream_answer", offer("door")),
            "the restreamer refused the offer (404 Not Found): no such stream\n");
  EXPECT_EQ(venue.requests().size(), 1U);

  // A replica asks the master for both, even with a restreamer named.
  start_as_paired();
  EXPECT_THAT(failure("camera_stream_relay", R"({"key":"door"})"),
              testing::StartsWith("the master did not answer: "));
  EXPECT_THAT(failure("camera_stream_answer", offer("door")),
              testing::StartsWith("the master did not answer: "));
  EXPECT_THAT(venue.requests(), testing::IsEmpty());
}

/// Waits until the process has ended and been collected; false after ten seconds.
bool ends(pid_t pid) {
  for (int look = 0; look < 1000; ++look) {
    if (!is_running(pid)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

/// The socket's first message after asking for H.264, and how many binary messages follow in the next
/// seconds, up to `wanted`.
std::pair<std::string, int> watch(const std::string& base_url, const std::string& name, int wanted) {
  auto socket = net::WebSocket::connect(
      fmt::format("{}/api/ws?src={}", replace_all(base_url, "http://", "ws://"), net::percent_encode(name)),
      {{"Origin", "tessaron://app"}}, net::Trust::system_roots(), 5s);
  if (!socket) return {socket.error().message, 0};
  if (!(*socket)->send(R"({"type":"mse","value":"avc1.42E01E,avc1.640029"})")) return {"not sent", 0};
  std::string first;
  int binary = 0;
  for (int message = 0; message < 40 && binary < wanted; ++message) {
    auto heard = (*socket)->receive(10s);
    if (!heard || !*heard) break;
    if ((*heard)->is_text) {
      if (first.empty()) first = (*heard)->data;
    } else {
      ++binary;
    }
  }
  return {first, binary};
}

TEST_F(CameraStreams, TheBundledRestreamerStartsOnDemandPlaysTheCameraAndEndsWithTheApplication) {
  Warnings warnings;
  test::Camera camera;
  invoke("setup_master");
  const auto base = restreamer().place().base_url();

  EXPECT_EQ(put("door", camera.url("digest"), false, ""), R"({"status":"ok","data":"door"})");
  const auto started = restreamer().held_pid();
  ASSERT_TRUE(started);
  const auto config = data_directory / "restreamer.yaml";
  EXPECT_EQ(command_line_of(*started),
            fmt::format("{} -config {} ",
                        (platform::running_program().parent_path() / "tessaron-restreamer").string(),
                        config.string()));
  EXPECT_EQ(fs::status(config).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(
      read_file(config).value_or(""),
      fmt::format("api:\n  listen: \"127.0.0.1:{}\"\n  origin: \"tessaron://app\"\nrtsp:\n  listen: \"\"\n"
                  "srtp:\n  listen: \"\"\nwebrtc:\n  listen: \":{}\"\n",
                  restreamer().place().api_port, restreamer().place().webrtc_port));

  // The password holds "@", "/" and ":", percent-encoded by the provider: the camera lets the stream in.
  const auto [mse, fragments] = watch(base, "door", 3);
  EXPECT_THAT(mse, HasSubstr(R"("type":"mse")"));
  EXPECT_EQ(fragments, 3);

  // A restreamer that answers is used as it is.
  fs::remove(config);
  EXPECT_EQ(put("door", camera.url("basic"), false, " "), R"({"status":"ok","data":"door"})");
  EXPECT_EQ(restreamer().held_pid(), started);
  EXPECT_FALSE(fs::exists(config));
  EXPECT_THAT(status(""), HasSubstr(R"("running":true,)"));
  EXPECT_EQ(failure("camera_stream_answer", R"({"name":"door","offer":"v=0"})"),
            "the restreamer refused the offer (501 Not Implemented): WebRTC is not offered here: play the "
            "stream over /api/ws.");
  EXPECT_EQ(put_failure("door", "ftp://cam/1", false, ""),
            "a stream source must be an rtsp://, rtsps:// or http(s):// address");
  // A line break in a user name is no credential to encode: the restreamer refuses it.
  EXPECT_EQ(
      put_failure("door", "rtsp://ad\r\nmin:p@ss@127.0.0.1:1/stream", false, ""),
      "the restreamer refused the stream (400 Bad Request): the stream source holds a control character");

  // Ended with the application, and started afresh on demand after it, for a password pasted as it is.
  restart();
  EXPECT_TRUE(ends(*started));
  EXPECT_EQ(restreamer().held_pid(), std::nullopt);
  const auto pasted = fmt::format("rtsp://{}:{}@127.0.0.1:{}/stream", test::camera_user,
                                  test::camera_password, camera.ports["digest"]);
  EXPECT_EQ(put("door", pasted, false, ""), R"({"status":"ok","data":"door"})");
  EXPECT_EQ(watch(base, "door", 2).second, 2);
  const auto again = restreamer().held_pid();
  ASSERT_TRUE(again);
  EXPECT_NE(again, started);
  application.reset();
  EXPECT_TRUE(ends(*again));

  // Nothing that the device keeps holds the password: its database, its log, the restreamer's file.
  for (const auto& secret :
       {std::string(test::camera_password), net::percent_encode(test::camera_password)}) {
    EXPECT_THAT(warnings.all(), Not(HasSubstr(secret)));
    for (const auto& file : fs::recursive_directory_iterator(data_directory)) {
      if (!file.is_regular_file()) continue;
      EXPECT_THAT(read_file(file.path()).value_or(""), Not(HasSubstr(secret))) << file.path();
    }
  }
}

/// The restreamers that this process has running now, whoever started them.
std::vector<pid_t> running_restreamers() {
  std::vector<pid_t> found;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    for (const auto word : split(read_file(task.path() / "children").value_or(""), ' ')) {
      const auto child = parse_integer(word);
      if (child && command_line_of(static_cast<pid_t>(*child)).contains("tessaron-restreamer"))
        found.push_back(static_cast<pid_t>(*child));
    }
  }
  return found;
}

TEST_F(CameraStreams, StartsThatOverlapStartOneRestreamerAndOneThatEndedIsStartedAgain) {
  test::Camera camera;
  std::vector<std::future<std::string>> puts;
  for (int put = 0; put < 3; ++put) {
    puts.push_back(
        std::async(std::launch::async, [&] { return this->put("door", camera.url("digest"), false, ""); }));
  }
  for (auto& answered : puts) EXPECT_EQ(answered.get(), R"({"status":"ok","data":"door"})");
  const auto started = restreamer().held_pid();
  ASSERT_TRUE(started);
  EXPECT_THAT(running_restreamers(), testing::ElementsAre(*started));

  ASSERT_EQ(::kill(*started, SIGKILL), 0);
  EXPECT_TRUE(ends(*started));
  EXPECT_EQ(put("door", camera.url("digest"), false, ""), R"({"status":"ok","data":"door"})");
  const auto again = restreamer().held_pid();
  ASSERT_TRUE(again);
  EXPECT_NE(again, started);
  EXPECT_THAT(running_restreamers(), testing::ElementsAre(*again));
  application.reset();
  EXPECT_THAT(running_restreamers(), testing::IsEmpty());
}

TEST_F(CameraStreams, ARestreamerThatNeverListensFailsAndGivesWayToTheNextStart) {
  shell.sidecar = deaf_restreamer();
  EXPECT_EQ(put_failure("door", "rtsp://cam/1", false, ""), "the restreamer did not start listening");
  const auto first = restreamer().held_pid();
  ASSERT_TRUE(first);
  EXPECT_TRUE(is_running(*first));

  EXPECT_EQ(failure("camera_stream_answer", R"({"name":"door","offer":"v=0"})"),
            "the restreamer did not start listening");
  const auto second = restreamer().held_pid();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(ends(*first));
  application.reset();
  EXPECT_TRUE(ends(*second));
}

TEST_F(CameraStreams, ABuildWithoutTheRestreamerSaysSoAfterWritingItsConfiguration) {
  shell.sidecar = failed("/opt/tessaron/bin/tessaron-restreamer is missing");
  EXPECT_EQ(
      put_failure("door", "rtsp://cam/1", false, ""),
      "the restreamer is not bundled with this build: /opt/tessaron/bin/tessaron-restreamer is missing");
  EXPECT_TRUE(fs::exists(data_directory / "restreamer.yaml"));
  EXPECT_EQ(restreamer().held_pid(), std::nullopt);
}

TEST(RestreamerOutput, ErrorLinesReachTheLogWithoutCredentialsAndTheExitIsTold) {
  for (const auto& [written, logged] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {R"(  an error at rtsp://admin:p%%40ss@cam/1 and rtsp://u:raw@pass@cam/2\n)",
            "restreamer: an error at rtsp://cam/1 and rtsp://cam/2"},
           {R"(ERR pull failed\nsecond line\n)", "restreamer: ERR pull failed\nsecond line"},
           {R"(bad \377 error\n)", "restreamer: bad \xEF\xBF\xBD error"},
           {R"(Error in capitals only\n)", ""},
           {R"(listening on 127.0.0.1:11984\n)", ""}}) {
    Warnings warnings;
    auto child = must(
        platform::ChildProcess::spawn("/bin/sh", {"-c", fmt::format("printf '{}' >&2; exit 1", written)}));
    pump_restreamer_output(*child);
    const auto expected = logged.empty() ? std::string() : std::string(logged) + "\n";
    EXPECT_EQ(warnings.all(), expected + "restreamer exited: exit code 1, signal none\n") << written;
  }
}

}  // namespace
}  // namespace tessaron::app
