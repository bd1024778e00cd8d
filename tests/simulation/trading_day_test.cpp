// A day of random trade on a master and three terminals, as real processes, with kills, restarts, cut links
// and resent commands. Beside the sales the master queues receipts by e-mail, and invoices and waybills for
// the revenue service, and drains both outboxes as the front end does, so that kills land between a claim,
// the hand-over to the peer and the mark that it went.

#include <future>

#include "base/clock.h"
#include "base/crypto.h"
#include "base/ids.h"
#include "model/submit.h"
#include "projection/order_totals.h"
#include "simulation/cable.h"
#include "simulation/host_process.h"
#include "simulation/revenue_desk.h"
#include "simulation/seeds.h"
#include "support/traffic/books.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using json::Object;

struct Terminal {
  explicit Terminal(u16 master_port) : cable(master_port) {}

  Cable cable;
  HostProcess host;
  std::optional<std::string> offline_order;  ///< The one it is taking at the moment.
};

db::Connection read_only(const fs::path& file) {
  return must(db::Connection::open(file, db::Access::ReadOnly));
}

class TradingDay : public testing::TestWithParam<i64> {
 protected:
  TradingDay() {
    owner = open_traffic_master(master);
    master.invoke("set_staff_pin", {{"staffId", owner}, {"pinHash", owners_pin}});
    master.invoke("set_lan_settings",
                  {{"enabled", true}, {"advertise", false}, {"port", port}, {"actorStaffId", owner}});
    books = read_only(master.directory / "tessaron.db");
  }

  void add_terminal() {
    if (!master.is_running()) master.start();
    ASSERT_TRUE(listens_on(master, port));
    Terminal& terminal = terminals.emplace_back(port);
    terminal.host.invoke("setup_replica",
                         {{"masterUrl", fmt::format("https://127.0.0.1:{}", terminal.cable.port())},
                          {"code", master.invoke("generate_pairing_code", {{"actorStaffId", owner}})["code"]},
                          {"deviceName", fmt::format("Till {}", terminals.size())},
                          {"role", "terminal"}});
  }

  Terminal& any_terminal() {
    return *std::next(terminals.begin(), static_cast<std::ptrdiff_t>(dice(terminals.size())));
  }

  Command envelope(const Move& move) const {
    return {new_id(), move.type, "till", owner, timestamp(system_clock().now()), move.payload};
  }

  /// Keeps what the device promised, if it answered at all.
  std::optional<SubmitOutcome> submit(HostProcess& device, const Command& command) {
    const auto total_before = projection::order_total(*books, command.payload["orderId"].string_or());
    const auto answer = device.ask("submit_command", {{"command", json::to_value(command)}});
    EXPECT_NE(answer["error"]["message"], "internal error") << json::to_text(command);
    if (answer["status"] != "ok") return std::nullopt;

    const auto outcome = must(json::from_value<SubmitOutcome>(answer["data"]));
    // Sending an order that has nothing new succeeds without an event, so the log cannot vouch for it.
    if (outcome.buffered_local_order_id && command.type != "order.send") {
      buffered.emplace_back(&device, command.command_id, *outcome.buffered_local_order_id);
    }
    std::vector<std::string> event_ids;
    for (const auto& event : outcome.events) event_ids.push_back(event.event_id);
    if (!event_ids.empty()) {
      EXPECT_EQ(acknowledged.try_emplace(command.command_id, event_ids).first->second, event_ids)
          << "a resent command ran again";
    }
    if (command.type == "order.split_orders" && !outcome.duplicate && !outcome.events.empty() &&
        total_before) {
      EXPECT_EQ(total_of_split_children(*books, outcome.events.back()), *total_before)
          << json::to_text(command);
    }
    traffic.learn(outcome.events);
    return outcome;
  }

  void trade_at(Terminal& terminal) {
    const bool goes_on = terminal.offline_order && dice(4) > 0;
    auto move = goes_on        ? traffic.add_line(*terminal.offline_order)
                : dice(6) == 0 ? traffic.open_order()
                               : traffic.next(*books);
    if (goes_on && dice(4) == 0) move = {"order.send", Object{{"orderId", *terminal.offline_order}}};
    const auto outcome = submit(terminal.host, sent.emplace_back(&terminal.host, envelope(move)).second);
    terminal.offline_order = outcome ? outcome->buffered_local_order_id : std::nullopt;
  }

  /// Asks the master for a receipt by e-mail, as a till does after a sale.
  void queue_mail() {
    const auto order = books->maybe<std::string>(
        "SELECT id FROM orders WHERE status = 'closed' ORDER BY rowid DESC LIMIT 1 OFFSET ?1", dice(3));
    if (!order || !*order) return;
    const Object request{
        {"kind", "receipt"},      {"subjectId", **order},
        {"orderId", **order},     {"recipient", fmt::format("guest{}@example.test", dice(2))},
        {"language", "en"},       {"variant", "original"},
        {"message", "Thank you"}, {"requestedBy", owner}};
    const auto answer = master.ask("email_enqueue", {{"request", request}});
    if (answer["status"] != "ok") return;
    const auto& row = answer["data"];
    EXPECT_EQ(queued_mail.try_emplace(row["id"].string_or(), row["idempotencyKey"].string_or()).first->second,
              row["idempotencyKey"])
        << "one message changed its key";
  }

  /// The outbox's drain, as the front end runs it: claim, hand each message to the mail server, and say so.
  void drain_mail() {
    const auto answer = master.ask("email_outbox_next_batch", {{"limit", 1 + dice(3)}});
    if (answer["status"] != "ok") return;
    for (const auto& job : answer["data"].elements()) {
      const auto id = job["row"]["id"].string_or();
      EXPECT_FALSE(mail_marked_sent.contains(id)) << "a message claimed again after it was sent: " << id;
      mail_delivered[id].push_back(job["row"]["idempotencyKey"].string_or());
      const auto marked =
          master.ask("email_outbox_mark_sent",
                     {{"id", id}, {"provider", "smtp"}, {"providerMessageId", "<" + id + ">"}});
      if (marked["status"] == "ok") mail_marked_sent.insert(id);
    }
  }

  /// Asks the master for an invoice or a waybill of a closed order, as the document sheet does.
  void queue_document() {
    const auto order = books->maybe<std::string>(
        "SELECT id FROM orders WHERE status = 'closed' ORDER BY rowid DESC LIMIT 1 OFFSET ?1", dice(4));
    if (!order || !*order) return;
    const auto total = projection::order_total(*books, **order);
    if (!total || *total < 0) return;
    const Object request{{"kind", dice(2) == 0 ? "invoice" : "waybill"},
                         {"orderId", **order},
                         {"customerId", json::Value()},
                         {"buyerTin", "205000000"},
                         {"buyerName", "Kartli"},
                         {"buyerVerified", true},
                         {"businessDate", "2026-03-14"},
                         {"draft", fmt::format(R"({{"lines":[{{"amount":{}}}]}})", *total)},
                         {"grossTotal", *total},
                         {"prevDocumentId", json::Value()},
                         {"requestedBy", owner}};
    const auto answer = master.ask("b2b_enqueue", {{"request", request}});
    if (answer["status"] != "ok") return;
    const auto& row = answer["data"];
    EXPECT_EQ(
        queued_documents.try_emplace(row["id"].string_or(), row["idempotencyKey"].string_or()).first->second,
        row["idempotencyKey"])
        << "one document changed its key";
  }

  /// The tax-document drain, as the front end runs it: claim, save and issue each at the service, and say
  /// so. Now and then the service does what it was asked and its answer is lost on the way, which the drain
  /// takes for a failure to try again.
  void drain_documents() {
    const auto batch = master.ask("b2b_next_batch", {{"limit", 1 + dice(3)}});
    if (batch["status"] != "ok") return;
    for (const auto& row : batch["data"].elements()) {
      EXPECT_FALSE(documents_marked_issued.contains(row["id"].string_or()))
          << "a document claimed again after it was issued: " << row.dump();
      // The drain runs in the master's front end, and ends with it.
      if (!move_document(row)) return;
    }
  }

  bool answer_lost() { return service_loses_answers && dice(8) == 0; }

  /// False once the master stops answering.
  bool move_document(const json::Value& row) {
    const auto id = row["id"].string_or();
    const bool invoice = row["kind"] == "invoice";
    const auto failed_once = [&] {
      return !master
                  .ask("b2b_mark_failed",
                       {{"id", id}, {"error", "no answer from the service"}, {"classification", "retryable"}})
                  .is_null();
    };
    auto ref = row["rsgeId"].string_or();
    if (row["status"] == "queued") {
      const auto saved = desk.save(row["idempotencyKey"].string_or(), invoice);
      if (answer_lost()) return failed_once();
      const auto drafted = master.ask("b2b_mark_drafted", {{"id", id}, {"rsgeId", saved.ref}});
      if (drafted.is_null()) return false;
      if (drafted["status"] != "ok") return true;
      ref = saved.ref;
    } else if (!invoice) {
      // A waybill drafted before this claim may have gone already, its answer lost: the service is asked.
      const auto* held = desk.read(ref);
      EXPECT_NE(held, nullptr) << "a drafted waybill that the service does not know: " << row.dump();
      if (!held || answer_lost()) return failed_once();
      if (held->issued) return mark_issued(id, held->number);
    }
    const auto number = desk.issue(ref);
    if (!number || answer_lost()) return failed_once();
    return mark_issued(id, *number);
  }

  bool mark_issued(const std::string& id, const std::string& number) {
    const auto marked = master.ask("b2b_mark_issued", {{"id", id}, {"rsgeNumber", number}});
    if (marked["status"] == "ok") documents_marked_issued.insert(id);
    return !marked.is_null();
  }

  /// Stands for the hours that the outboxes' retry ladder waits while the master is down: whatever a claim
  /// left unfinished is due again.
  void start_master_later() {
    auto file = must(db::Connection::open(master.directory / "tessaron.db"));
    must(file.run("UPDATE b2b_documents SET next_attempt_at = NULL WHERE status IN ('queued', 'drafted')"));
    master.start();
  }

  void trade() {
    if (dice(10) == 0) {
      switch (dice(4)) {
        case 0: return queue_mail();
        case 1: return drain_mail();
        case 2: return queue_document();
        default: return drain_documents();
      }
    } else if (dice(12) == 0 && !sent.empty()) {
      const auto& [device, command] = sent[sent.size() - 1 - dice(std::min<std::size_t>(sent.size(), 20))];
      submit(*device, command);
    } else if (dice(3) == 0) {
      submit(master, sent.emplace_back(&master, envelope(traffic.next(*books))).second);
    } else {
      trade_at(any_terminal());
    }
  }

  /// The kill lands before, in or after a command.
  void kill_while_trading(HostProcess& device) {
    const auto killing =
        std::async(std::launch::async, [&device, delay = std::chrono::microseconds(dice(6000))] {
          std::this_thread::sleep_for(delay);
          device.kill();
        });
    trade();
  }

  void meet_trouble() {
    switch (dice(5)) {
      case 0: return kill_while_trading(master);
      case 1: return kill_while_trading(any_terminal().host);
      case 2: return any_terminal().cable.cut();
      case 3: return any_terminal().cable.cut_before_next_answer();
      // Long enough for a link to come back and begin its replay.
      default: return std::this_thread::sleep_for(std::chrono::milliseconds(dice(700)));
    }
  }

  void recover() {
    if (!master.is_running()) dice(2) == 0 ? master.start() : start_master_later();
    for (Terminal& terminal : terminals) {
      terminal.cable.mend();
      if (!terminal.host.is_running()) terminal.host.start();
    }
  }

  static bool has_waiting_orders(Terminal& terminal) {
    return read_only(terminal.host.directory / "replica.db")
        .exists("SELECT 1 FROM offline_commands WHERE status = 'pending'")
        .value_or(true);
  }

  /// The paired devices, each with the digest of its token, by which a master lets it in.
  static std::vector<std::string> admitted_devices(db::Connection& books) {
    return must(
        books.all<std::string>("SELECT id || ' ' || lan_token_hash FROM device_registry "
                               "WHERE active = 1 AND lan_token_hash IS NOT NULL ORDER BY id"));
  }

  std::vector<std::string> logged_events_of(const std::string& command_id) {
    return must(books->all<std::string>(
        "SELECT event_id FROM order_events WHERE command_id = ?1 ORDER BY epoch, seq", command_id));
  }

  static bool shown_as_rejected(HostProcess& device, const std::string& local_order_id) {
    return std::ranges::any_of(*device.invoke("list_offline_orders").array(), [&](const json::Value& order) {
      return order["localOrderId"] == local_order_id && order["status"] == "rejected";
    });
  }

  /// Every message queued is still in the ledger, sent or waiting for its next try; whatever went out twice
  /// went with the same key, by which the mail server tells it for the same message.
  void expect_no_mail_lost() {
    for (int round = 0; round < 5; ++round) drain_mail();
    const auto rows =
        master.invoke("email_outbox_list", {{"filter", Object()}, {"limit", 100'000}, {"offset", 0}});
    std::map<std::string, json::Value> ledger;
    for (const auto& row : rows.elements()) ledger.emplace(row["id"].string_or(), row);
    for (const auto& [id, key] : queued_mail) {
      ASSERT_TRUE(ledger.contains(id)) << "a queued message was lost: " << id;
      EXPECT_EQ(ledger[id]["idempotencyKey"], key);
      EXPECT_THAT(ledger[id]["status"].string_or(), testing::AnyOf("sent", "pending")) << ledger[id].dump();
      // A pending one was claimed and cut off: its lease runs out and it goes again.
      if (ledger[id]["status"] == "pending") {
        EXPECT_GT(ledger[id]["attempts"].integer().value_or(0), 0);
      }
    }
    for (const auto& id : mail_marked_sent) EXPECT_EQ(ledger[id]["status"], "sent") << id;
    for (const auto& [id, row] : ledger) {
      if (row["status"] == "sent") {
        EXPECT_TRUE(mail_delivered.contains(id)) << "sent without being handed over";
      }
    }
    // A request whose answer was cut off by a kill may still have queued its message: the ledger's key is the
    // one it must go with then.
    for (const auto& [id, keys] : mail_delivered) {
      ASSERT_TRUE(ledger.contains(id)) << "handed over without being in the ledger: " << id;
      const auto key = queued_mail.contains(id) ? queued_mail[id] : ledger[id]["idempotencyKey"].string_or();
      EXPECT_THAT(keys, testing::Each(key)) << "a message went twice under different keys";
    }
  }

  /// Every document queued ends issued once, the ledger and the service agreeing on it, once the ladder's
  /// hours have passed and the service answers; none was issued twice where the service could tell, and no
  /// order has two live documents of a kind.
  void expect_no_document_lost() {
    master.kill();
    start_master_later();
    service_loses_answers = false;
    for (int round = 0;
         round < 1000 && must(books->exists("SELECT 1 FROM b2b_documents WHERE status IN "
                                            "('queued', 'drafted') AND next_attempt_at IS NULL"));
         ++round) {
      drain_documents();
    }
    const auto rows =
        master.invoke("b2b_documents_list", {{"filter", Object()}, {"limit", 100'000}, {"offset", 0}});
    std::map<std::string, json::Value> ledger;
    std::map<std::string, int> live;
    for (const auto& row : rows.elements()) {
      ledger.emplace(row["id"].string_or(), row);
      live[row["kind"].string_or() + " of " + row["orderId"].string_or()] += row["status"] != "error";
    }
    for (const auto& [id, key] : queued_documents) {
      ASSERT_TRUE(ledger.contains(id)) << "a queued document was lost: " << id;
      EXPECT_EQ(ledger[id]["idempotencyKey"], key);
    }
    for (const auto& [id, row] : ledger) {
      SCOPED_TRACE(row.dump());
      if (row["status"] == "error") {
        EXPECT_GT(row["attempts"].integer().value_or(0), 7) << "given up before the ladder was climbed";
        continue;
      }
      EXPECT_EQ(row["status"], row["kind"] == "invoice" ? "activated" : "sent");
      const auto* held = desk.of(row["idempotencyKey"].string_or());
      ASSERT_NE(held, nullptr) << "issued without the service knowing";
      EXPECT_TRUE(held->issued);
      EXPECT_EQ(row["rsgeId"], held->ref);
      EXPECT_EQ(row["rsgeNumber"], held->number);
    }
    for (const auto& id : documents_marked_issued) EXPECT_TRUE(ledger.contains(id));
    EXPECT_EQ(desk.refused_second_sends(), 0) << "a waybill was sent twice";
    for (const auto& [subject, count] : live) EXPECT_LE(count, 1) << subject;
  }

  /// The master is gone for good, and a terminal takes its place with orders of its own still waiting; the
  /// others follow it with theirs. Whatever waited is taken once, or shown as refused.
  void promote_a_terminal() {
    Terminal& heir = terminals.front();
    // The tokens come with the reference data that a terminal pulls after each reconnect, and a promoted
    // terminal lets in only the devices whose tokens it holds. One that came back a moment before the master
    // was last restarted may not have pulled it yet; the others would then be refused as revoked.
    ASSERT_TRUE(eventually([&] {
      auto copy = read_only(heir.host.directory / "replica.db");
      return admitted_devices(copy) == admitted_devices(*books);
    })) << "the heir never learned of every paired device";
    master.kill();
    // What waited before was checked against the old master's log, which a device that began from a snapshot
    // does not hold in full.
    const auto earlier = static_cast<std::ptrdiff_t>(buffered.size());
    for (int step = 0; step < 30; ++step) trade_at(any_terminal());
    const auto waiting_at_promotion = std::ranges::count_if(terminals, has_waiting_orders);
    heir.host.invoke("promote_to_master", {{"staffId", owner}, {"pinProof", owners_pin}});
    books = read_only(heir.host.directory / "replica.db");
    heir.host.invoke("set_lan_settings",
                     {{"enabled", true}, {"advertise", false}, {"port", port}, {"actorStaffId", owner}});
    for (Terminal& terminal : terminals | std::views::drop(1)) {
      terminal.host.invoke("set_master_url",
                           {{"masterUrl", fmt::format("https://127.0.0.1:{}", terminal.cable.port())}});
    }
    ASSERT_TRUE(eventually(
        [&] { return std::ranges::none_of(terminals | std::views::drop(1), has_waiting_orders); }));

    for (const auto& [device, command_id, local_order_id] : buffered | std::views::drop(earlier)) {
      EXPECT_TRUE(!logged_events_of(command_id).empty() || shown_as_rejected(*device, local_order_id))
          << command_id << " of " << local_order_id << " waited through the promotion and was lost";
    }
    EXPECT_FALSE(must(books->exists(
        "SELECT 1 FROM order_events GROUP BY command_id HAVING MAX(seq) - MIN(seq) + 1 != COUNT(*)")))
        << "a waiting command ran twice";
    EXPECT_THAT(faults_in_books(*books), testing::IsEmpty());
    for (Terminal& terminal : terminals | std::views::drop(1)) {
      auto copy = read_only(terminal.host.directory / "replica.db");
      ASSERT_TRUE(eventually([&] { return !first_difference(*books, copy); }))
          << first_difference(*books, copy).value_or("");
    }
    std::cout << fmt::format("seed {}: promoted with {} terminals' orders waiting\n", GetParam(),
                             waiting_at_promotion);
  }

  const std::string owners_pin = sha256_hex("2468");
  Dice dice = seeded_dice(static_cast<u64>(GetParam()));
  Traffic traffic{std::ref(dice)};
  const u16 port = free_port();
  HostProcess master;
  std::list<Terminal> terminals;
  std::optional<db::Connection> books;
  std::string owner;

  std::vector<std::pair<HostProcess*, Command>> sent;
  std::map<std::string, std::vector<std::string>> acknowledged;
  std::vector<std::tuple<HostProcess*, std::string, std::string>> buffered;

  /// The e-mail outbox's rows that the master acknowledged queueing, by id, with the key each carries.
  std::map<std::string, std::string> queued_mail;
  /// What the mail server was handed of each row, by the key it came with, and the rows whose sending the
  /// master acknowledged.
  std::map<std::string, std::vector<std::string>> mail_delivered;
  std::set<std::string> mail_marked_sent;

  /// The tax documents that the master acknowledged queueing, by id, with their keys; those whose issue it
  /// acknowledged; and the revenue service that they reach.
  std::map<std::string, std::string> queued_documents;
  std::set<std::string> documents_marked_issued;
  RevenueDesk desk;
  bool service_loses_answers = true;
};

TEST_P(TradingDay, LosesNothingAndDoublesNothing) {
  SCOPED_TRACE(repeat_with(GetParam()));
  for (int step = 0; step < 600; ++step) {
    // Later terminals begin from a snapshot of a day under way. A terminal that could not be added ends the
    // seed here, rather than leave the day to pick one of none.
    if (step % 200 == 0) {
      ASSERT_NO_FATAL_FAILURE(add_terminal());
    }
    if (dice(25) == 0) meet_trouble();
    if (dice(25) == 0) recover();
    trade();
  }
  ASSERT_TRUE(eventually([&] {
    recover();
    return std::ranges::none_of(terminals, has_waiting_orders);
  }));

  for (const auto& [command_id, event_ids] : acknowledged) EXPECT_EQ(logged_events_of(command_id), event_ids);
  for (const auto& [device, command_id, local_order_id] : buffered) {
    EXPECT_TRUE(!logged_events_of(command_id).empty() || shown_as_rejected(*device, local_order_id))
        << command_id << " of " << local_order_id << " among "
        << device->invoke("list_offline_orders").dump();
  }
  EXPECT_FALSE(must(books->exists(
      "SELECT 1 FROM order_events GROUP BY command_id HAVING MAX(seq) - MIN(seq) + 1 != COUNT(*)")));
  EXPECT_THAT(faults_in_books(*books), testing::IsEmpty());
  expect_no_mail_lost();
  expect_no_document_lost();

  for (Terminal& terminal : terminals) {
    auto copy = read_only(terminal.host.directory / "replica.db");
    ASSERT_TRUE(eventually([&] {
      terminal.cable.mend();
      return !first_difference(*books, copy);
    })) << first_difference(*books, copy).value_or("");
    EXPECT_EQ(must(copy.one<std::string>("PRAGMA integrity_check")), "ok");
  }

  const auto twice =
      std::ranges::count_if(mail_delivered, [](const auto& row) { return row.second.size() > 1; });
  std::cout << fmt::format(
      "seed {}: {} commands acknowledged, {} messages queued, {} sent, {} of them handed over twice; {} tax "
      "documents queued and {} issued; {} payments fiscalized, {} platform orders received and {} accepted\n",
      GetParam(), acknowledged.size(), queued_mail.size(), mail_marked_sent.size(), twice,
      queued_documents.size(), documents_marked_issued.size(),
      must(books->one<i64>("SELECT COUNT(*) FROM order_events WHERE type = 'tender.fiscalized'")),
      must(books->one<i64>("SELECT COUNT(*) FROM order_events WHERE type = 'external_order.received'")),
      must(books->one<i64>("SELECT COUNT(*) FROM order_events WHERE type = 'external_order.accepted'")));

  auto before_rebuild = read_only(terminals.front().host.directory / "replica.db");
  master.invoke("rebuild_projections");
  EXPECT_EQ(first_difference(*books, before_rebuild), std::nullopt);

  promote_a_terminal();
}

INSTANTIATE_TEST_SUITE_P(Seed, TradingDay, seeds(2), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
