/*
 * Checks the restreamer's parts in memory, without a process, socket or camera. Source addresses,
 * configuration text and codec offers go through their parsing functions, and the results are
 * compared with tables of cases. The viewer queue and the MP4 cutter are fed small fragments built
 * by hand, whose decode time sits at a fixed offset so that it can be read back after the code
 * under test has rewritten or cut them.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "restreamer/api.h"
#include "restreamer/config.h"
#include "restreamer/source.h"
#include "restreamer/streams.h"

namespace tessaron::restreamer {
namespace {

TEST(RestreamerSource, TakesCameraSchemesAndRefusesEverythingElse) {
  struct Case {
    std::string_view url;
    std::optional<std::string_view> opened;  ///< None when refused.
  };
  // The second column is the address that will really be opened: the scheme in lower case, and
  // rtspx turned into rtsps. User and password stay in it, since the camera needs them.
  const Case cases[] = {
      {"rtsp://cam.local:554/live", "rtsp://cam.local:554/live"},
      {"RTSP://cam/live", "rtsp://cam/live"},
      {"rtspx://admin:pw@10.0.0.2/x", "rtsps://admin:pw@10.0.0.2/x"},
      {"https://cam/video.ts", "https://cam/video.ts"},
      {"file:///etc/passwd", std::nullopt},
      {"concat:rtsp://a|file:///etc/passwd", std::nullopt},
      {"pipe:0", std::nullopt},
      {"/dev/video0", std::nullopt},
      {"rtmp://cam/live", std::nullopt},
      {"rtsp:///no-host", std::nullopt},
      {"rtsp://cam/live\r\nInjected: yes", std::nullopt},
  };
  for (const auto& [url, opened] : cases) {
    const auto source = parse_source(url);
    EXPECT_EQ(source.has_value(), opened.has_value()) << url;
    if (source && opened) {
      EXPECT_EQ(source->url, *opened) << url;
    }
  }
  // Both schemes open as rtsps, so this flag is all that still tells them apart after parsing.
  EXPECT_FALSE(parse_source("rtspx://cam/x")->verify_tls);
  EXPECT_TRUE(parse_source("rtsps://cam/x")->verify_tls);
  EXPECT_EQ(parse_source("ftp://cam/x").error().message,
            "a stream source must be an rtsp://, rtsps:// or http(s):// address");
}

TEST(RestreamerSource, NoPasswordSurvivesInWhatIsShown) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"could not open rtsp://admin:p@ss@10.0.0.2:554/live: 401",
       "could not open rtsp://10.0.0.2:554/live: 401"},
      {"'rtsps://u:a/b?c#d@cam/x' and http://v:w@h/", "'rtsps://cam/x' and http://h/"},
      {"rtsp://cam/live has no user", "rtsp://cam/live has no user"},
      {"at://@ end", "at:// end"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(without_credentials(text), shown) << text;
}

TEST(RestreamerConfig, ReadsTheApplicationsFileAndItsLimits) {
  const auto config = parse_config(
      "api:\n  listen: \"127.0.0.1:12000\"\n  origin: \"tessaron://app\"\nrtsp:\n  listen: \"\"\n"
      "webrtc:\n  listen: \":18555\"\nlimits:\n  viewers: \"2\"\n  linger_ms: \"500\"\n");
  ASSERT_TRUE(config) << config.error().message;
  EXPECT_EQ(config->host, "127.0.0.1");
  EXPECT_EQ(config->port, 12000);
  EXPECT_EQ(config->origin, "tessaron://app");
  EXPECT_EQ(config->limits.viewers_per_stream, 2u);
  EXPECT_EQ(config->limits.linger, Duration(500));
  // The file sets no silence limit, so this is the default.
  EXPECT_EQ(config->limits.silence, std::chrono::seconds(10));

  // Refused in turn: a port above 65535, a quote that is never closed, and a limit of zero
  // viewers.
  EXPECT_FALSE(parse_config("api:\n  listen: \"127.0.0.1:99999\"\n"));
  EXPECT_FALSE(parse_config("api:\n  origin: \"unclosed\n"));
  EXPECT_FALSE(parse_config("limits:\n  viewers: \"0\"\n"));
}

TEST(RestreamerCodec, NamesOneThatThePlayerOffered) {
  // An exact match wins, then an entry of the same profile, then one of the same family. 4D
  // matches no offered profile, so the first avc1 entry is taken.
  const std::string_view offered = "avc1.640029,avc1.64002A,avc1.42E01E,hvc1.1.6.L153.B0,mp4a.40.2";
  EXPECT_EQ(choose_codec(offered, "avc1.64002A"), "avc1.64002A");
  EXPECT_EQ(choose_codec(offered, "avc1.42C01E"), "avc1.42E01E");  // same profile
  EXPECT_EQ(choose_codec(offered, "avc1.4D401F"), "avc1.640029");  // same family
  EXPECT_EQ(choose_codec(offered, "hvc1.1.6.L93.B0"), "hvc1.1.6.L153.B0");
  EXPECT_EQ(choose_codec("avc1.42E01E,opus", "hvc1.1.6.L93.B0"), std::nullopt);
}

/// A fragment whose moof holds a traf with a tfdt (version 1) of `time`.
Fragment fragment_at(u64 time) {
  // The box sizes nest: 36 bytes of moof hold 28 of traf, which hold 20 of tfdt. The time follows
  // three 8-byte headers and 4 bytes of version and flags, hence offset 28. The explicit length
  // keeps the zero bytes, at which a plain C string would end.
  std::string moof("\0\0\0\x24moof\0\0\0\x1ctraf\0\0\0\x14tfdt\x01\0\0\0", 28);
  for (int shift = 56; shift >= 0; shift -= 8) moof += static_cast<char>((time >> shift) & 0xff);
  moof += std::string("\0\0\0\x08mdat", 8);
  return {.bytes = std::make_shared<const std::string>(moof),
          .decode_time = time,
          .decode_time_at = 28,
          .decode_time_bytes = 8};
}

u64 time_in(const std::string& bytes) {
  u64 time = 0;
  for (std::size_t at = 28; at < 36; ++at) time = (time << 8) | static_cast<unsigned char>(bytes[at]);
  return time;
}

TEST(RestreamerViewer, StartsAtZeroAndSkipsWithoutAGapWhenItFallsBehind) {
  int wakes = 0;
  Viewer viewer(/*queue_limit=*/2, [&] { ++wakes; });
  // The first fragment's time becomes the viewer's zero: 9000 is taken off both, leaving 0 and
  // 1000.
  viewer.push(fragment_at(9000));
  viewer.push(fragment_at(10000));
  auto taken = viewer.take();
  ASSERT_EQ(taken.fragments.size(), 2u);
  EXPECT_EQ(time_in(taken.fragments[0]), 0u);
  EXPECT_EQ(time_in(taken.fragments[1]), 1000u);

  // The viewer stalls: 11000 and 12000 wait, 13000 finds the queue full and goes on where 11000 would have.
  for (const u64 time : {11000, 12000, 13000, 14000}) viewer.push(fragment_at(time));
  // The full queue is dropped at 13000, which takes over the time 2000 that 11000 would have had,
  // and 14000 follows at 3000. One skip is counted for the two lost fragments, and all six pushes
  // wake the viewer.
  taken = viewer.take();
  ASSERT_EQ(taken.fragments.size(), 2u);
  EXPECT_EQ(time_in(taken.fragments[0]), 2000u);
  EXPECT_EQ(time_in(taken.fragments[1]), 3000u);
  EXPECT_EQ(viewer.skips(), 1u);
  EXPECT_EQ(wakes, 6);

  viewer.end("the stream ended");
  EXPECT_EQ(viewer.take().ended, "the stream ended");
}

TEST(RestreamerCutter, HandsOverTheInitSegmentAndWholeFragmentsOnly) {
  const std::string init = std::string(
                               "\0\0\0\x08"
                               "ftyp",
                               8) +
                           std::string(
                               "\0\0\0\x08"
                               "moov",
                               8);
  const auto fragment = *fragment_at(77).bytes;
  Mp4Cutter cutter;
  // The first piece ends 10 bytes into the 44-byte fragment. The init segment is handed over at
  // once, and the cutter keeps the 10 bytes until the rest arrives.
  auto pieces = cutter.take(init + fragment.substr(0, 10));
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->init, init);
  EXPECT_TRUE(pieces->fragments.empty());
  pieces = cutter.take(fragment.substr(10));
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->fragments.size(), 1u);
  EXPECT_EQ(*pieces->fragments[0].bytes, fragment);
  EXPECT_EQ(pieces->fragments[0].decode_time, 77u);
  // A box size counts its own 8-byte header, so a size of 2 cannot be right and the cutter reports
  // an error.
  EXPECT_FALSE(cutter.take(std::string("\0\0\0\x02junk", 8)));
}

}  // namespace
}  // namespace tessaron::restreamer
