/*
 * Checks the limits and lifetimes of two in-memory stores: a cache of camera pictures, and a table
 * of live-stream marks with their one-time tickets. Most tests hand the store a hand-moved clock,
 * so a boundary is hit to the millisecond without any sleeping. Reading from either store also has
 * an effect, as a lookup records that its key is wanted, and the tests rely on this even when the
 * lookup finds nothing. Marks and tickets age separately, so a test often advances time between
 * setting one and using the other.
 */
#include "lan/master/camera_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using lan::FrameCache;
using lan::LiveStreams;
using testing::ElementsAre;
using testing::IsEmpty;

/// Monotonic time that moves only when told to.
struct MovedTime {
  // The returned function keeps a pointer to this object, so the clock has to outlive the store
  // that reads it. Declaring the clock first in each test ensures that.
  lan::SteadyNow source() {
    return [this] { return now.load(); };
  }
  // The load and the store are two separate steps, so only one thread may advance the clock at a
  // time, although others may read it.
  void advance(lan::Steady::duration by) { now = now.load() + by; }

  // Starting an hour after the clock's zero keeps stamps apart from a default-constructed time
  // point.
  std::atomic<lan::Steady::time_point> now{lan::Steady::time_point{} + 1h};
};

std::string key_of(int index) {
  return "camera-" + std::to_string(index);
}

TEST(FrameCache, KeepsOneFrameOfEachOf64KeysAndPushesOutTheOneStoredLongestAgo) {
  MovedTime time;
  FrameCache cache(time.source());
  for (int index = 0; index < 64; ++index) {
    ASSERT_TRUE(cache.store_camera_frame(key_of(index), "image/jpeg", "picture " + std::to_string(index)));
    // One millisecond between stores gives each key its own age: camera-0 is stored at 0 ms and
    // camera-63 at 63 ms, so which one is oldest is never a tie.
    time.advance(1ms);
  }
  // Read, but stored earliest all the same: reading does not keep a picture.
  EXPECT_TRUE(cache.cached_camera_frame(key_of(0)));
  // Replacing a present key's picture evicts nobody.
  ASSERT_TRUE(cache.store_camera_frame(key_of(5), "image/png", "again"));
  EXPECT_TRUE(cache.cached_camera_frame(key_of(0)));

  // A new key in a full cache costs one entry. camera-0 goes although it was read twice since, and
  // camera-1 is next in line but stays.
  ASSERT_TRUE(cache.store_camera_frame("camera-64", "image/jpeg", "the 65th"));
  EXPECT_FALSE(cache.cached_camera_frame(key_of(0)));
  EXPECT_TRUE(cache.cached_camera_frame(key_of(1)));
  EXPECT_EQ(cache.cached_camera_frame("camera-64")->body, "the 65th");
  const auto replaced = cache.cached_camera_frame(key_of(5));
  EXPECT_EQ(replaced->content_type, "image/png");
  EXPECT_EQ(replaced->body, "again");
}

TEST(FrameCache, TakesTwoMebibytesAndRefusesOneByteMoreKeepingTheEarlierPicture) {
  FrameCache cache;
  const std::string largest(2'097'152, 'x');
  ASSERT_TRUE(cache.store_camera_frame("door", "image/jpeg", largest));
  EXPECT_EQ(cache.cached_camera_frame("door")->body.size(), 2'097'152u);

  // The limit is 2 * 1024 * 1024 = 2097152 bytes inclusive, so 2097153 is the smallest size
  // refused.
  const auto refused = cache.store_camera_frame("door", "image/jpeg", std::string(2'097'153, 'y'));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "frame is 2097153 bytes — too large to cache");
  EXPECT_EQ(cache.cached_camera_frame("door")->body, largest);
}

TEST(FrameCache, RefusesAContentTypeThatNoHeaderCanCarryKeepingTheEarlierPicture) {
  FrameCache cache;
  // Spaces, quotes and a tab are all legal inside a header value, so they must not be caught by
  // the check.
  ASSERT_TRUE(cache.store_camera_frame("door", "image/jpeg; q=\"a b\"\t", "first"));
  // These cover CR with LF, a lone LF, NUL, DEL and bytes above 0x7f. The explicit length keeps
  // the NUL inside the third string, which would otherwise end at "image".
  for (const auto& type :
       std::vector<std::string>{"image/jpeg\r\nSet-Cookie: a=b", "image/jpeg\n", std::string("image\0/x", 9),
                                "image/\x7f", "image/jp\xc3\xa9g"}) {
    const auto stored = cache.store_camera_frame("door", type, "second");
    ASSERT_FALSE(stored) << type;
    EXPECT_EQ(stored.error().message, "frame's content type cannot be carried by a header");
  }
  EXPECT_EQ(cache.cached_camera_frame("door")->body, "first");
  // With no earlier picture to keep, a refusal must not leave an empty entry behind.
  EXPECT_FALSE(cache.store_camera_frame("porch", "image/jpeg\r", "x"));
  EXPECT_FALSE(cache.cached_camera_frame("porch"));
}

TEST(FrameCache, TellsThePicturesAgeInWholeMilliseconds) {
  MovedTime time;
  FrameCache cache(time.source());
  ASSERT_TRUE(cache.store_camera_frame("bar", "image/jpeg", "jpeg"));
  time.advance(1500ms + 700us);
  // 1500.7 ms is cut down to 1500, not rounded up to 1501.
  EXPECT_EQ(cache.cached_camera_frame("bar")->age_ms, 1500u);
}

TEST(FrameCache, AskingForAPictureMakesItsKeyWantedFor20Seconds) {
  MovedTime time;
  FrameCache cache(time.source());
  EXPECT_FALSE(cache.cached_camera_frame("till"));
  time.advance(1s);
  EXPECT_FALSE(cache.cached_camera_frame("door"));
  // A miss counts as asking. The keys come back sorted, as "till" was asked for first and is
  // listed second.
  EXPECT_THAT(cache.wanted_frame_keys(), ElementsAre("door", "till"));

  time.advance(19s - 1ms);
  EXPECT_THAT(cache.wanted_frame_keys(), ElementsAre("door", "till"));
  time.advance(1ms);
  // "till" is now exactly 20 s old and has lapsed, while "door", asked for a second later, is at
  // 19 s.
  EXPECT_THAT(cache.wanted_frame_keys(), ElementsAre("door"));
  // Asking again renews the want.
  EXPECT_FALSE(cache.cached_camera_frame("door"));
  time.advance(19s);
  // Without the renewal "door" would have lapsed 21 s into the test; it is now 39 s in.
  EXPECT_THAT(cache.wanted_frame_keys(), ElementsAre("door"));
}

TEST(FrameCache, KeysMadeUpByACallerCannotGrowIt) {
  MovedTime time;
  FrameCache cache(time.source());
  const std::string longest(lan::max_camera_key_bytes, 'k');
  const std::string too_long(lan::max_camera_key_bytes + 1, 'k');

  EXPECT_FALSE(cache.cached_camera_frame(too_long));
  EXPECT_FALSE(cache.cached_camera_frame(longest));
  // The 129-byte key got no answer and left no want either, while the one of exactly 128 bytes is
  // recorded.
  EXPECT_THAT(cache.wanted_frame_keys(), ElementsAre(longest));
  EXPECT_TRUE(cache.store_camera_frame(longest, "image/jpeg", "ok"));
  EXPECT_EQ(cache.store_camera_frame(too_long, "image/jpeg", "no").error().message,
            "a camera key is at most 128 bytes");

  // The 257th want pushes out the one asked for longest ago.
  for (int index = 1; index <= 256; ++index) {
    time.advance(1ms);
    EXPECT_FALSE(cache.cached_camera_frame(key_of(index)));
  }
  // The longest key plus camera-1 to camera-256 make 257 wants, one over the limit. camera-1 is
  // the second oldest, so finding it shows that no more than one was dropped.
  const auto wanted = cache.wanted_frame_keys();
  EXPECT_EQ(wanted.size(), 256u);
  EXPECT_EQ(std::ranges::count(wanted, longest), 0);
  EXPECT_EQ(std::ranges::count(wanted, key_of(1)), 1);
}

TEST(LiveStreams, AMarkServesForAMinuteWhileATicketMintedEarlierStillRedeems) {
  MovedTime time;
  LiveStreams streams(time.source());
  EXPECT_FALSE(streams.live_stream_base("door"));
  ASSERT_TRUE(streams.set_live_ready("door", "http://127.0.0.1:11984"));
  EXPECT_EQ(streams.live_stream_base("door"), "http://127.0.0.1:11984");
  const auto ticket = streams.mint_stream_ticket("door");

  time.advance(20s);
  // Marking again replaces the address and restarts the minute, so the mark now lasts until 80 s
  // rather than 60 s.
  ASSERT_TRUE(streams.set_live_ready("door", "http://127.0.0.1:11985"));
  time.advance(60s - 1ms);
  EXPECT_EQ(streams.live_stream_base("door"), "http://127.0.0.1:11985");
  time.advance(1ms);
  EXPECT_FALSE(streams.live_stream_base("door"));
  // Too old to offer a stream, yet what a ticket needs of it.
  const auto late = streams.mint_stream_ticket("door");
  EXPECT_EQ(streams.redeem_stream_ticket(late, "door"), "http://127.0.0.1:11985");
  // This ticket is 80 s old, past its own 30 s, whatever the state of the mark.
  EXPECT_FALSE(streams.redeem_stream_ticket(ticket, "door"));
}

TEST(LiveStreams, LiveWantsLastAMinuteAfterTheLastAsk) {
  MovedTime time;
  LiveStreams streams(time.source());
  EXPECT_FALSE(streams.live_stream_base("patio"));
  EXPECT_FALSE(streams.live_stream_base("bar"));
  EXPECT_THAT(streams.wanted_live_keys(), ElementsAre("bar", "patio"));
  time.advance(30s);
  EXPECT_FALSE(streams.live_stream_base("bar"));
  time.advance(30s);
  // "patio" was asked for only at 0 s and lapses at 60 s; "bar" was asked for again at 30 s and
  // lasts until 90 s.
  EXPECT_THAT(streams.wanted_live_keys(), ElementsAre("bar"));
  time.advance(30s);
  EXPECT_THAT(streams.wanted_live_keys(), IsEmpty());
}

TEST(LiveStreams, ATicketIsSpentOnceOnItsOwnKeyWithin30Seconds) {
  MovedTime time;
  LiveStreams streams(time.source());
  ASSERT_TRUE(streams.set_live_ready("door", "http://restreamer"));
  ASSERT_TRUE(streams.set_live_ready("bar", "http://other"));

  const auto first = streams.mint_stream_ticket("door");
  const auto second = streams.mint_stream_ticket("door");
  EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{64}"));
  EXPECT_NE(first, second);

  // Another key's ticket answers nothing and is left as it was.
  EXPECT_FALSE(streams.redeem_stream_ticket(first, "bar"));
  EXPECT_FALSE(streams.redeem_stream_ticket(first.substr(0, 63), "door"));
  EXPECT_EQ(streams.redeem_stream_ticket(first, "door"), "http://restreamer");
  EXPECT_FALSE(streams.redeem_stream_ticket(first, "door"));

  // The two are independent, and a ticket is good up to the last millisecond of its 30 seconds.
  time.advance(30s - 1ms);
  EXPECT_EQ(streams.redeem_stream_ticket(second, "door"), "http://restreamer");
  const auto third = streams.mint_stream_ticket("door");
  time.advance(30s);
  // The mark is 59.999 s old here, so the refusal comes from the ticket's own age of exactly 30 s.
  EXPECT_FALSE(streams.redeem_stream_ticket(third, "door"));
}

TEST(LiveStreams, ATicketForAKeyNeverMarkedIsSpentAndAnswersNothing) {
  LiveStreams streams;
  const auto ticket = streams.mint_stream_ticket("nowhere");
  EXPECT_FALSE(streams.redeem_stream_ticket(ticket, "nowhere"));
  ASSERT_TRUE(streams.set_live_ready("nowhere", "http://late"));
  // The failed attempt used the ticket up, so a mark that arrives afterwards does not bring it
  // back.
  EXPECT_FALSE(streams.redeem_stream_ticket(ticket, "nowhere"));
}

TEST(LiveStreams, KeepsAtMost256TicketsAndMarksDroppingTheStalest) {
  MovedTime time;
  LiveStreams streams(time.source());
  const auto oldest = streams.mint_stream_ticket("door");
  ASSERT_TRUE(streams.set_live_ready("door", "http://restreamer"));
  std::string newest;
  // With those made before the loop there are 257 tickets and 257 marks. The mark for "door" is
  // the stalest, being set before the clock first moves.
  for (int index = 1; index <= 256; ++index) {
    time.advance(1ms);
    newest = streams.mint_stream_ticket("door");
    ASSERT_TRUE(streams.set_live_ready(key_of(index), "http://restreamer"));
  }
  EXPECT_FALSE(streams.redeem_stream_ticket(oldest, "door"));
  // This ticket was minted at the current instant, so it is the mark that is lacking, not the
  // ticket's validity.
  EXPECT_EQ(streams.redeem_stream_ticket(newest, "door"), std::nullopt);  // "door" was pushed out
  // camera-1 holds the second-oldest mark and must survive, as one mark over the limit costs one
  // mark.
  EXPECT_TRUE(streams.live_stream_base(key_of(1)));
  EXPECT_TRUE(streams.live_stream_base(key_of(256)));
  EXPECT_EQ(streams.set_live_ready(std::string(129, 'k'), "http://restreamer").error().message,
            "a camera key is at most 128 bytes");
}

}  // namespace
}  // namespace tessaron::test
