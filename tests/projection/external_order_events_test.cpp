// The log of a platform order read again from the start, as a rebuild and a terminal read it, including
// sequences that the engine itself would not write.
#include "projection/read_model.h"
#include "queries/kiosk_maintenance.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

// Writes events straight into the log's table, past the engine's commands, and reads back the rows
// that a rebuild makes of them.
class PlatformEvents : public EngineTest {
 protected:
  void log_event(std::string_view type, std::string_view payload, std::optional<std::string> order_id = {},
                 std::string_view device_id = "master", i64 epoch = 0) {
    // The number serves as sequence, event id and seconds of the time, so a test can name an
    // event's time by counting: at(2) is that of the second event logged. The count runs on across
    // epochs.
    ++seq_;
    must(db().run(R"(INSERT INTO order_events
                     VALUES (?1, ?2, ?2, 'command', '2026-03-10', ?3, 1, ?4, 'owner', ?5, ?6, ?7))",
                  epoch, seq_, type, order_id, device_id, payload, at(seq_)));
  }

  // The number fills the seconds, so a test can log at most 59 events.
  static std::string at(i64 seq) { return fmt::format("2026-03-10T12:00:{:02}.000Z", seq); }

  void rebuild() {
    const auto report = must(projection::rebuild_read_model(db()));
    // A test that expects a skipped event calls the projection itself.
    EXPECT_EQ(report.skipped, 0);
  }

  static constexpr std::string_view received = R"({"externalOrderId":"a","platform":"bikes","brand":"house",
      "orderType":"delivery","channel":"delivery","paymentType":"prepaid","customerName":"Nino","totalMinor":2000,
      "items":[{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":2000}]})";

 private:
  i64 seq_ = 0;
};

TEST_F(PlatformEvents, AnOrdersRowIsWhatItsEventsSayInTheirOrder) {
  log_event("external_order.received", received);
  log_event("external_order.accepted",
            R"({"externalOrderId":"a","localOrderId":"L","acceptedByStaffId":"s"})");
  log_event("external_order.courier_assigned",
            R"({"externalOrderId":"a","courierName":"Gio","courierPhone":"5"})");
  // Carries only the arrival time; the name and phone from the event before must stay.
  log_event("external_order.courier_assigned", R"({"externalOrderId":"a","courierEtaAt":"12:30"})");
  // The total becomes 2000 - 350 = 1650.
  log_event("external_order.basket_adjusted",
            R"({"externalOrderId":"a","deltaMinor":-350,"unavailable":["1"],"short":[],"replaced":[]})");
  log_event("external_order.status_synced", R"({"externalOrderId":"a","state":"READY"})", "L");
  log_event("external_order.not_collected",
            R"({"externalOrderId":"a","paymentType":"card","markedByStaffId":"s"})");
  // Nothing of an order that never arrived is written anywhere.
  log_event("external_order.accepted",
            R"({"externalOrderId":"b","localOrderId":"M","acceptedByStaffId":"s"})");
  log_event("external_order.courier_assigned", R"({"externalOrderId":"b","courierName":"Gio"})");
  rebuild();

  // Not being collected sets the end reason and leaves the status at accepted. The last change is
  // the seventh event, since the two after it belong to order "b", which has no row.
  EXPECT_EQ(rows(R"(SELECT status, end_reason, accepted_at, total_minor, picked_delta_minor, courier_name,
                           courier_phone, courier_eta_at, last_synced_state, updated_at FROM external_orders)"),
            fmt::format("accepted|not_collected|{}|1650|-350|Gio|5|12:30|READY|{}", at(2), at(7)));
  // Only the first, second and sixth events add a state; the courier, the basket and the missed
  // collection do not.
  EXPECT_EQ(rows("SELECT state_history FROM external_orders"),
            fmt::format(R"([{{"state":"pending","at":"{}"}},{{"state":"in_preparation","at":"{}"}},)"
                        R"({{"state":"READY","at":"{}"}}])",
                        at(1), at(2), at(6)));
}

TEST_F(PlatformEvents, AnOutcomeChangesOnlyTheRequestItAnswers) {
  log_event("external_order.received", received);
  // The field "future" stands for one that the projection does not know, and it is missing from
  // the stored request below.
  const auto ask = [&](std::string_view id) {
    log_event("external_order.ready_soon_requested",
              fmt::format(R"({{"externalOrderId":"a","request":{{"requestId":"{}","requestedBy":"s",)"
                          R"("deviceId":"d","future":1}}}})",
                          id));
  };
  const auto fail = [&](std::string_view id) {
    log_event("external_order.ready_soon_failed",
              fmt::format(R"({{"externalOrderId":"a","requestId":"{}","error":"offline"}})", id));
  };
  ask("r0");
  ask("r1");
  // By now r1 has replaced r0, so this late failure must leave no error on it.
  fail("r0");
  rebuild();
  EXPECT_EQ(rows("SELECT ready_soon FROM external_orders"),
            R"({"requestId":"r1","requestedBy":"s","deviceId":"d"})");
  fail("r1");
  // The success takes away the error that the failure of r1 left, and adds its time.
  log_event("external_order.ready_soon_sent", R"({"externalOrderId":"a","requestId":"r1","sentAt":"12:01"})");
  rebuild();
  EXPECT_EQ(rows("SELECT ready_soon FROM external_orders"),
            R"({"requestId":"r1","requestedBy":"s","deviceId":"d","sentAt":"12:01"})");

  // The order's id is a number where text is expected, so the rebuild skips this one event and
  // counts it.
  tamper(
      R"(INSERT INTO order_events VALUES (0, 99, 'e99', 'c', '2026-03-10', 'external_order.ready_soon_requested',
                                            1, NULL, 'owner', 'master', '{"externalOrderId":7,"request":{}}', 'now'))");
  EXPECT_EQ(must(projection::rebuild_read_model(db())).skipped, 1);
}

TEST_F(PlatformEvents, TheSameOrderReceivedTwiceStopsTheRebuild) {
  log_event("external_order.received", received);
  // The copy gets a new sequence number and event id, so the log itself accepts it. The clash
  // comes only in the rebuild, which fails as a whole and does not skip the event.
  tamper(R"(INSERT INTO order_events
            SELECT epoch, seq + 1, event_id || '-again', command_id, business_date, type, v, order_id,
                   actor_staff_id, device_id, payload, created_at FROM order_events)");
  EXPECT_THAT(refusal_of(projection::rebuild_read_model(db())),
              testing::StartsWith("storage: UNIQUE constraint failed"));
}

TEST_F(PlatformEvents, AResumeWithoutAPauseBeforeItLeavesTheKiosksRunning) {
  log_event("kiosk.resumed", R"({"byStaffId":"s"})");
  rebuild();
  // The row is made all the same, with no reason but with who resumed and when.
  EXPECT_EQ(rows("SELECT id, paused, reason, changed_by_staff_id, changed_at FROM kiosk_pause"),
            fmt::format("1|0|NULL|s|{}", at(1)));
}

TEST_F(PlatformEvents, EachKiosksLatestMaintenanceIsTheLastInTheLog) {
  // The device may stand in the event's own column or in its payload, and the cases below use
  // either or neither.
  const auto record = [&](std::string_view device_column, std::string_view payload_device,
                          std::string_view action, i64 epoch) {
    log_event("kiosk.maintenance",
              fmt::format(R"({{"action":"{}","occurredAt":"2026-03-10T12:00:00Z"{}}})", action,
                          payload_device.empty() ? "" : fmt::format(R"(,"deviceId":"{}")", payload_device)),
              std::nullopt, device_column, epoch);
  };
  // For the door the second record wins, being later in the same epoch, and the record without any
  // device is left out.
  record("door", "", "unlocked", 1);
  record("", "door", "restarted", 1);
  record("", "", "by_nobody", 2);
  record("window", "", "shut_down", 1);
  record("", "window", "back_to_ordering", 2);
  // Logged last but in epoch 1, so it loses to the window's record of epoch 2: the epoch counts
  // before the sequence.
  record("window", "", "unlocked", 1);
  EXPECT_EQ(json::to_text(must(queries::latest_kiosk_maintenance(db()))),
            R"([{"deviceId":"door","action":"restarted","occurredAt":"2026-03-10T12:00:00Z"},)"
            R"({"deviceId":"window","action":"back_to_ordering","occurredAt":"2026-03-10T12:00:00Z"}])");

  // Epoch 3 makes this the door's latest record. The query fails over it and does not fall back on
  // the older one.
  log_event("kiosk.maintenance", R"({"action":"unlocked","deviceId":"door"})", std::nullopt, "", 3);
  EXPECT_FALSE(queries::latest_kiosk_maintenance(db())) << "a chosen record without its time";
}

}  // namespace
}  // namespace tessaron::test
