/*
 * Feeds snapshots, events and reference data to a replica's store on a real database file, then
 * checks the cursor and the rows by SQL. A snapshot comes through a spooled document that reports
 * lists as they arrive, so tables can be filled before the rest has been read; a failure at a
 * later point must still leave the earlier rows and cursor. Events are taken by their position
 * relative to the cursor, which a snapshot sets, by default to epoch 3 and sequence 10. Closing
 * and reopening the store on the same file tells what was really saved from what was held in
 * memory.
 */
#include "lan/replica/replica_store.h"

#include "engine/core/venue_database.h"
#include "lan/replica/bulk_copy.h"
#include "lan/replica/spooled_document.h"
#include "projection/read_model.h"
#include "storage/statistics.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using engine::LogPosition;
using Arrival = lan::ReplicaStore::Arrival;
using ::testing::HasSubstr;

class ReplicaStoreTest : public ::testing::Test {
 protected:
  ReplicaStoreTest() { reopen(); }

  void reopen() {
    // The old store has to let go of the file first; a plain assignment would open the new one
    // while the old one was still alive.
    store.reset();
    store = must(lan::ReplicaStore::open(file, must(engine::open_venue_database(file))));
  }

  Result<std::unique_ptr<lan::SpooledDocument>> document(std::string_view text) {
    return lan::SpooledDocument::receive(home.path(), [&](auto sink) { return sink(text); });
  }

  // `tables` is pasted in as raw text, so a test can pass broken JSON. Epoch and sequence follow
  // it, so the store meets the rows before it learns the position they belong to.
  Result<> load(std::string_view tables, int seq = 10, i64 epoch = 3) {
    const auto text = fmt::format(R"({{"tables":{},"epoch":{},"seq":{}}})", tables, epoch, seq);
    return store->apply_snapshot([&](lan::SpooledDocument::ListArrived arrived) {
      return lan::SpooledDocument::receive(
          home.path(), [&](auto sink) { return sink(text); }, {}, arrived);
    });
  }

  // A query that finds nothing gives an empty string, which tests compare with directly.
  std::string text(std::string_view sql) {
    return must(store->with_database([&](auto& db) { return db.template maybe<std::string>(sql); }))
        .value_or("");
  }

  // The default type is one that this build does not know. Such an event needs no readable
  // payload, so the outcome depends on its position alone.
  Result<Arrival> arrive(i64 epoch, i64 seq, const std::string& type = "of.a.newer.build") {
    return store->apply_event(
        {.epoch = epoch, .seq = seq, .event_id = fmt::format("{}-{}", epoch, seq), .type = type});
  }

  TempDir home;
  const fs::path file = home / "replica.db";
  // Declared after the directory, the store is closed before its files are removed.
  std::unique_ptr<lan::ReplicaStore> store;
};

// The leading empty row must not make the load fail, although a customer has columns that need
// values.
constexpr std::string_view one_customer =
    R"({"customers":[{},{"id":"c","kind":"company","display_name":"Ana","created_at":"t","updated_at":"t"}]})";

TEST_F(ReplicaStoreTest, TakesOnlyTheNextEventAndKeepsItsPlace) {
  must(load("{}"));
  // The cursor stands at (3, 10): 10 is held, 12 skips 11, and the first event of epoch 4 does not
  // follow on either.
  EXPECT_EQ(must(arrive(3, 10)), Arrival::AlreadyHeld);
  EXPECT_EQ(must(arrive(3, 12)), Arrival::Gap);
  EXPECT_EQ(must(arrive(4, 1)), Arrival::Gap);
  // The refused event must not take up place 11, or the next call would report it as already held.
  EXPECT_FALSE(arrive(3, 11, "order.opened")) << "its payload does not read";
  EXPECT_EQ(must(arrive(3, 11)), Arrival::Applied);

  reopen();
  EXPECT_EQ(store->cursor(), (LogPosition{3, 11}));
  EXPECT_EQ(text("SELECT group_concat(type) FROM order_events"), "of.a.newer.build");
}

TEST_F(ReplicaStoreTest, TakesEventsThatCameTogetherUpToTheFirstGapAndNoneIfOneFails) {
  must(load("{}"));
  const auto event = [](i64 seq, std::string type = "of.a.newer.build") {
    return Event{.epoch = 3, .seq = seq, .event_id = fmt::format("3-{}", seq), .type = std::move(type)};
  };
  const std::vector<Event> failing{event(11), event(12, "order.opened")};
  // Event 11 could be applied by itself, but it shares the fate of 12: no row stays and the cursor
  // remains at 10.
  EXPECT_FALSE(store->apply_events(failing)) << "the second one's payload does not read";
  EXPECT_EQ(store->cursor(), (LogPosition{3, 10}));
  EXPECT_EQ(text("SELECT CAST(COUNT(*) AS TEXT) FROM order_events"), "0");

  const std::vector<Event> events{event(10), event(11), event(12), event(14), event(15)};
  // Five events give four results. The batch ends at the gap before 14, so 15 gets no answer and
  // the cursor stops at 12.
  EXPECT_EQ(must(store->apply_events(events)),
            (std::vector{Arrival::AlreadyHeld, Arrival::Applied, Arrival::Applied, Arrival::Gap}));
  reopen();
  EXPECT_EQ(store->cursor(), (LogPosition{3, 12}));
  EXPECT_EQ(text("SELECT group_concat(seq) FROM order_events ORDER BY seq"), "11,12");
}

TEST_F(ReplicaStoreTest, TheWriteAheadLogIsCheckpointedBesideTheCommits) {
  must(load("{}"));
  // SQLite keeps its write-ahead log beside the database under this suffix. A checkpoint lets the
  // file be reused from its start without shortening it, so its size shows the longest stretch
  // written between checkpoints.
  const auto log_bytes = [&] { return fs::file_size(file.string() + "-wal"); };
  // Without checkpoints each half below would add some 35 MB.
  constexpr std::uintmax_t longest_log = 6000 * 4096;
  // The limit above is 6000 × 4096 bytes, about 25 MB, which is less than what either half would
  // add without checkpoints.
  const json::Value filler(std::string(16 * 1024, 'x'));
  i64 seq = 10;
  const auto next_event = [&] {
    ++seq;
    return Event{.epoch = 3,
                 .seq = seq,
                 .event_id = fmt::format("3-{}", seq),
                 .type = "of.a.newer.build",
                 .payload = filler};
  };

  for (int event = 0; event < 600; ++event) must(store->apply_event(next_event()));
  EXPECT_LT(log_bytes(), longest_log);

  // And as many written by the device's own work.
  for (int row = 0; row < 600; ++row) {
    // These writes do not pass through `apply_event`, so checkpoints that ran just for arriving
    // events would let the log grow here.
    must(store->with_database([&](db::Connection& db) {
      return db.run("INSERT INTO sync_state (key, value) VALUES (?1, ?2)", fmt::format("filler-{}", row),
                    filler.dump());
    }));
  }
  EXPECT_LT(log_bytes(), longest_log);

  reopen();
  // `seq` was raised once per event, from 10 to 610; the filler rows do not move the cursor.
  EXPECT_EQ(store->cursor(), (LogPosition{3, seq}));
}

TEST_F(ReplicaStoreTest, ACursorThatDoesNotReadMeansNothingApplied) {
  // A cursor needs exactly two whole numbers around one colon. A half, a letter, a third part or a
  // number beyond 64 bits each make it unreadable, and opening must then succeed with the default
  // position.
  for (const auto* stored : {"7", "7:", ":5", "a:1", "1:2:3", "99999999999999999999:1"}) {
    must(store->with_database(
        [&](auto& db) { return db::write_sync_state(db, db::SyncKey::replica_cursor, stored); }));
    reopen();
    EXPECT_EQ(store->cursor(), LogPosition{}) << stored;
  }
}

TEST_F(ReplicaStoreTest, TheDatabaseNamesTheEpochOfTheLogItFollows) {
  // The epoch is read as the database's own measurement reports it, not from the store's cursor.
  const auto epoch = [&] {
    return must(store->with_database([&](auto& db) { return storage::measure_database(db, file); })).epoch;
  };
  // No value erases the key, so a database that never had one can be played too.
  const auto stored = [&](std::optional<std::string> value) {
    must(store->with_database([&](auto& db) -> Result<> {
      if (value) return db::write_sync_state(db, db::SyncKey::venue_epoch, *value);
      return db::erase_sync_state(db, {db::SyncKey::venue_epoch});
    }));
  };
  must(load("{}"));
  EXPECT_EQ(epoch(), 3);
  // The master cleared its trading history and starts again.
  must(load("{}", 0, 4));
  // The sequence falls from 10 to 0, which is right because the epoch is a newer one.
  EXPECT_EQ(epoch(), 4);
  must(arrive(4, 1));
  reopen();
  EXPECT_EQ(epoch(), 4);

  // What an older build followed it into without saying so, or left unreadable, is named once it opens.
  const std::optional<std::string> older[] = {std::nullopt, "0", "four"};
  for (const auto& left : older) {
    stored(left);
    // The cursor still says (4, 1), so opening the store can put the epoch right whatever the key
    // holds.
    reopen();
    EXPECT_EQ(epoch(), 4) << left.value_or("no key");
  }

  // Promoted, the device is the master of the next one.
  store.reset();
  {
    // The store was closed above, since promotion works on a plain connection. The new epoch is
    // one past the one followed, 4 + 1 = 5.
    auto db = must(engine::open_venue_database(file));
    EXPECT_EQ(must(lan::adopt_venue_epoch(db, "heir")), 5);
    EXPECT_EQ(must(storage::measure_database(db, file)).epoch, 5);
  }
  // Had the power failed before its profile said so, it comes back as the replica that it was.
  reopen();
  // The replica cursor still belongs to epoch 4, and opening as a replica makes that the named
  // epoch again.
  EXPECT_EQ(epoch(), 4);
}

TEST_F(ReplicaStoreTest, ABadSnapshotChangesNothing) {
  must(load(one_customer));
  // Each case pairs the tables with a part of the expected complaint. The raw string with the
  // delimiter `j` needs it because its text contains a quote followed by a bracket. The case with
  // the byte 0xFF is an ordinary literal, since a raw string would keep the escape as written.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"tenders":["x"]})", "tenders: row is not an object"},
      {R"j({"orders":[{"id\") VALUES (1); DROP TABLE staff; --":1}]})j", "table orders has no column named"},
      {R"({"orders":[{"id":"o"}]})", "NOT NULL"},
      {R"({"orders":[{"id":)", "expected value"},
      {"{\"orders\":[{\"id\":\"o\xff\"}]}", "invalid unicode code point"},
      {R"({"orders":[{"id":"\q"}]})", "invalid escape"},
      {R"({"customers":[{"id":"c","kind":"company","display_name":"A","id":"d"}]})",
       "names the column \"id\" twice"},
      {"[]", "not a snapshot"},
  };
  for (const auto& [tables, complaint] : cases) {
    // Sequence 20 differs from the loaded 10, so a cursor that moved in spite of the failure would
    // show.
    EXPECT_THAT(error_of(load(tables, 20)), HasSubstr(complaint));
    EXPECT_EQ(store->cursor(), (LogPosition{3, 10}));
    EXPECT_EQ(text("SELECT display_name FROM customers"), "Ana");
  }

  // An object where a list belongs counts as no rows, yet the load succeeds and Ana is gone. The
  // staff row is not taken over from a snapshot, so both tables are empty.
  must(load(R"({"customers":{"no":"list"},"staff":[{"id":"smuggled","name":"x","role":"owner"}]})"));
  EXPECT_EQ(text("SELECT id FROM customers UNION SELECT id FROM staff"), "");
}

TEST_F(ReplicaStoreTest, TablesFilledAsTheyComeStayOnlyOnceAllHasCome) {
  must(load(one_customer));
  const auto customers = [](std::string_view name) {
    return fmt::format(
        R"("customers":[{{"id":"c","kind":"company","display_name":"{}","created_at":"t","updated_at":"t"}}])",
        name);
  };
  // `pieces` are handed over one by one, `end` is how the transfer then finishes, and
  // `before_commit` is the last word once the document is complete.
  struct Case {
    std::vector<std::string> pieces;
    Result<> end;
    Result<> before_commit;
    std::string_view complaint;  ///< None: it loads.
  };
  const auto bea = customers("Bea");
  // The first three cases fail with Bea's list already complete: by a broken transfer, by the
  // check before the commit, and by a second list for the same table. The one that loads cuts a
  // row in the middle, and it has to stay last, because the others expect to find Ana and sequence
  // 10.
  const Case cases[] = {
      {{R"({"epoch":3,"seq":20,"tables":{)" + bea, R"(,"orders":[)"},
       failed("the link broke"),
       {},
       "link broke"},
      {{R"({"epoch":3,"seq":20,"tables":{)" + bea + "}}"},
       {},
       failed("no reference data"),
       "no reference data"},
      {{R"({"epoch":3,"seq":20,"tables":{)", bea + "," + customers("Cy") + "}}"}, {}, {}, "customers twice"},
      {{R"({"epoch":3,"seq":20,"tables":{"customers":[)", R"({"id":"c","kind":"company","display_name":)",
        R"("Bea","created_at":"t","updated_at":"t"}]}})"},
       {},
       {},
       ""},
  };
  for (const auto& [pieces, end, before_commit, complaint] : cases) {
    const auto loaded = store->apply_snapshot(
        [&](lan::SpooledDocument::ListArrived arrived) {
          return lan::SpooledDocument::receive(
              home.path(),
              [&](auto sink) -> Result<> {
                // An error from the sink ends the transfer at once, so the later pieces and `end`
                // play no part.
                for (const auto& piece : pieces) TRY(sink(piece));
                return end;
              },
              {}, arrived);
        },
        lan::ReplicaStore::OwnLog::Keep, [&] { return before_commit; });
    if (complaint.empty()) {
      must(loaded);
      EXPECT_EQ(text("SELECT display_name FROM customers"), "Bea");
      EXPECT_EQ(store->cursor(), (LogPosition{3, 20}));
    } else {
      EXPECT_THAT(error_of(loaded), HasSubstr(complaint));
      EXPECT_EQ(text("SELECT display_name FROM customers"), "Ana");
      EXPECT_EQ(store->cursor(), (LogPosition{3, 10}));
    }
  }
}

TEST_F(ReplicaStoreTest, AListLoadedAsItCameIsDroppedYetTheRestIsStillChecked) {
  must(load(one_customer));
  // Many pages of rows, so that the file really loses them before the whole is checked.
  std::string rows;
  for (int at = 0; at < 3000; ++at) {
    rows += fmt::format(
        R"({}{{"id":"c{}","kind":"company","display_name":"Bea","created_at":"t","updated_at":"t"}})",
        at == 0 ? "" : ",", at);
  }
  // `after` has to close the tables object itself; the format adds just the outermost brace.
  const auto snapshot = [&](std::string_view after) {
    return fmt::format(R"({{"epoch":3,"seq":20,"tables":{{"customers":[{}]{}}})", rows, after);
  };
  const auto receive_in_pieces = [&](const std::string& text) {
    return store->apply_snapshot([&](lan::SpooledDocument::ListArrived arrived) {
      return lan::SpooledDocument::receive(
          home.path(),
          [&](auto sink) -> Result<> {
            // The rows come to some 260 kB, so the text arrives in more than sixty pieces and the
            // end of the customers list lies far behind its beginning.
            for (std::size_t at = 0; at < text.size(); at += 4096) TRY(sink(text.substr(at, 4096)));
            return {};
          },
          {}, arrived);
    });
  };
  const std::pair<std::string_view, std::string_view> broken[] = {
      {R"(,"unknown":[1 2]})", "expected"},
      {"]}", "expected"},
  };
  // One tail breaks inside a table that the store does not know, the other has a stray bracket.
  // Both come after the complete customers list and must still undo it.
  for (const auto& [after, complaint] : broken) {
    EXPECT_THAT(error_of(receive_in_pieces(snapshot(after))), HasSubstr(complaint)) << after;
    EXPECT_EQ(text("SELECT group_concat(display_name) FROM customers"), "Ana");
    EXPECT_EQ(store->cursor(), (LogPosition{3, 10}));
  }
  // The same unknown table, well formed this time, is passed over and does not stop the load.
  must(receive_in_pieces(snapshot(R"(,"unknown":[1,2]})")));
  EXPECT_EQ(text("SELECT count(*) || ' ' || min(display_name) FROM customers"), "3000 Bea");
  EXPECT_EQ(store->cursor(), (LogPosition{3, 20}));
  EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
}

TEST_F(ReplicaStoreTest, RowsInAnyOrderLeaveEveryIndexAsTheSchemaMakesIt) {
  // SQLite stores no SQL for the indexes it creates for keys by itself, so the filter leaves those
  // out. Sorting by name makes two results comparable as text.
  const auto indexes = [&] {
    return text(
        "SELECT group_concat(name || ': ' || sql, char(10)) FROM (SELECT name, sql FROM sqlite_schema "
        "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
  };
  const auto made = indexes();
  // Without this check, two empty results would count as equal further down.
  ASSERT_THAT(made, HasSubstr("idx_orders_date: CREATE INDEX"));
  const auto order = [](std::string_view id, std::string_view date) {
    return fmt::format(R"({{"id":"{}","business_date":"{}","order_type":"dine_in","channel":"dine_in",
        "status":"closed","opened_by_staff_id":"s","opened_at":"t","created_at":"t","updated_at":"t"}})",
                       id, date);
  };
  // The rows come neither by id nor by date, so the index has to bring them into order.
  must(load(fmt::format(R"({{"orders":[{},{},{}]}})", order("c", "2026-03-11"), order("a", "2026-03-10"),
                        order("b", "2026-03-10"))));
  EXPECT_EQ(indexes(), made);
  EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
  // `INDEXED BY` forces SQLite through that index, so a row missing from it would be missing from
  // the result, even if the table held it.
  EXPECT_EQ(text("SELECT group_concat(id) FROM (SELECT id FROM orders INDEXED BY idx_orders_date "
                 "WHERE business_date = '2026-03-10' ORDER BY id)"),
            "a,b");

  // The orders are fine and the tenders are not. After the failure the indexes must be as before
  // and hold a, b and c, but not d.
  EXPECT_FALSE(load(fmt::format(R"({{"orders":[{}],"tenders":["x"]}})", order("d", "2026-03-12"))));
  EXPECT_EQ(indexes(), made);
  EXPECT_EQ(
      text("SELECT group_concat(id) FROM (SELECT id FROM orders INDEXED BY idx_orders_opened ORDER BY id)"),
      "a,b,c");
}

TEST_F(ReplicaStoreTest, ReferenceDataIsReplacedWholeButForUndecodablePictures) {
  // Every document carries the same two pictures: one whose content does not decode, and one whose
  // content does but whose thumbnail does not.
  const auto apply = [&](std::string_view settings) -> Result<> {
    return store->apply_reference_data(*TRY(document(fmt::format(R"({{"venueConfig":{},"images":[
        {{"url":"bad","contentType":"image/png","base64":"?","fetchedAt":"t"}},
        {{"url":"good","contentType":"image/png","base64":"aGk=","thumbBase64":"?","fetchedAt":"t"}}]}})",
                                                                 settings))));
  };
  must(apply(R"([["old","1"]])"));
  must(apply(R"([["new","1"]])"));
  // A key given twice fails the whole document, so the settings of the call before it remain.
  EXPECT_FALSE(apply(R"([["twice","1"],["twice","2"]])"));

  EXPECT_EQ(text("SELECT group_concat(key) FROM venue_config"), "new");
  // The undecodable picture is left out. The other keeps its content, "aGk=" being base64 for
  // "hi", and gets null for its thumbnail.
  EXPECT_EQ(text("SELECT group_concat(url || ' ' || bytes || ' ' || typeof(thumb_bytes)) FROM image_cache"),
            "good hi null");
}

TEST_F(ReplicaStoreTest, ARedactionForgetsTheCustomerInTheReplicasOwnLogToo) {
  // A fresh store stands at epoch 0 and sequence 0, so events can follow from 1 without a
  // snapshot. The number also serves as the last digit of the seconds in the time, so it has to
  // stay below 10.
  i64 seq = 0;
  const auto arrive_with = [&](std::string type, std::string_view payload) {
    ++seq;
    return store->apply_event({.epoch = 0,
                               .seq = seq,
                               .event_id = fmt::format("e{}", seq),
                               .type = std::move(type),
                               .v = 1,
                               .business_date = "2026-03-10",
                               .payload = parsed(payload),
                               .created_at = fmt::format("2026-03-10T12:00:0{}.000Z", seq)});
  };
  must(arrive_with("external_order.received", R"({"externalOrderId":"a","platform":"bikes","brand":"house",
      "orderType":"delivery","channel":"delivery","paymentType":"prepaid","customerName":"SECRET name",
      "customerPhone":"SECRET phone","customerNote":"SECRET note","deliveryAddress":{"street":"SECRET street"},
      "deliveredBy":"venue","totalMinor":5,"items":[{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5}]})"));
  must(arrive_with("external_order.courier_assigned",
                   R"({"externalOrderId":"a","courierName":"SECRET rider","courierPhone":"SECRET 5"})"));
  // This shows that the details did reach the read model; otherwise finding none of them later
  // would prove nothing.
  EXPECT_EQ(text("SELECT customer_name || ' ' || courier_name FROM external_orders"),
            "SECRET name SECRET rider");

  must(arrive_with("external_order.redacted", R"({"externalOrderId":"a"})"));
  // Two counts are joined as text, first the log rows and then the external orders that still hold
  // a detail, so "00" means neither has one.
  const auto holds_a_secret = [&] {
    return text(R"(SELECT (SELECT COUNT(*) FROM order_events WHERE payload LIKE '%SECRET%') ||
                          (SELECT COUNT(*) FROM external_orders
                            WHERE payload LIKE '%SECRET%' OR customer_name IS NOT NULL OR customer_phone IS NOT NULL
                               OR customer_note IS NOT NULL OR courier_name IS NOT NULL OR courier_phone IS NOT NULL))");
  };
  EXPECT_EQ(holds_a_secret(), "00");
  // The read model is made anew from the log, so anything left in an event's payload would come
  // back here.
  must(store->with_database([](db::Connection& db) { return projection::rebuild_read_model(db); }));
  EXPECT_EQ(holds_a_secret(), "00");
  // Redaction takes the customer's details and leaves the rest of the payload, such as who
  // delivers.
  EXPECT_EQ(text("SELECT payload ->> '$.deliveredBy' FROM external_orders"), "venue");
}

TEST_F(ReplicaStoreTest, ASnapshotTakenAfterARedactionItMissedRedactsWhatItsLogStillHolds) {
  i64 seq = 0;
  const auto arrive_with = [&](std::string type, std::string_view payload,
                               std::optional<std::string> order = {}) {
    ++seq;
    must(store->apply_event({.epoch = 0,
                             .seq = seq,
                             .event_id = fmt::format("e{}", seq),
                             .type = std::move(type),
                             .v = 1,
                             .business_date = "2026-03-10",
                             .order_id = std::move(order),
                             .payload = parsed(payload),
                             .created_at = "2026-03-10T12:00:00.000Z"}));
  };
  const auto receive = [&](std::string_view id, std::string_view customer) {
    arrive_with(
        "external_order.received",
        fmt::format(R"({{"externalOrderId":"{}","platform":"bikes","brand":"house","orderType":"delivery",
                    "channel":"delivery","paymentType":"prepaid",{},"totalMinor":5,
                    "items":[{{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5}}]}})",
                    id, customer));
  };
  receive("gone", R"("customerName":"SECRET name","deliveryAddress":{"street":"SECRET street"})");
  arrive_with("external_order.courier_assigned",
              R"({"externalOrderId":"gone","courierName":"SECRET rider"})");
  // This event names no external order. It is tied to "gone" just by its order id "local", which
  // the snapshot below gives as that order's `local_order_id`.
  arrive_with("order.opened",
              R"({"orderType":"delivery","channel":"delivery","brand":"house","customerNote":"SECRET note",
                  "currency":"EUR","currencyDigits":2,"openedByStaffId":"s"})",
              "local");
  // This order is the counterpart: its row in the snapshot still has the names, so its events must
  // keep them.
  receive("kept", R"("customerName":"Ana","customerNote":null)");
  arrive_with("external_order.courier_assigned", R"({"externalOrderId":"kept","courierName":"Gio"})");

  // The master redacted "gone" in events that this device never got.
  must(load(R"({"external_orders":[{},
      {"id":"gone","platform":"bikes","status":"cancelled","payment_type":"prepaid","total_minor":5,"payload":"{}",
       "local_order_id":"local","received_at":"t","updated_at":"t"},
      {"id":"kept","platform":"bikes","status":"pending","payment_type":"prepaid","total_minor":5,"payload":"{}",
       "customer_name":"Ana","courier_name":"Gio","received_at":"t","updated_at":"t"}]})"));
  // `group_concat` over no rows gives NULL, which is turned into an empty text here.
  EXPECT_EQ(
      text("SELECT IFNULL(group_concat(payload, ' '), '') FROM order_events WHERE payload LIKE '%SECRET%'"),
      "");
  // The first three events belong to "gone", so those after 3 are the two of "kept", with both
  // names intact.
  EXPECT_EQ(text(R"(SELECT group_concat(COALESCE(payload ->> '$.customerName', payload ->> '$.courierName'))
                      FROM order_events WHERE seq > 3)"),
            "Ana,Gio");
}

}  // namespace
}  // namespace tessaron::test
