/*
 * Looks for contradictions in a till's database and describes them as text. Most checks are SQL
 * queries that select the offending rows, so an empty result means that the rule holds. The cash
 * is checked separately, by replaying the event log through Drawer and comparing its sum with what
 * the register expects. Two databases are compared by rendering their read tables as text.
 */
#include "support/traffic/books.h"

#include "base/text.h"
#include "projection/drawer.h"
#include "projection/order_totals.h"
#include "projection/read_model.h"
#include "queries/register.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

/// Follows the cash through the log alone, without the read tables.
class Drawer {
 public:
  // Events must come in log order, and an amount that does not read as an integer counts as zero.
  // After an opening float of 5000, a cash tender of 2000 with 800 change and a tip of 100 leaves
  // 6300.
  void follow(std::string_view type, const json::Value& event) {
    const auto amount = [&](std::string_view key) { return event[key].integer().value_or(0); };
    const auto tender_id = event["tenderId"].string_or();
    if (type == "register.opened") {
      // An opening float replaces the sum instead of adding to it. Forgetting the tenders means
      // that a later tip change on an earlier session's payment leaves this drawer alone.
      cash_minor = amount("openingFloatMinor");
      cash_tenders_.clear();
    } else if (type == "tender.applied" && is_cash(event)) {
      cash_minor += amount("amountMinor") - amount("changeMinor") + amount("tipMinor");
      cash_tenders_.insert(tender_id);
    } else if (type.starts_with("tender.tip") && cash_tenders_.contains(tender_id)) {
      // Only the difference counts: a tip raised from 100 to 250 adds 150. Whether it was cash is
      // known from the tender's id, remembered when it was applied.
      cash_minor += amount("amountMinor") - amount("previousMinor");
    } else if (type == "cash.moved" && event["kind"] != "no_sale") {
      cash_minor += event["kind"] == "pay_in" ? amount("amountMinor") : -amount("amountMinor");
    } else if (type == "refund.applied" && is_cash(event)) {
      cash_minor -= amount("amountMinor");
    } else if (type == "return.applied") {
      // A return carries its refunds inside it, and each goes through the refund branch, which
      // passes over those not in cash.
      for (const auto& refund : event["refunds"].elements()) follow("refund.applied", refund);
    }
  }

  i64 cash_minor = 0;

 private:
  static bool is_cash(const json::Value& event) { return event["method"] == "cash"; }

  std::set<std::string> cash_tenders_;
};

void check_drawer(db::Connection& db, std::vector<std::string>& faults) {
  Drawer drawer;
  const auto log = must(db.all<std::pair<std::string, json::Value>>(
      "SELECT type, payload FROM order_events ORDER BY epoch, seq"));
  // A device that began from a snapshot has no log of what came before it: its drawer is followed from the
  // first session that its log opens.
  bool opened = false;
  const auto expect = [&](i64 expected_minor) {
    if (opened && expected_minor != drawer.cash_minor)
      faults.push_back(
          fmt::format("the register expects {}, the log gives {}", expected_minor, drawer.cash_minor));
  };
  for (const auto& [type, payload] : log) {
    drawer.follow(type, payload);
    opened = opened || type == "register.opened";
    if (type == "register.closed") expect(payload["expectedMinor"].integer().value());
  }
  // A session still open has no closing event, so its live view is compared with the sum at the
  // end of the log.
  if (const auto open = must(queries::open_register_view(db))) expect(open->expected_minor);
}

}  // namespace

std::vector<std::string> faults_in_books(db::Connection& db) {
  const auto& total = projection::order_total_sql();
  // Orders without checks drop out of the join and are not compared. A tender of 2000 with 800
  // change and no rounding can be refunded up to 1200 in all.
  const std::pair<std::string_view, std::string> rules[] = {
      {"damaged", "SELECT * FROM pragma_integrity_check WHERE integrity_check != 'ok'"},
      {"orphaned", "SELECT * FROM pragma_foreign_key_check"},
      {"checks do not add up", fmt::format(R"(
          SELECT o.id, {0}, SUM(c.amount_minor) FROM orders o JOIN checks c ON c.order_id = o.id
          WHERE o.status IN ('open', 'closed') GROUP BY o.id HAVING SUM(c.amount_minor) != {0})",
                                           total)},
      {"closed underpaid",
       fmt::format("SELECT o.id, {0}, {1} FROM orders o WHERE o.status = 'closed' AND {1} < {0}", total,
                   projection::order_paid_sql())},
      {"refunded more than was taken", R"(
          SELECT t.id FROM tenders t JOIN refunds r ON r.original_tender_id = t.id
          GROUP BY t.id HAVING SUM(r.amount_minor) > t.amount_minor - t.change_minor - t.rounding_minor)"},
      {"fiscalized twice", R"(
          SELECT payload ->> '$.tenderId', COUNT(*) FROM order_events WHERE type = 'tender.fiscalized'
          GROUP BY 1 HAVING COUNT(*) > 1)"},
      {"platform order received twice", R"(
          SELECT payload ->> '$.externalOrderId', COUNT(*) FROM order_events WHERE type = 'external_order.received'
          GROUP BY 1 HAVING COUNT(*) > 1)"},
      {"platform order accepted twice", R"(
          SELECT payload ->> '$.externalOrderId', COUNT(*) FROM order_events WHERE type = 'external_order.accepted'
          GROUP BY 1 HAVING COUNT(*) > 1)"},
      {"one till order for two platform orders", R"(
          SELECT local_order_id, COUNT(*) FROM external_orders WHERE local_order_id IS NOT NULL
          GROUP BY 1 HAVING COUNT(*) > 1)"},
  };
  std::vector<std::string> faults;
  for (const auto& [fault, sql] : rules) {
    if (const auto rows = rows_of(db, sql); !rows.empty())
      faults.push_back(fmt::format("{}: {}", fault, rows));
  }
  check_drawer(db, faults);
  return faults;
}

i64 total_of_split_children(db::Connection& db, const Event& split) {
  i64 total_minor = 0;
  for (const auto& child : split.payload["childOrderIds"].elements())
    total_minor += must(projection::order_total(db, child.string_or()));
  return total_minor;
}

std::optional<std::string> first_difference(db::Connection& one, db::Connection& other) {
  for (const auto table : projection::read_tables) {
    // Sorting by the first two columns keeps the order of insertion from counting as a difference.
    const auto sql = fmt::format("SELECT * FROM {} ORDER BY 1, 2", table);
    // The end marker gives a shorter table a line to report: rows a, b against a alone differ as
    // "b" and "(end)", so neither iterator is past its end when it is read.
    const auto ours = rows_of(one, sql) + "\n(end)";
    const auto theirs = rows_of(other, sql) + "\n(end)";
    if (ours == theirs) continue;
    const auto our_rows = split(ours, '\n');
    const auto their_rows = split(theirs, '\n');
    const auto [our_row, their_row] = std::ranges::mismatch(our_rows, their_rows);
    return fmt::format("{}:\n{}\n{}", table, *our_row, *their_row);
  }
  return std::nullopt;
}

}  // namespace tessaron::test
