/*
 * Follows the master's stream and checks which frames a connected device receives, in what order
 * and until when. A test opens a follower with a hello, then causes frames through engine
 * commands, appended events, HTTP reports or messages published on the hub, and reads them one at
 * a time; a null frame means that the stream has ended. Sequence numbers are the chief witness, as
 * a lost, repeated or misplaced event shows up as the wrong number. The hub's list of connected
 * devices serves as the second one.
 */
#include <thread>

#include "engine/admin/devices.h"
#include "lan/master/master_test.h"
#include "model/reference.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

using MasterStream = MasterTest;

TEST_F(MasterStream, EveryEventArrivesOnceAndInOrderWhileTheLogKeepsGrowing) {
  const auto till = pair("terminal");
  append_events(1200);
  // Worked out before the writer starts. Read later, the head would already include some of the
  // 200 events, and the loop would wait for ones that never come.
  const auto last = head_seq() + 200;
  const std::jthread writer([&] {
    for (int count = 0; count < 200; ++count) append_events(1);
  });

  // The follower says that it has event 1, so event 2 must come first. The stream passes from the
  // backlog to live events while the writer is still adding to the log.
  auto follower = follow_from(till, 0, 1);
  for (i64 seq = 2; seq <= last; ++seq) ASSERT_EQ(follower.next("event")["event"]["seq"], seq);
}

TEST_F(MasterStream, CommandsCommittedTogetherReachEveryStreamOnceAndInOrder) {
  set("kiosk.enabled", "true");
  const auto till = pair("terminal");
  const auto kiosk = pair("kiosk");
  const auto start = head_seq();
  auto followers = std::vector<Follower>{};
  followers.push_back(follow_from(till, 0, start));
  followers.push_back(follow_from(kiosk, 0, start));
  {
    // Several at once, so that they wait for each other's commits and are committed together, and a change
    // of the venue's between them.
    std::vector<std::jthread> writers;
    // Four threads of 20 orders and one of 20 appended events give the minimum of 100 checked
    // below. The threads are joined at the closing brace, so the head read after it is final.
    for (int thread = 0; thread < 4; ++thread) {
      writers.emplace_back([&] {
        for (int n = 0; n < 20; ++n)
          must(engine->execute(
              command("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"house"})")));
      });
    }
    writers.emplace_back([&] {
      for (int n = 0; n < 20; ++n) append_events(1);
    });
  }
  const auto last = head_seq();
  ASSERT_GE(last, start + 100);
  for (auto& follower : followers) {
    for (i64 seq = start + 1; seq <= last; ++seq) ASSERT_EQ(follower.next("event")["event"]["seq"], seq);
  }
}

TEST_F(MasterStream, ADeviceOfAnotherEpochGetsNoBacklog) {
  set("lan.minClientVersion", "0.3.0");
  // The device claims epoch 5 while the master is at 0. After the hello comes a heartbeat with the
  // head of the log and no event, although sequence 0 within the same epoch would ask for the log
  // from its start.
  auto follower = follow_from(pair("terminal"), 5, 0);
  const auto hello = follower.next();
  EXPECT_EQ(hello["epoch"], 0);
  EXPECT_EQ(hello["minClientVersion"], "0.3.0");
  EXPECT_EQ(follower.next().dump(),
            fill(R"({"seq":$,"serverTime":"$","type":"heartbeat"})", head_seq(), timestamp(clock.now())));
}

TEST_F(MasterStream, EventsOfAnotherEpochAreForwardedAndTheCursorFollowsThem) {
  const auto till = pair("terminal");
  append_events(5);
  auto follower = follow_live(till);
  // Publishes straight to the engine's subscribers without writing to the log, as an event of the
  // epoch after the engine's own.
  const auto next_epoch = [&](i64 seq) {
    engine->events().publish(Event{.epoch = engine->epoch() + 1,
                                   .seq = seq,
                                   .event_id = fmt::format("next-{}", seq),
                                   .type = std::string(ConfigUpdatedPayload::type),
                                   .v = 1,
                                   .payload = json::Object{{"keys", json::Array{}}}});
  };
  const auto position = [](const json::Value& frame) {
    return fill("$:$", frame["event"]["epoch"].dump(), frame["event"]["seq"].dump());
  };

  // Below the cursor that the stream's own epoch left, and a repeat of one that has gone.
  for (const i64 seq : {1, 2, 2, 3}) next_epoch(seq);
  for (const i64 seq : {1, 2, 3})
    EXPECT_EQ(position(follower.next("event")), fill("$:$", engine->epoch() + 1, seq));
}

TEST_F(MasterStream, AnythingButAHelloIsHungUpOn) {
  const auto till = pair("terminal");
  // Nothing at all, broken JSON, a tag with a capital letter, and an object where an array is
  // wanted. The first frame read is null, so not even the master's own hello is sent.
  for (const auto* first :
       {"", "{", R"(["Hello","d",0,0])", R"({"type":"hello","deviceId":"d","lastEpoch":0})"}) {
    EXPECT_EQ(follow(till, first).next(), nullptr) << first;
  }
}

TEST_F(MasterStream, SignalsReachTheDevicesTheyAreMeantFor) {
  const auto till = pair("terminal");
  const auto display = pair("display");
  auto follower = follow_live(display);

  post(till, "/v1/display-focus", "{}");
  post(till, "/v1/display-scroll", R"({"top":7})");

  EXPECT_EQ(follower.next().dump(),
            fill(R"({"deviceId":"$","orderId":null,"type":"display_focus"})", till.device_id));
  // The 7 that was posted arrives as 1.0: a position beyond 1 is brought down to 1.
  EXPECT_EQ(follower.next().dump(),
            fill(R"({"deviceId":"$","top":1.0,"type":"display_scroll"})", till.device_id));
}

TEST_F(MasterStream, AnUpdateRequestReachesTheConnectedDevicesItNamesUnderTheirOwnIds) {
  const auto till = pair("terminal");
  const auto kitchen = pair("kds");
  const auto guest_screen = pair("display");
  auto of_till = follow_live(till);
  auto of_kitchen = follow_live(kitchen);
  auto of_screen = follow_live(guest_screen);
  const auto frame = [](const PairResponse& device, const char* version) {
    return fill(R"({"deviceId":"$","type":"update_requested","version":$})", device.device_id, version);
  };

  // Four requests: one names the kitchen, one a device that is not connected, one names no device
  // and so means every connected one, and the last lacks a version too and arrives as null.
  hub.update_requests.publish({.device_id = kitchen.device_id, .version = "2.0.0"});
  hub.update_requests.publish({.device_id = "switched-off", .version = "2.0.0"});
  hub.update_requests.publish({.version = "2.1.0"});
  hub.update_requests.publish({});

  // Read before the loop, as the kitchen gets one frame more than the others and its own comes
  // first.
  EXPECT_EQ(of_kitchen.next("update_requested").dump(), frame(kitchen, R"("2.0.0")"));
  for (const auto& [device, follower] : std::initializer_list<std::pair<const PairResponse*, Follower*>>{
           {&till, &of_till}, {&kitchen, &of_kitchen}, {&guest_screen, &of_screen}}) {
    EXPECT_EQ(follower->next("update_requested").dump(), frame(*device, R"("2.1.0")"));
    EXPECT_EQ(follower->next("update_requested").dump(), frame(*device, "null"));
  }
}

TEST_F(MasterStream, PresenceLastsUntilADevicesLastStreamEnds) {
  const auto till = pair("terminal");
  const auto listed = [&] { return json::to_text(hub.connections.connected_device_list()); };
  const auto hello = [](const char* version, const char* more = "") {
    // The id "x" is not the device's own; the list shows the id that goes with the token. The
    // padded model and staff names are stored trimmed.
    return fill(R"(["hello","x",0,0,"$"," Tablet "," waiter "$])", version, more);
  };
  // Taken before the clock advances. The second hello names the same waiter, so the time of
  // signing in must stay at this earlier value.
  const auto signed_in_at = timestamp(clock.now());

  std::optional old_stream = follow(till, hello("0.4.0"));
  // Waits for the master's first frame, so that the stream is known to be accepted before the next
  // step.
  old_stream->next();
  clock.advance(1min);
  // Its newer stream says that it stopped at an event that its build cannot apply.
  std::optional new_stream = follow(till, hello("0.5.0", ",7"));
  new_stream->next();
  const auto running = [&](const char* version, const char* more = "") {
    return fill(
        R"([{"deviceId":"$","address":"127.0.0.1","appVersion":"$","staffId":"waiter","signedInAt":"$"$}])",
        till.device_id, version, signed_in_at, more);
  };
  EXPECT_EQ(listed(), running("0.5.0", R"(,"stoppedAtSeq":7)"));
  EXPECT_EQ(rows("SELECT app_version, model FROM device_registry WHERE role = 'terminal'"), "0.5.0|Tablet");

  new_stream.reset();
  // With the newer stream gone the older one speaks for the device again: its version returns and
  // stoppedAtSeq disappears. The master notices a closed stream a little later, hence the polling.
  EXPECT_TRUE(eventually([&] { return listed() == running("0.4.0"); })) << listed();
  old_stream.reset();
  EXPECT_TRUE(eventually([&] { return listed() == "[]"; }));
}

TEST_F(MasterStream, AHelloOfADeviceThatSignsInNobodyMarksNobodyPresent) {
  const auto kiosk = pair("kiosk");
  // The hello names "owner", but a kiosk signs nobody in, so the device is listed with neither
  // staff nor a time of signing in.
  auto stream = follow(kiosk, R"(["hello","x",0,0,"0.5.0","Kiosk","owner"])");
  stream.next();
  EXPECT_EQ(
      json::to_text(hub.connections.connected_device_list()),
      fill(
          R"([{"deviceId":"$","address":"127.0.0.1","appVersion":"0.5.0","staffId":null,"signedInAt":null}])",
          kiosk.device_id));
}

TEST_F(MasterStream, RevokingEndsOneStreamAndStoppingEndsAll) {
  const auto till = pair("terminal");
  const auto screen = pair("kds");
  auto of_till = follow_live(till);
  auto of_screen = follow_live(screen);

  must(engine::revoke_device_record(*engine, till.device_id));
  EXPECT_EQ(of_till.next(), nullptr);
  EXPECT_EQ(of_screen.next()["event"]["type"], "device.revoked");

  // Stopping runs on a thread of its own, so this one is free to read the end of the stream while
  // the server shuts down.
  const std::jthread stopping([&] { server.reset(); });
  EXPECT_EQ(of_screen.next(), nullptr);
}

TEST_F(MasterStream, ADeviceThatStopsReadingHoldsUpNobodyAndIsSentNoGap) {
  const auto stuck_device = pair("display");
  const auto lively_device = pair("terminal");
  auto stuck = follow_live(stuck_device);
  auto lively = follow_live(lively_device);
  auto seq = head_seq();

  // Far more than the sockets' buffers and the queue hold together.
  for (int round = 0; round < 8; ++round) {
    append_events(400, 8'000);
    // The lively device reads each round to its end before the next begins, so it is never more
    // than 400 events behind. A null here would mean that it had been cut off along with the stuck
    // one.
    for (int count = 0; count < 400; ++count) ASSERT_FALSE(lively.next("event").is_null());
  }

  // Reads what had been sent before the master gave up on the device. The numbers must run on
  // without a gap until the stream ends, and end short of the head: a slow device is disconnected
  // and not sent a log with holes.
  for (auto frame = stuck.next("event"); !frame.is_null(); frame = stuck.next("event")) {
    ASSERT_EQ(frame["event"]["seq"], ++seq);
  }
  EXPECT_LT(seq, head_seq());
}

}  // namespace
}  // namespace tessaron::test
