#include "config/charges.h"

#include <algorithm>

#include "base/log.h"
#include "base/money.h"
#include "config/venue_settings.h"

namespace tessaron::config {
namespace {

bool is_well_formed(const ChargeDef& charge) {
  if (charge.kind && charge.kind != "charge" && charge.kind != "discount") return false;
  if (charge.basis == "percent") {
    return charge.percent_bp && *charge.percent_bp >= 0 && *charge.percent_bp <= bp_per_whole;
  }
  const bool fixed = charge.basis == "fixed_per_order" || charge.basis == "fixed_per_guest";
  return fixed && charge.amount_minor && *charge.amount_minor >= 0;
}

}  // namespace

Result<std::vector<ChargeDef>> charges_config(db::Connection& db) {
  return read(db, settings::charges);
}

Result<std::vector<ChargeDef>> charges_for_channel(db::Connection& db, std::string_view channel) {
  std::vector<ChargeDef> charges;
  for (auto& charge : TRY(charges_config(db))) {
    if (std::ranges::count(charge.channels, channel) == 0) continue;
    if (is_well_formed(charge)) {
      charges.push_back(std::move(charge));
    } else {
      log::warn("charge {} is misconfigured (basis {}) — not applied", charge.id, charge.basis);
    }
  }
  return charges;
}

}  // namespace tessaron::config
