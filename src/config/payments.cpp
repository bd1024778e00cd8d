#include "config/payments.h"

#include "base/money.h"
#include "base/text.h"
#include "config/venue_settings.h"

namespace tessaron::config {
namespace {

bool lets_through(const SurchargeGateDef& gate, i64 order_total_minor) {
  if (gate.direction == "below") return order_total_minor < gate.total_minor;
  return gate.direction == "at_or_above" && order_total_minor >= gate.total_minor;
}

/// The country whose fiscal rules apply: its code, stored bare or as a JSON string.
std::string fiscal_country(const std::optional<std::string>& stored) {
  auto code = trim(stored.value_or(""));
  if (code.size() >= 2 && code.front() == '"' && code.back() == '"')
    code = trim(code.substr(1, code.size() - 2));
  return ascii_upper(code);
}

}  // namespace

Result<std::vector<PaymentMethodDef>> payment_methods_config(db::Connection& db) {
  return read(db, settings::payment_methods);
}

i64 surcharge_fee(const PaymentMethodDef& method, i64 amount_minor, i64 order_total_minor) {
  if (!method.surcharge || amount_minor <= 0) return 0;
  const SurchargeDef& fee = *method.surcharge;
  if (fee.gate && !lets_through(*fee.gate, order_total_minor)) return 0;
  if (fee.basis == "fixed") return std::max<i64>(0, fee.amount_minor.value_or(0));

  const i64 rate_bp = fee.percent_bp.value_or(0);
  if (fee.basis != "percent" || rate_bp < 1 || rate_bp > bp_per_whole) return 0;
  return percent_of(amount_minor, rate_bp).value_or(0);
}

std::string surcharge_label(const PaymentMethodDef& method) {
  const auto own_label = method.surcharge ? non_blank(method.surcharge->label) : std::nullopt;
  return own_label.value_or(non_blank(method.label).value_or(method.id) + " fee");
}

Result<std::optional<i64>> cash_rounding_config(db::Connection& db) {
  const auto rule = TRY(read(db, settings::cash_rounding));
  if (!rule.enabled || rule.increment_minor < 2) return std::nullopt;
  return rule.increment_minor;
}

i64 round_cash(i64 amount_minor, std::optional<i64> increment_minor) {
  if (!increment_minor) return amount_minor;
  const auto steps = mul_div_round(amount_minor, 1, *increment_minor);
  return steps ? saturate(i128{*steps} * *increment_minor) : amount_minor;
}

i64 cash_due(i64 due_minor, std::optional<i64> increment_minor) {
  return round_cash(std::max<i64>(0, due_minor), increment_minor);
}

Result<std::optional<ReceiptNumbering>> receipt_config(db::Connection& db) {
  // Numbering that does not read only leaves receipts unnumbered, which is worth a warning, not an error.
  const auto numbering = TRY(read(db, settings::receipt)).numbering;
  if (!numbering || numbering->mode != "local") return std::nullopt;
  return numbering;
}

Result<std::optional<std::string>> fiscal_path_config(db::Connection& db) {
  const auto path = TRY(read(db, settings::fiscal_path));
  if (path == "manual") return path;
  // A bank terminal's path has no driver yet, and another country's device is not certified there: under
  // either a payment is registered nowhere, so it owes no receipt number.
  if (path == "daisy" && fiscal_country(TRY(read(db, settings::venue_country))) == "GE") return path;
  return std::nullopt;
}

}  // namespace tessaron::config
