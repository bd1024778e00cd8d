// The link against a master that says what the real one never would.

#include "lan/replica/master_link.h"

#include "base/version.h"
#include "engine/core/venue_database.h"
#include "lan/replica/first_contact.h"
#include "model/purchasing.h"
#include "net/server.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The sequence number doubles as the event id and the epoch is fixed at 1, so these frames belong
// to the log that a hello with epoch 1 announces.
std::string event_frame(int seq, std::string_view type, json::Value payload = {}) {
  const Event event{.epoch = 1,
                    .seq = seq,
                    .event_id = std::to_string(seq),
                    .type = std::string(type),
                    .payload = std::move(payload)};
  return fmt::format(R"({{"type":"event","event":{}}})", json::to_text(event));
}

/// A supplier as a build that knows `extra` saves it.
std::string supplier_saved(int seq, json::Object extra = {}) {
  auto supplier = json::to_value(Supplier{.id = "s1", .revision = 1, .name = "Bebidas"});
  // `extra` was taken by value, so moving its values out leaves the caller's object alone.
  for (auto& [key, value] : extra) supplier.set(key, std::move(value));
  return event_frame(seq, Supplier::type, std::move(supplier));
}

// The fixture is the link's listener and also answers as its master over a local HTTP server.
// Requests and callbacks both append to `story_`, so a test can compare their order as one
// sequence. The store is a member, so a second `follow` in the same test goes on from the cursor
// that the first one left.
class MasterLinkTest : public ::testing::Test, lan::LinkListener {
 protected:
  /// Plays the frames to a fresh replica, and tells what it asked and announced until the session was over,
  /// or until it announced `last`.
  std::vector<std::string> follow(const std::vector<std::string>& frames, std::string_view last = "stale") {
    const auto server =
        must(net::Server::start({}, [&](const auto& request) { return answer(request, frames); }));
    lan::MasterClient client({fmt::format("http://127.0.0.1:{}", server->port()), "till", "token"});
    const lan::Relays relays(client);
    // Declared after the server, client and relays, the link is destroyed before them. The lock
    // below is released earlier still, so a last callback during that destruction can still enter
    // `note`.
    const lan::MasterLink link({.client = client, .store = *store, .relays = relays, .listener = *this});

    std::unique_lock lock(mutex_);
    // The predicate looks at the newest line alone, so `last` has to be one that the story rests
    // on. After 20 seconds the failure is recorded, and the partial story is still returned for
    // comparison.
    EXPECT_TRUE(noted_.wait_for(lock, 20s, [&] { return !story_.empty() && story_.back() == last; }));
    // The mutex is still held here, so the server has to answer this POST without calling `note`,
    // or both sides would wait for each other.
    unknown_type_answer = error_of(client.post_command({.type = "return.apply"}));
    // The story is emptied for the next call, while `hellos` goes on growing until a test clears
    // it.
    return std::exchange(story_, {});
  }

  TempDir home;
  std::unique_ptr<lan::ReplicaStore> store = must(
      lan::ReplicaStore::open(home / "replica.db", must(engine::open_venue_database(home / "replica.db"))));
  int reference_status = 200;
  std::string hello;
  std::vector<std::string> hellos;
  std::string unknown_type_answer;

 private:
  net::Response answer(const net::Request& request, const std::vector<std::string>& frames) {
    if (request.path == "/v1/stream") {
      // The hello is read before a frame goes out. The closing `receive` holds the socket open for
      // up to ten seconds, so the link can read every frame before this side hangs up. `hello` and
      // `hellos` are written without the mutex, so tests read them once `follow` has returned.
      return {.websocket = [&](net::WebSocket& socket) {
        hello = must(socket.receive(10s))->data;
        hellos.push_back(hello);
        // The link may have ended the session at an earlier frame, so a failed send is no error
        // here.
        for (const auto& frame : frames) (void)socket.send(frame);
        (void)socket.receive(10s);
      }};
    }
    // This has to come before `note`, because `follow` posts its command while holding the mutex.
    if (request.method != "GET") return net::Response::text(404, "");
    note(request.path);
    // The copy ends at event 5, so event 5 is a repeat after it and event 6 is the next one.
    if (request.path == "/v1/snapshot") return net::Response::json(200, R"({"epoch":1,"seq":5,"tables":{}})");
    // Any other GET gets this answer, `/v1/events` included, which therefore brings no events.
    return net::Response::json(reference_status, R"({"catalogCache":[],"venueConfig":[],"staff":[]})");
  }

  void note(std::string line) {
    const std::lock_guard lock(mutex_);
    story_.push_back(std::move(line));
    noted_.notify_one();
  }

  void on_state(LinkState state) override { note(std::string(json::wire_name(state))); }
  void on_event(const Event& event) override { note(event.type); }
  // Reloads leave no line; a snapshot shows in the story through its request.
  void on_reload() override {}
  void on_display_focus(const DisplayFocus& focus) override { note(json::to_text(focus)); }
  void on_display_scroll(const DisplayScroll& scroll) override { note(json::to_text(scroll)); }
  void on_update_request(const UpdateRequest& request) override { note(json::to_text(request)); }

  std::mutex mutex_;
  std::condition_variable noted_;
  std::vector<std::string> story_;
};

TEST_F(MasterLinkTest, DropsRepeatsIgnoresWhatItDoesNotKnowAndMendsAGap) {
  const auto story =
      follow({R"({"epoch":1})", event_frame(5, "repeat"), R"({"type":7})",
              R"({"type":"display_scroll","deviceId":"a"})",
              R"({"type":"display_focus","deviceId":"a","orderId":1})", R"({"type":"update_requested"})",
              R"({"type":"update_requested","deviceId":5,"version":"2.0.0"})", event_frame(6, "device.sold"),
              event_frame(8, "too.early")});

  // Event 5, the numeric type and the scroll without an order leave no line. Fields of the wrong
  // type arrive as null: order 1 and device 5 are both lost, while version "2.0.0" beside the
  // latter stays. Event 8 comes where 7 is due, so snapshot and reference data are fetched again.
  EXPECT_THAT(story,
              ElementsAre("connecting", "/v1/snapshot", "/v1/reference", R"({"deviceId":"a","orderId":null})",
                          R"({"deviceId":null,"version":null})", R"({"deviceId":null,"version":"2.0.0"})",
                          "/v1/reference", "device.sold", "live", "/v1/snapshot", "/v1/reference", "stale"));
  EXPECT_EQ(hello,
            fmt::format(R"({{"appVersion":"{}","deviceId":"till","lastEpoch":0,"lastSeq":0,"model":null,)"
                        R"("staffId":null,"type":"hello"}})",
                        app_version()));
  // The 404 that `answer` gives to a POST reaches the caller as this message.
  EXPECT_EQ(unknown_type_answer, "the master's build does not know return.apply");

  // The store still holds epoch 1 from the first session, so epoch 0 is behind it and nothing is
  // fetched.
  EXPECT_THAT(follow({R"({"epoch":0})"}), ElementsAre("connecting", "stale")) << "a master of an older epoch";
  // An epoch written as 1.0 does not count as the integer 1.
  EXPECT_THAT(follow({R"({"epoch":1.0})"}), ElementsAre("connecting", "stale"));
  // With a position in epoch 1 already held, a hello of that epoch leads to no snapshot, just to
  // the reference data.
  EXPECT_THAT(follow({R"({"epoch":1})", "no JSON"}), ElementsAre("connecting", "/v1/reference", "stale"));
}

TEST_F(MasterLinkTest, ASnapshotWithoutItsReferenceDataIsNotApplied) {
  reference_status = 500;
  EXPECT_THAT(follow({R"({"epoch":1})"}),
              ElementsAre("connecting", "/v1/snapshot", "/v1/reference", "stale"));
  // The snapshot itself was answered with 200, yet the cursor has not moved from its default.
  EXPECT_EQ(store->cursor(), engine::LogPosition{});
}

TEST_F(MasterLinkTest, WaitsAtAnEventOfANewerMasterThatItCannotApplyAndResumesThereOnceItCan) {
  const auto master_hello = R"({"epoch":1,"version":"999.0.0"})";
  // A newer master saves a supplier with a note, which this build's supplier refuses.
  const auto story =
      follow({master_hello, supplier_saved(6), supplier_saved(7, {{"note", "Closed on Mondays"}}),
              supplier_saved(8), R"({"type":"display_focus","deviceId":"a","orderId":"o1"})"},
             R"({"deviceId":"a","orderId":"o1"})");

  // Event 6 is applied and gives the one supplier line. Event 7 is refused, which yields
  // "behind_master" and an update request for this device with the master's version. Event 8
  // leaves no line, but the focus sent after it is still heard.
  EXPECT_THAT(story, ElementsAre("connecting", "/v1/snapshot", "/v1/reference", Supplier::type, "live",
                                 "behind_master", R"({"deviceId":"till","version":"999.0.0"})", "/v1/events",
                                 "/v1/reference", R"({"deviceId":"a","orderId":"o1"})"));
  // The second hello tells the master where the device stopped, and it waits there hearing the master.
  ASSERT_EQ(hellos.size(), 2U);
  // The stop at 7 is reported beside the cursor, which stays at 6, the last event applied.
  EXPECT_THAT(hellos[0], Not(HasSubstr("stoppedAtSeq")));
  EXPECT_THAT(hellos[1], HasSubstr(R"("stoppedAtSeq":7)"));
  EXPECT_EQ(store->cursor(), (engine::LogPosition{1, 6}));

  // Updated, it goes on from the event where it stopped.
  hellos.clear();
  // Event 7 without the note plays the part of a build that can read it. The store is the same
  // one, so the hello starts from 6 and no snapshot is needed.
  EXPECT_THAT(follow({master_hello, supplier_saved(7)}, "live"),
              ElementsAre("connecting", "/v1/events", "/v1/reference", Supplier::type, "live"));
  EXPECT_THAT(hellos.at(0), AllOf(HasSubstr(R"("lastSeq":6)"), Not(HasSubstr("stoppedAtSeq"))));
}

TEST_F(MasterLinkTest, AnEventThatTheMastersOwnVersionCannotApplyEndsTheSessionAsBefore) {
  const auto story = follow(
      {fmt::format(R"({{"epoch":1,"version":"{}"}})", app_version()), supplier_saved(6, {{"note", "x"}})});
  // With equal versions an update could not help, so neither "behind_master" nor an update request
  // appears.
  EXPECT_THAT(story, ElementsAre("connecting", "/v1/snapshot", "/v1/reference", "stale"));
}

TEST(FirstContact, AMasterHasToPresentTheCertificateThatItDeclares) {
  const auto identity = must(net::make_self_signed_identity("impostor"));
  // The handler reads this by reference on each request, so the assignment further down changes
  // what the running server declares.
  std::string declared = "the real master's";
  const auto server = must(net::Server::start({.tls = identity}, [&](const net::Request&) {
    return net::Response::json(200, json::to_text(PairResponse{.cert_sha256 = declared}));
  }));
  // Blanks, the http scheme and trailing slashes all have to be tidied away, since the server
  // speaks TLS.
  const auto address = lan::secure_master_address(fmt::format(" http://127.0.0.1:{}// ", server->port()));

  EXPECT_THAT(error_of(lan::fetch_master_identity(address, {})), HasSubstr("does not match"));
  EXPECT_THAT(error_of(lan::pair_with_master(address, {}, {})), HasSubstr("does not match"));
  declared = *net::certificate_fingerprint(identity.certificate_pem);
  EXPECT_EQ(must(lan::fetch_master_identity(address, {})).cert_sha256, declared);
}

TEST(FirstContact, AProbeTakesWhatIsDeclaredAndNamesWhyNothingAnswered) {
  const auto identity = must(net::make_self_signed_identity("master"));
  net::Response answer;
  const auto server = must(net::Server::start({.tls = identity}, [&](const net::Request& request) {
    EXPECT_EQ(request.path, "/v1/identity");
    return answer;
  }));
  const auto address =
      lan::secure_master_address(fmt::format("https://https://127.0.0.1:{}/", server->port()));
  EXPECT_EQ(address, fmt::format("https://127.0.0.1:{}", server->port()));

  // Each case holds a status, a body and a part of the expected outcome. Missing fields and fields
  // of the wrong type end alike, as an empty id and a null fingerprint. The body of a 302 is read
  // like that of a 200, while a 404 or a body that is not JSON becomes an error.
  for (const auto& [status, body, outcome] : std::vector<std::tuple<int, std::string, std::string>>{
           {200, "{}", R"({"masterDeviceId":"","certSha256":null})"},
           {200, "[1]", R"({"masterDeviceId":"","certSha256":null})"},
           {200, R"({"masterDeviceId":7,"certSha256":false,"other":1})",
            R"({"masterDeviceId":"","certSha256":null})"},
           {302, R"({"masterDeviceId":"m"})", R"({"masterDeviceId":"m","certSha256":null})"},
           {404, "{}", "http: status 404"},
           {200, "<html>", "http: error decoding response body"}}) {
    answer = net::Response::json(status, body);
    const auto probed = lan::fetch_master_identity(address, {});
    EXPECT_THAT(probed ? json::to_text(*probed) : error_of(probed), HasSubstr(outcome)) << body;
  }
}

}  // namespace
}  // namespace tessaron::test
