#include "queries/sales_report.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "json/json.h"
#include "projection/order_tally.h"
#include "projection/sale_sql.h"
#include "queries/line_sales.h"

namespace tessaron::queries {
namespace {

/// A sold line of the range, read where it lies in the row. Of an order that had something taken off as a
/// whole, it also names its order and when it was entered, for its share of that.
struct RevenueLine {
  std::string_view business_date;
  std::string_view brand;
  std::string_view channel;
  std::optional<std::string_view> platform;
  std::optional<std::string_view> order_id;
  i64 order_discount_minor = 0;
  i64 line_total_minor = 0;
  i64 net_minor = 0;
  std::string_view created_at;
  std::string_view line_id;

  static Result<RevenueLine> of(db::Row& row) {
    constexpr std::string_view source = "revenue report";
    const auto text = [&](int index) { return row.required<std::string_view>(index, source); };
    const auto integer = [&](int index) { return row.required<i64>(index, source); };
    RevenueLine line{.business_date = TRY(text(0)),
                     .brand = TRY(text(1)),
                     .channel = TRY(text(2)),
                     .platform = TRY(row.text(3)),
                     .order_id = TRY(row.text(4)),
                     .order_discount_minor = TRY(integer(5)),
                     .line_total_minor = TRY(integer(6)),
                     .net_minor = TRY(integer(7))};
    if (line.order_id) {
      line.created_at = TRY(text(8));
      line.line_id = TRY(text(9));
    }
    return line;
  }
};

/// Date, brand, channel and platform.
using RevenueKey = std::tuple<std::string, std::string, std::string, std::optional<std::string>>;

struct RevenueSum {
  i64 line_total_minor = 0;
  i64 gross_minor = 0;
};

/// Adds the lines up by date, brand, channel and platform as they come, but those of an order that had
/// something taken off as a whole, which wait for the rest of their order to be given their shares of it.
class RevenueTally {
 public:
  void add(const RevenueLine& line) {
    if (!line.order_id) {
      add(line.business_date, line.brand, line.channel, line.platform, line.line_total_minor, line.net_minor);
      return;
    }
    if (!waiting_.empty() && waiting_.front().order_id != *line.order_id) share_out();
    waiting_.push_back({std::string(*line.order_id), std::string(line.created_at), std::string(line.line_id),
                        RevenueKey(line.business_date, line.brand, line.channel, line.platform),
                        line.order_discount_minor, line.line_total_minor, line.net_minor});
  }

  /// What lines of one key came to, their orders' discounts as a whole already taken off.
  void add_sum(std::string_view business_date, std::string_view brand, std::string_view channel,
               std::optional<std::string_view> platform, i64 line_total_minor, i64 gross_minor) {
    add(business_date, brand, channel, platform, line_total_minor, gross_minor);
  }

  std::vector<ReportRevenueRow> rows() && {
    share_out();
    // Lines that cost nothing make no row.
    std::vector<ReportRevenueRow> rows;
    for (const auto& [key, sum] : sums_) {
      if (sum.line_total_minor == 0) continue;
      const auto& [business_date, brand, channel, platform] = key;
      rows.push_back({business_date, brand, channel, platform, sum.gross_minor});
    }
    return rows;
  }

 private:
  struct Waiting {
    std::string order_id;
    std::string created_at;
    std::string line_id;
    RevenueKey key;
    i64 order_discount_minor;
    i64 line_total_minor;
    i64 net_minor;
  };

  void add(std::string_view business_date, std::string_view brand, std::string_view channel,
           std::optional<std::string_view> platform, i64 line_total_minor, i64 gross_minor) {
    const auto key = std::tie(business_date, brand, channel, platform);
    auto found = sums_.find(key);
    if (found == sums_.end())
      found = sums_.try_emplace(RevenueKey(business_date, brand, channel, platform)).first;
    found->second.line_total_minor += line_total_minor;
    found->second.gross_minor += gross_minor;
  }

  /// In the order in which the day's summary spreads the discount over them.
  void share_out() {
    if (waiting_.empty()) return;
    std::ranges::sort(waiting_, {},
                      [](const Waiting& line) { return std::tie(line.created_at, line.line_id); });
    std::vector<i64> nets;
    for (const auto& line : waiting_) nets.push_back(line.net_minor);
    const auto shares = spread_order_discount(waiting_.front().order_discount_minor, nets);
    for (std::size_t index = 0; index < waiting_.size(); ++index) {
      const auto& [business_date, brand, channel, platform] = waiting_[index].key;
      add(business_date, brand, channel, platform, waiting_[index].line_total_minor,
          nets[index] - shares[index]);
    }
    waiting_.clear();
  }

  std::map<RevenueKey, RevenueSum, std::less<>> sums_;
  std::vector<Waiting> waiting_;
};

/// The range's lines that revenue counts, of the orders that `orders` further picks, order by order. Grouping
/// them in SQL would mean sorting them, and again for the orders that had something taken off as a whole,
/// whose lines are shared out in the order that they were entered.
std::string revenue_lines_sql(std::string_view orders) {
  return fmt::format(R"sql(
    WITH {}, sold AS MATERIALIZED (
      SELECT o.id, o.business_date, o.channel, {} AS platform, {} AS order_discount_minor
        FROM orders o
       WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided' {})
    SELECT sold.business_date, oi.brand, sold.channel, sold.platform,
           IIF(sold.order_discount_minor = 0, NULL, sold.id) AS order_id, sold.order_discount_minor,
           oi.line_total_minor, oi.line_total_minor - IIF(x.order_id IS NULL, 0, {}) AS net_minor,
           IIF(sold.order_discount_minor = 0, NULL, oi.created_at) AS created_at,
           IIF(sold.order_discount_minor = 0, NULL, oi.id) AS line_id
      FROM sold LEFT JOIN discounted x ON x.order_id = sold.id CROSS JOIN order_items oi ON oi.order_id = sold.id
     WHERE {})sql",
                     discounted_orders_sql, order_platform_sql, order_discount_sql(), orders,
                     line_discounts_sql, line_sold_sql);
}

Result<> add_revenue_lines(db::Connection& db, const std::string& sql, const db::Values& parameters,
                           RevenueTally& tally) {
  return db.each_row(sql, parameters, [&](db::Row& row) -> Result<> {
    tally.add(TRY(RevenueLine::of(row)));
    return {};
  });
}

}  // namespace

Result<std::vector<ReportRevenueRow>> range_revenue_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(R"sql(
    SELECT business_date, brand, channel, platform, spread_order_id,
           SUM(line_total_minor) AS line_total_minor, SUM(gross_minor) AS gross_minor
      FROM {}
     GROUP BY 1, 2, 3, 4, 5)sql",
                                      projection::tallied_rows_sql(projection::revenue_tally()));
  RevenueTally tally;
  json::Array spread;
  TRY(db.each_row(sql, db::Values{range.from, range.to}, [&](db::Row& row) -> Result<> {
    const auto text = [&](int index) { return row.required<std::string_view>(index, "revenue tally"); };
    if (const auto order_id = TRY(text(4)); !order_id.empty()) {
      spread.emplace_back(std::string(order_id));
      return {};
    }
    const auto platform = TRY(text(3));
    tally.add_sum(TRY(text(0)), TRY(text(1)), TRY(text(2)),
                  platform.empty() ? std::nullopt : std::optional(platform), TRY(row.integer(5)).value_or(0),
                  TRY(row.integer(6)).value_or(0));
    return {};
  }));
  // The orders whose discount as a whole is shared out over several brands' lines, as they were entered.
  if (!spread.empty()) {
    static const auto spread_sql = revenue_lines_sql("AND o.id IN (SELECT value FROM json_each(?3))");
    TRY(add_revenue_lines(db, spread_sql,
                          db::Values{range.from, range.to, json::Value(std::move(spread)).dump()}, tally));
  }
  return std::move(tally).rows();
}

Result<std::vector<ReportRevenueRow>> range_revenue_report_from_lines(db::Connection& db, DateRange range) {
  static const auto sql = revenue_lines_sql("");
  RevenueTally tally;
  TRY(add_revenue_lines(db, sql, db::Values{range.from, range.to}, tally));
  return std::move(tally).rows();
}

Result<std::vector<MoneyStampRow>> money_stamps_in_range(db::Connection& db, DateRange range) {
  return db.all<MoneyStampRow>(R"sql(
    SELECT currency, currency_digits, COUNT(*) AS orders FROM orders
     WHERE business_date BETWEEN ?1 AND ?2 AND status != 'voided'
     GROUP BY currency, currency_digits
     ORDER BY COUNT(*) DESC, currency)sql",
                               range.from, range.to);
}

Result<std::vector<ReportDayRow>> range_days_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(R"sql(
    SELECT business_date, SUM(gross_minor) AS gross_minor, SUM(closed_total_minor) AS closed_total_minor,
           SUM(orders_closed) AS orders_closed, SUM(orders_voided) AS orders_voided, SUM(guests) AS guests,
           SUM(discounts_minor) AS discounts_minor, SUM(comps_minor) AS comps_minor,
           SUM(voids_minor) AS voids_minor, SUM(tips_minor) AS tips_minor, SUM(charges_minor) AS charges_minor
      FROM {}
     GROUP BY business_date
     ORDER BY business_date)sql",
                                      projection::tallied_rows_sql(projection::day_tally()));
  return db.all<ReportDayRow>(sql, range.from, range.to);
}

Result<std::vector<ReportDayRow>> range_days_report_from_lines(db::Connection& db, DateRange range) {
  // The tally's own query, over every order of the range at once.
  static const auto clauses =
      fmt::format("FROM (WITH {}) ORDER BY business_date", projection::day_tally().body);
  return db.select<ReportDayRow>(clauses, range.from, range.to);
}

Result<std::vector<ReportPaymentRow>> payment_mix_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(R"sql(
    SELECT method, MAX(platform) AS platform, MAX(method_id) AS method_id,
           SUM(kept_minor) AS amount_minor, SUM(tip_minor) AS tip_minor
      FROM {}
     GROUP BY method, COALESCE(platform, ''), COALESCE(method_id, '')
     ORDER BY 1, 2, 3)sql",
                                      takings_sql);
  return db.all<ReportPaymentRow>(sql, range.from, range.to);
}

namespace {

/// The staff report over `rows`, the staff tally's rows of the dates ?1 to ?2, several to a key.
std::string staff_sales_sql(std::string_view rows) {
  return fmt::format(R"sql(
    SELECT staff_id, SUM(revenue_minor) AS revenue_minor, SUM(orders) AS orders, SUM(guests) AS guests,
           SUM(tips_minor) AS tips_minor, SUM(discounts_taken_minor) AS discounts_taken_minor,
           SUM(discounts_approved_minor) AS discounts_approved_minor, SUM(comps_taken_minor) AS comps_taken_minor,
           SUM(comps_approved_minor) AS comps_approved_minor, SUM(voids_taken_minor) AS voids_taken_minor,
           SUM(voids_approved_minor) AS voids_approved_minor
      FROM {}
     GROUP BY staff_id
    HAVING SUM(orders) > 0 OR SUM(revenue_minor) != 0 OR SUM(tendered) > 0 OR SUM(acts) > 0
     ORDER BY revenue_minor DESC, staff_id)sql",
                     rows);
}

}  // namespace

Result<std::vector<ReportStaffRow>> staff_sales_report(db::Connection& db, DateRange range) {
  static const auto sql = staff_sales_sql(projection::tallied_rows_sql(projection::staff_tally()));
  return db.all<ReportStaffRow>(sql, range.from, range.to);
}

Result<std::vector<ReportStaffRow>> staff_sales_report_from_lines(db::Connection& db, DateRange range) {
  // The tally's own query, over every order of the range at once.
  static const auto sql = staff_sales_sql(fmt::format("(WITH {})", projection::staff_tally().body));
  return db.all<ReportStaffRow>(sql, range.from, range.to);
}

}  // namespace tessaron::queries
