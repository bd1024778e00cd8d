// The restreamer as the application runs it, against the test cameras of tests/support/camera: a stream is
// registered, played over the WebSocket as the web view's MSE player does, and what arrives is read back by
// ffprobe, which is not ours.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <thread>

#include "base/files.h"
#include "json/json.h"
#include "net/http.h"
#include "net/http_client.h"
#include "support/camera/rtsp_camera.h"
#include "support/support.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

using test::Camera;
using test::free_port;
using test::python;

// start() writes this into the configuration as the API's origin. A request naming another origin
// is answered 403, one naming this origin 200, and the plain get() sends no origin header at all.
constexpr std::string_view origin = "tessaron://app";
constexpr std::string_view user = test::camera_user;
constexpr std::string_view password = test::camera_password;

/// What play.py reports of one socket.
struct Played {
  json::Value report;
  std::filesystem::path file;

  // -1 stands for a report without a count, so a player that said nothing readable is not mistaken
  // for one that reported 0 fragments.
  int fragments() const { return static_cast<int>(report["fragments"].integer().value_or(-1)); }
  std::string error() const { return report["error"].string_or(); }
};

// The suite shares one camera, while each test has its own directory, port and restreamer process.
// `dir` is declared before `restreamer`, so the process object is destroyed before the directory
// that holds its configuration and log. `files` grows by one for each player opened, and the index
// into it is how a test names a player: the first opened is 0.
class RestreamerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { camera = new Camera(); }
  static void TearDownTestSuite() { delete std::exchange(camera, nullptr); }

  /// Starts the restreamer under `limits`, lines of the limits section, and waits for its API.
  void start(std::string_view limits = "", std::vector<std::string> environment = {}) {
    // Each start takes a new port, so a test that starts the restreamer twice does not depend on
    // the first port being free again.
    port = free_port();
    const auto config = dir / "restreamer.yaml";
    // `limits` goes in verbatim beneath its heading, so each line must bring its own two-space
    // indent and line end, as in "  viewers: \"1\"\n". The stream is a temporary that closes at
    // the end of this statement, so the file is complete before the process is started.
    std::ofstream(config) << fmt::format(
        "api:\n  listen: \"127.0.0.1:{}\"\n  origin: \"{}\"\nrtsp:\n  listen: \"\"\nlimits:\n{}", port,
        origin, limits);
    restreamer.emplace(std::vector<std::string>{TESSARON_RESTREAMER, "-config", config.string()},
                       dir / "restreamer.log", std::move(environment));
    // Up to 200 attempts with 25 ms between them give the process at least five seconds. A refused
    // connection comes back from send() as an empty response, not an error, so the loop simply
    // tries again.
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (get("/api").status == 200) return;
      std::this_thread::sleep_for(25ms);
    }
    FAIL() << "the restreamer did not listen: " << log();
  }

  std::string base() const { return fmt::format("http://127.0.0.1:{}", port); }

  // A request that gets no answer yields a default response, and the tests read its status 0 as
  // nobody listening.
  net::ClientResponse send(const std::string& method, const std::string& path, net::Headers headers = {}) {
    net::ClientRequest request{.method = method, .url = base() + path, .headers = std::move(headers)};
    request.timeout = 5s;
    return net::HttpClient().send(request).value_or(net::ClientResponse{});
  }
  net::ClientResponse get(const std::string& path) { return send("GET", path); }

  // Both values are encoded so that a line break or '&' in them reaches the API as data: "\n"
  // travels as "%0A" instead of breaking the request line. The refusal test depends on this to put
  // forbidden characters before the API's own checks.
  net::ClientResponse put(const std::string& name, const std::string& source) {
    return send("PUT",
                "/api/streams?name=" + net::percent_encode(name) + "&src=" + net::percent_encode(source));
  }

  /// Opens a player on the stream; `wait` collects its report.
  std::unique_ptr<Child> open_player(const std::string& name, int fragments,
                                     std::vector<std::string> extra = {}) {
    // The counter gives each player a file of its own, played-1.mp4 for index 0 and so on, so that
    // simultaneous players do not overwrite each other.
    const auto file = dir / fmt::format("played-{}.mp4", ++players);
    std::vector<std::string> words{
        python,
        test::source_path("tests/restreamer/play.py").string(),
        fmt::format("ws://127.0.0.1:{}/api/ws?src={}", port, net::percent_encode(name)),
        file.string(),
        "--fragments",
        std::to_string(fragments)};
    words.insert(words.end(), extra.begin(), extra.end());
    // Recorded on opening, not when the report arrives, so that wait_until_playing() can watch the
    // file while the player still runs.
    files.push_back(file);
    return std::make_unique<Child>(std::move(words), dir / "player.log");
  }

  // `index` must be the position this player took in `files` when it was opened; at() throws for
  // one that was never given out. An unreadable report fails the test but still returns a null
  // value, from which fragments() gives -1.
  Played wait(Child& player, std::size_t index) {
    const auto line = player.line().value_or("");
    auto report = json::parse(line);
    EXPECT_TRUE(report) << line << read_file(dir / "player.log").value_or("");
    return {report ? *report : json::Value(), files.at(index)};
  }

  Played play(const std::string& name, int fragments, std::vector<std::string> extra = {}) {
    auto player = open_player(name, fragments, std::move(extra));
    // The player just opened is the last entry, even when others opened earlier are still running.
    return wait(*player, files.size() - 1);
  }

  /// Whether the player of `files[index]` has had its first bytes, within a few seconds.
  bool wait_until_playing(std::size_t index, std::uintmax_t bytes = 1) const {
    // The pauses add up to about 20 seconds. The error code overload is needed because the player
    // may not have created its file yet, and the other overload would throw.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      std::error_code missing;
      const auto size = std::filesystem::file_size(files.at(index), missing);
      if (!missing && size >= bytes) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  std::string log() const { return read_file(dir / "restreamer.log").value_or(""); }

  static inline Camera* camera = nullptr;
  test::TempDir dir;
  u16 port = 0;
  std::optional<Child> restreamer;
  std::vector<std::filesystem::path> files;
  int players = 0;
};

/// What ffprobe reads in a file: its video stream and the times of its keyframes.
struct Probe {
  std::string codec;
  i64 width = 0;
  i64 height = 0;
  std::vector<double> keyframe_times;
};

// Only the first video stream is read. Output that is not JSON fails the test and returns an empty
// Probe, so callers can go on comparing without a check of their own.
Probe probe(const std::filesystem::path& file) {
  Child ffprobe({"/usr/bin/ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                 "stream=codec_name,width,height:packet=dts_time,flags", "-of", "json", file.string()},
                file.string() + ".probe.log");
  const auto output = json::parse(ffprobe.rest());
  EXPECT_TRUE(output);
  Probe found;
  if (!output) return found;
  const auto& stream = (*output)["streams"][0];
  found.codec = stream["codec_name"].string_or();
  found.width = stream["width"].integer().value_or(0);
  found.height = stream["height"].integer().value_or(0);
  // ffprobe starts a packet's flags with 'K' when it holds a keyframe; the other packets are
  // passed over.
  for (const auto& packet : (*output)["packets"].elements())
    if (packet["flags"].string_or().starts_with('K'))
      found.keyframe_times.push_back(std::stod(packet["dts_time"].string_or("0")));
  return found;
}

// The expected codec and the 640x480 picture are those of the H.264 test camera. The fragment
// count is asserted first, since probing a file that came up short would only add confusing
// failures.
void expect_playable(const Played& played, int fragments) {
  EXPECT_EQ(played.report["mse"].string_or(), "video/mp4; codecs=\"avc1.42E01E\"") << played.error();
  ASSERT_EQ(played.fragments(), fragments) << played.error();
  const auto found = probe(played.file);
  EXPECT_EQ(found.codec, "h264");
  EXPECT_EQ(found.width, 640);
  EXPECT_EQ(found.height, 480);
  // A fragment per keyframe, on a timeline that starts at zero and goes forward.
  ASSERT_EQ(found.keyframe_times.size(), static_cast<std::size_t>(fragments));
  // Exact comparison works here because ffprobe's text for zero parses to exactly 0.0. A timeline
  // that kept the camera's own clock would fail it.
  EXPECT_EQ(found.keyframe_times.front(), 0.0);
  for (std::size_t at = 1; at < found.keyframe_times.size(); ++at)
    EXPECT_GT(found.keyframe_times[at], found.keyframe_times[at - 1]);
}

TEST_F(RestreamerTest, PlaysEachMountOfTheCameraAsFragmentedMp4) {
  start();
  EXPECT_EQ(json::parse(get("/api").body)->find("version") != nullptr, true);
  const std::pair<std::string, std::string> sources[] = {
      {"digest", camera->url("digest")},
      {"basic", camera->url("basic")},
  };
  for (const auto& [name, source] : sources) {
    SCOPED_TRACE(name);
    ASSERT_EQ(put(name, source).status, 200);
    expect_playable(play(name, 3), 3);
  }
  // The password is looked for in both forms, because the source address given to put() travels
  // percent-encoded and could be logged before it is decoded.
  EXPECT_FALSE(log().contains(password)) << log();
  EXPECT_FALSE(log().contains(net::percent_encode(password))) << log();
}

// This camera sends level L93 while the player is answered with L153, the name it offered itself.
// A player that offers only avc1 names gets an error with the stream's own name, since the video
// is copied and not converted to H.264.
TEST_F(RestreamerTest, CopiesH265ForAPlayerThatTakesIt) {
  Camera h265({"--codec", "h265"});
  start();
  ASSERT_EQ(put("cam", h265.url("digest")).status, 200);
  const auto played = play("cam", 2);
  EXPECT_EQ(played.report["mse"].string_or(), "video/mp4; codecs=\"hvc1.1.6.L153.B0\"") << played.error();
  EXPECT_EQ(played.fragments(), 2);
  EXPECT_EQ(probe(played.file).codec, "hevc");
  EXPECT_EQ(play("cam", 1, {"--codecs", "avc1.640029,avc1.42E01E"}).error(),
            "this device cannot play the camera's video (hvc1.1.6.L93.B0)");
}

TEST_F(RestreamerTest, ChecksTheCertificateOfAnRtspsCamera) {
  // The camera's authority stands in for the system's.
  start("", {"SSL_CERT_FILE=" + (camera->dir / "authority.pem").string()});
  ASSERT_EQ(put("checked", camera->url("tls", "rtsps")).status, 200);
  expect_playable(play("checked", 2), 2);

  // The second process starts without SSL_CERT_FILE, so the same address that played above now has
  // an issuer it does not know. The stream has to be registered again with the new process.
  restreamer.reset();
  start();
  ASSERT_EQ(put("checked", camera->url("tls", "rtsps")).status, 200);
  const auto refused = play("checked", 1);
  EXPECT_EQ(refused.fragments(), 0);
  EXPECT_EQ(refused.error(),
            fmt::format("the certificate of 127.0.0.1:{} is not trusted: unable to get local "
                        "issuer certificate",
                        camera->ports["tls"]));
  // Taking any certificate is asked for by name.
  ASSERT_EQ(put("unchecked", camera->url("tls", "rtspx")).status, 200);
  expect_playable(play("unchecked", 1), 1);
}

TEST_F(RestreamerTest, RefusesWhatIsNoCameraAndPagesOfOtherOrigins) {
  start();
  // The first three are kinds of address that are not accepted, and the last is a camera address
  // with a line break that would add a header to the request sent to the camera. Each is refused
  // on registration, before anybody watches.
  for (const auto* source : {"file:///etc/passwd", "concat:file:///etc/passwd", "rtmp://127.0.0.1/x",
                             "rtsp://127.0.0.1/x\r\nX-Injected: 1"}) {
    const auto refused = put("bad", source);
    EXPECT_EQ(refused.status, 400) << source;
  }
  // The names refused are an empty one, one of 129 characters and one whose line break would start
  // a line of its own in the log.
  EXPECT_EQ(put("", camera->url("digest")).status, 400);
  EXPECT_EQ(put(std::string(129, 'n'), camera->url("digest")).status, 400);
  EXPECT_EQ(put("cam\nforged log line", camera->url("digest")).status, 400);

  EXPECT_EQ(send("GET", "/api", {{"origin", "http://elsewhere.example"}}).status, 403);
  EXPECT_EQ(send("GET", "/api", {{"origin", std::string(origin)}}).status, 200);
  EXPECT_EQ(send("POST", "/api/webrtc?src=x").status, 501);

  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  // Refusals of a player come as the HTTP status of the WebSocket handshake: 403 for a foreign
  // origin even though the stream exists, 404 for a name nobody registered.
  EXPECT_EQ(play("cam", 1, {"--origin", "http://elsewhere.example"}).report["status"].integer(), 403);
  EXPECT_EQ(play("nobody", 1).report["status"].integer(), 404);
  expect_playable(play("cam", 1, {"--origin", std::string(origin)}), 1);
}

TEST_F(RestreamerTest, PullsAStreamOverHttpAndHttpsButNoPlaylist) {
  // The snapshot camera's server holds a clip of MPEG-TS, and a playlist that names a file of this machine.
  test::TempDir site;
  Child snapshots({python, test::source_path("tests/support/camera/snapshot_camera.py").string(), "--dir",
                   site.path().string()},
                  site / "camera.log");
  // The announcement carries both ports and the path of the authority's certificate, so it must be
  // read before the addresses are built and before the restreamer starts with that certificate.
  const auto announced = json::parse(snapshots.line().value_or(""));
  ASSERT_TRUE(announced) << read_file(site / "camera.log").value_or("");
  const auto served = fmt::format("http://127.0.0.1:{}/open/", (*announced)["port"].integer().value_or(0));
  // Four seconds at 15 frames a second with a keyframe at least every 15 frames give at least four
  // keyframes, enough for the two fragments each player asks for.
  Child encoder(
      {"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=640x480:rate=15:duration=4",
       "-c:v", "libx264", "-g", "15", "-pix_fmt", "yuv420p", (site / "site/open/clip.ts").string()},
      site / "ffmpeg.log");
  // The encoder must have finished, or a pull could read a clip that is still being written.
  ASSERT_EQ(encoder.wait(), 0) << read_file(site / "ffmpeg.log").value_or("");
  std::ofstream(site / "site/open/list.m3u8") << "#EXTM3U\n#EXTINF:10,\nfile:///etc/hostname\n";
  start("", {"SSL_CERT_FILE=" + (*announced)["authority"].string_or()});

  const auto secure =
      fmt::format("https://127.0.0.1:{}/open/clip.ts", (*announced)["tls"].integer().value_or(0));
  ASSERT_EQ(put("secure", secure).status, 200);
  const auto checked = play("secure", 2);
  EXPECT_EQ(checked.fragments(), 2) << checked.error() << log();

  ASSERT_EQ(put("clip", served + "clip.ts").status, 200);
  const auto clip = play("clip", 2);
  EXPECT_EQ(clip.report["mse"].string_or(), "video/mp4; codecs=\"avc1.640029\"") << clip.error();
  EXPECT_EQ(clip.fragments(), 2) << clip.error();
  EXPECT_EQ(probe(clip.file).width, 640);

  // Registration accepts the playlist, because its address is an ordinary http one. It is refused
  // only when a viewer makes the restreamer open it, so the error shows up in the player's report.
  ASSERT_EQ(put("list", served + "list.m3u8").status, 200);
  const auto list = play("list", 1);
  EXPECT_EQ(list.fragments(), 0);
  EXPECT_TRUE(list.error().starts_with("could not open " + served + "list.m3u8")) << list.error();
}

TEST_F(RestreamerTest, AWrongPasswordEndsTheViewAndNeverReachesTheLog) {
  start();
  // The third argument replaces the camera's password in the address. The view's error may name
  // the camera but not the password, and the log must still show the 401 that explains the
  // failure.
  ASSERT_EQ(put("cam", camera->url("digest", "rtsp", "wrong-secret")).status, 200);
  const auto played = play("cam", 1);
  EXPECT_EQ(played.fragments(), 0);
  EXPECT_TRUE(played.error().contains("rtsp://127.0.0.1:")) << played.error();
  EXPECT_FALSE(played.error().contains("wrong-secret"));
  EXPECT_TRUE(log().contains("401")) << log();
  EXPECT_FALSE(log().contains("wrong-secret")) << log();
}

TEST_F(RestreamerTest, TakesNoMoreViewersThanItsLimit) {
  start("  viewers: \"1\"\n");
  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  auto first = open_player("cam", 4);
  // The first player must be receiving before the second asks, or the second could take the only
  // place. Refusing the second must not disturb the first, which still gets its four fragments.
  ASSERT_TRUE(wait_until_playing(0)) << log();
  EXPECT_EQ(play("cam", 1).report["status"].integer(), 503);
  expect_playable(wait(*first, 0), 4);
}

TEST_F(RestreamerTest, AStalledViewerHoldsUpNoOther) {
  start("  queue: \"2\"\n");
  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  // The first reads nothing for a minute after the answer: its queue fills and it skips.
  auto stalled = open_player("cam", 2, {"--slow", "--hold", "60"});
  // Six fragments are three times the queue limit of 2, so this player can only finish if the
  // restreamer does not wait for the stalled one.
  expect_playable(play("cam", 6), 6);
  // It was still stalled all along: it has said nothing yet.
  int status = 0;
  // With WNOHANG, 0 means the child is still running; a player that had finished would return its
  // pid.
  EXPECT_EQ(::waitpid(stalled->pid(), &status, WNOHANG), 0);
}

TEST_F(RestreamerTest, ASilentCameraEndsItsViewers) {
  // The camera is this test's own, since stopping the shared one would freeze it for the other
  // tests too.
  Camera silent;
  start("  silence_ms: \"1500\"\n");
  ASSERT_EQ(put("cam", silent.url("digest")).status, 200);
  // 1000 fragments is more than the test lets arrive, so the view cannot end by being complete.
  auto player = open_player("cam", 1000);
  // Once the view plays, the camera stops sending anything.
  ASSERT_TRUE(wait_until_playing(0, 20'000)) << log();
  // A stopped process keeps its connections open, so the view has to end through the silence limit
  // and not because the camera hung up.
  silent.child.signal(SIGSTOP);
  const auto played = wait(*player, 0);
  silent.child.signal(SIGCONT);
  EXPECT_GT(played.fragments(), 0);
  EXPECT_EQ(played.error(),
            fmt::format("no picture from rtsp://127.0.0.1:{}/stream for 1500 ms", silent.ports["digest"]));
}

TEST_F(RestreamerTest, EndsAPullThatNobodyWatchesAndStartsItAgainForTheNextViewer) {
  start("  linger_ms: \"300\"\n");
  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  expect_playable(play("cam", 1), 1);
  // The log is read anew on each call, since the restreamer is still writing it. The loop below
  // allows about ten seconds for a linger of 300 ms.
  const auto ended = [&] { return log().contains("nobody watches, the pull has ended"); };
  for (int attempt = 0; attempt < 500 && !ended(); ++attempt) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(ended()) << log();
  // There is no second put(): the registration outlives the pull, and a new viewer is enough to
  // start it again.
  expect_playable(play("cam", 1), 1);
}

TEST_F(RestreamerTest, ANewSourceForANameEndsTheViewsOfTheOldOne) {
  start();
  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  auto watching = open_player("cam", 1000);
  ASSERT_TRUE(wait_until_playing(0)) << log();
  // The same name is registered with another mount while the first player is still receiving. That
  // player must be told why its view ended, and the next one gets the new source.
  ASSERT_EQ(put("cam", camera->url("basic")).status, 200);
  EXPECT_EQ(wait(*watching, 0).error(), "the stream's source changed");
  expect_playable(play("cam", 1), 1);
  EXPECT_TRUE(
      log().contains(fmt::format("stream cam is rtsp://127.0.0.1:{}/stream", camera->ports["basic"])));
}

TEST_F(RestreamerTest, EndsWhenItsStandardInputCloses) {
  start();
  ASSERT_EQ(put("cam", camera->url("digest")).status, 200);
  auto player = open_player("cam", 1000);
  restreamer->close_stdin();
  // Checking WIFEXITED as well as the code tells an orderly exit from death by a signal. The
  // status 0 from get() below then means that nothing answers on the port any more.
  const int status = restreamer->wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(get("/api").status, 0);
}

}  // namespace
}  // namespace tessaron
