#include "projection/order_totals.h"

namespace tessaron::projection {
namespace {

/// The live lines less the live discounts that staff gave. It can be negative.
const std::string& net_lines_sql() {
  static const auto sql = fmt::format(R"sql((
  (SELECT COALESCE(SUM(line.line_total_minor), 0) FROM order_items line
    WHERE line.order_id = o.id AND line.status NOT IN ('voided', 'comped'))
  -
  {}
))sql",
                                      given_discounts_sql());
  return sql;
}

/// The rate of the charge row `row`, taken of `base` and rounded half up. The base is multiplied in two
/// parts, because SQLite turns a product that overflows into a real.
std::string percent_amount_sql(std::string_view row, std::string_view base) {
  return fmt::format(R"sql((
    SELECT base / 10000 * bp + (base % 10000 * bp + 5000) / 10000
      FROM (SELECT {1} AS base, COALESCE({0}.percent_bp, 0) AS bp)))sql",
                     row, base);
}

/// The amount of a charge row that is no percentage. An order without a guest count has one guest.
std::string fixed_amount_sql(std::string_view row) {
  return fmt::format(R"sql((COALESCE({0}.amount_config_minor, 0) *
    CASE {0}.basis WHEN 'fixed_per_guest' THEN MAX(COALESCE(o.guest_count, 1), 1) ELSE 1 END))sql",
                     row);
}

std::string house_discount_amount_sql(std::string_view row, std::string_view net_lines) {
  const auto base = fmt::format("MAX({}, 0)", net_lines);
  return fmt::format("CASE {}.basis WHEN 'percent' THEN {} ELSE {} END", row, percent_amount_sql(row, base),
                     fixed_amount_sql(row));
}

/// What the goods come to after every discount. Discounts can make them free, but no less than that.
std::string goods_sql(std::string_view net_lines) {
  return fmt::format("MAX({} - {}, 0)", net_lines, house_discounts_sql_over(net_lines));
}

/// The charges that a percentage may be taken of besides the goods. A payment fee is never one of them.
std::string fixed_charges_sql() {
  return fmt::format(R"sql((
    SELECT COALESCE(SUM({}), 0) FROM order_charges fixed
     WHERE fixed.order_id = o.id AND fixed.kind = 'charge' AND fixed.removed = 0
       AND fixed.basis NOT IN ('percent', 'payment_surcharge')))sql",
                     fixed_amount_sql("fixed"));
}

std::string added_charge_amount_sql(std::string_view row, std::string_view net_lines) {
  const auto base = fmt::format("({} + CASE {}.applies_to_fixed WHEN 1 THEN {} ELSE 0 END)",
                                goods_sql(net_lines), row, fixed_charges_sql());
  return fmt::format("CASE {}.basis WHEN 'percent' THEN {} ELSE {} END", row, percent_amount_sql(row, base),
                     fixed_amount_sql(row));
}

std::string select_of_one_order(std::string_view expression) {
  return fmt::format("SELECT {} FROM orders o WHERE o.id = ?1", expression);
}

}  // namespace

const std::string& given_discounts_sql() {
  static const std::string sql = R"sql((SELECT COALESCE(SUM(given.amount_minor), 0)
     FROM discounts given LEFT JOIN order_items line ON line.id = given.order_item_id
    WHERE given.order_id = o.id AND given.removed = 0
      AND (given.order_item_id IS NULL OR line.status NOT IN ('voided', 'comped'))))sql";
  return sql;
}

const std::string& order_total_sql() {
  static const auto sql = order_total_sql_over(net_lines_sql());
  return sql;
}

std::string order_total_sql_over(std::string_view net_lines) {
  return fmt::format(R"sql(({} + (
    SELECT COALESCE(SUM({}), 0) FROM order_charges added
     WHERE added.order_id = o.id AND added.kind = 'charge' AND added.removed = 0)))sql",
                     goods_sql(net_lines), added_charge_amount_sql("added", net_lines));
}

const std::string& order_paid_sql() {
  static const auto sql = paid_sql("t.order_id = o.id");
  return sql;
}

std::string paid_sql(std::string_view condition) {
  return fmt::format(
      "(SELECT COALESCE(SUM(t.amount_minor - t.change_minor - t.rounding_minor), 0) FROM tenders t WHERE {})",
      condition);
}

const std::string& house_discounts_sql() {
  static const auto sql = house_discounts_sql_over(net_lines_sql());
  return sql;
}

std::string house_discounts_sql_over(std::string_view net_lines) {
  return fmt::format(R"sql((
    SELECT COALESCE(SUM({}), 0) FROM order_charges house
     WHERE house.order_id = o.id AND house.kind = 'discount' AND house.removed = 0))sql",
                     house_discount_amount_sql("house", net_lines));
}

const std::string& charge_amount_sql() {
  static const auto sql = charge_amount_sql_over(net_lines_sql());
  return sql;
}

std::string charge_amount_sql_over(std::string_view net_lines) {
  return fmt::format("(CASE c.kind WHEN 'discount' THEN {} ELSE {} END)",
                     house_discount_amount_sql("c", net_lines), added_charge_amount_sql("c", net_lines));
}

Result<i64> order_total(db::Connection& db, std::string_view order_id) {
  static const auto sql = select_of_one_order(order_total_sql());
  return db.one<i64>(sql, order_id);
}

Result<i64> order_paid_minor(db::Connection& db, std::string_view order_id) {
  static const auto sql = select_of_one_order(order_paid_sql());
  return db.one<i64>(sql, order_id);
}

Result<std::vector<OrderChargeView>> order_charge_views(db::Connection& db, std::string_view order_id) {
  static const auto sql = fmt::format(R"sql(
    SELECT c.charge_id, c.label, c.kind, c.basis, c.percent_bp,
           CASE WHEN c.basis != 'percent' THEN c.amount_config_minor END AS unit_amount_minor,
           CASE c.removed WHEN 1 THEN 0 ELSE {} END AS amount_minor,
           c.removed, c.removal_requires_approval
      FROM order_charges c JOIN orders o ON o.id = c.order_id
     WHERE c.order_id = ?1
     ORDER BY c.created_at, c.charge_id)sql",
                                      charge_amount_sql());
  return db.all<OrderChargeView>(sql, order_id);
}

}  // namespace tessaron::projection
