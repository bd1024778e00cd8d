/*
 * Splits an order's total among claimants in minor units, without writing anything.
 * allocate_split_lines matches each live line with the claims on it, divides it by pieces, spreads
 * per-guest charges by covers, and lastly spreads what the order total still lacks over the
 * amounts reached so far. The steps build on each other through one vector of allotments, whose
 * positions match the claimants'. The remaining functions give callers the checks and the per-rate
 * sums that go with a split.
 */
#include "engine/split/split_allocation.h"

#include <algorithm>
#include <map>

#include "base/allocation.h"
#include "base/assert.h"
#include "base/money.h"
#include "projection/order_totals.h"
#include "queries/report_sql.h"

namespace tessaron::engine {
namespace {

/// What the line `oi` comes to after its own discounts.
const char* line_net_sql() {
  static const auto sql = fmt::format("oi.line_total_minor - {}", queries::line_discounts_sql);
  return sql.c_str();
}

struct SplitLineRow {
  RECORD(SplitLineRow);
  FIELD(std::string, id);
  FIELD(LineStatus, status);
  FIELD(std::optional<i64>, vat_bp);
  FIELD(i64, qty);
  FIELD(i64, gross_minor, column("line_total_minor"));
  FIELD(i64, net_minor, computed(line_net_sql()));
};

// claimant is a position in the claimants span, and so in the allotments too.
struct Claim {
  std::size_t claimant;
  i64 qty;
};

// Voided and comped lines are owed by nobody and cannot be claimed. Ordering by id after the time
// keeps the result the same from call to call when two lines share a created_at.
Result<std::vector<SplitLineRow>> live_lines(db::Connection& db, std::string_view order_id) {
  return db.select<SplitLineRow>(R"(
      FROM order_items oi
      WHERE oi.order_id = ?1 AND oi.status NOT IN ('voided', 'comped')
      ORDER BY oi.created_at, oi.id)",
                                 order_id);
}

/// Who takes how much of a line. A claimant that names it twice claims with its first entry.
Result<std::vector<Claim>> claims_on(const SplitLineRow& line, std::span<const CheckDraft> claimants) {
  std::vector<Claim> claims;
  i128 claimed = 0;
  for (std::size_t claimant = 0; claimant < claimants.size(); ++claimant) {
    const auto& entries = claimants[claimant].lines;
    const auto entry = std::ranges::find(entries, line.id, &CheckLineDraft::order_item_id);
    if (entry == entries.end()) continue;
    claims.push_back({claimant, entry->qty});
    claimed += entry->qty;
  }
  // A line nobody names fails here too, with 0 claimed.
  if (claimed != line.qty)
    return invariant("line {} is {} on the order and {} on the checks", line.id, line.qty, claimed);
  // The sum alone would let claims of 3 and -1 through on a line of 2.
  if (std::ranges::any_of(claims, [](const Claim& claim) { return claim.qty < 1; })) {
    return invariant("a check cannot take none of a line");
  }
  return claims;
}

// A line of 3 pieces worth 900 gross and 600 net, claimed 2 and 1, gives 600 and 400 to the first
// claimant with 1 piece and 300 remaining, then 300 and 200 to the second with nothing remaining.
// Only the net part goes into what the claimant owes.
void allot_line(const SplitLineRow& line, std::span<const Claim> claims, std::span<Allotment> allotments) {
  const auto pieces = weights_of(claims, &Claim::qty);
  const auto gross = allocate_proportionally(line.gross_minor, pieces);
  const auto net = allocate_proportionally(line.net_minor, pieces);
  auto remaining_qty = line.qty;
  auto remaining_gross_minor = line.gross_minor;
  for (std::size_t index = 0; index < claims.size(); ++index) {
    remaining_qty -= pieces[index];
    remaining_gross_minor -= gross[index];
    auto& allotment = allotments[claims[index].claimant];
    allotment.amount_minor += net[index];
    allotment.lines.push_back({
        .order_item_id = line.id,
        .status = line.status,
        .vat_bp = line.vat_bp,
        .qty = pieces[index],
        .gross_minor = gross[index],
        .net_minor = net[index],
        .remaining_qty = remaining_qty,
        .remaining_gross_minor = remaining_gross_minor,
    });
  }
}

// claims_on starts from the order's lines, so it cannot see an entry for some other line; this
// looks from the other side.
Result<> require_known_lines(std::span<const SplitLineRow> lines, std::span<const CheckDraft> claimants) {
  for (const auto& claimant : claimants) {
    for (const auto& entry : claimant.lines) {
      if (std::ranges::find(lines, entry.order_item_id, &SplitLineRow::id) == lines.end()) {
        return invariant("line {} is not on this order, or is not owed by anybody", entry.order_item_id);
      }
    }
  }
  return {};
}

i64 per_guest_charge_total(std::span<const OrderChargeView> charges) {
  i64 total_minor = 0;
  for (const auto& charge : charges) {
    if (charge.kind == ChargeKind::Charge && charge.basis == ChargeBasis::FixedPerGuest && !charge.removed) {
      total_minor += charge.amount_minor;
    }
  }
  return total_minor;
}

// The weights have to stand in the order of the allotments, one for each.
void spread(i64 amount_minor, std::span<const i64> weights, std::span<Allotment> allotments) {
  const auto parts = allocate_proportionally(amount_minor, weights);
  for (std::size_t index = 0; index < parts.size(); ++index) allotments[index].amount_minor += parts[index];
}

i128 sum_of(std::span<const Allotment> allotments) {
  i128 sum = 0;
  for (const auto& allotment : allotments) sum += allotment.amount_minor;
  return sum;
}

}  // namespace

Result<std::vector<Allotment>> allocate_split_lines(db::Connection& db, std::string_view order_id,
                                                    std::span<const CheckDraft> claimants) {
  std::vector<Allotment> allotments(claimants.size());
  const auto lines = TRY(live_lines(db, order_id));
  for (const auto& line : lines) {
    const auto claims = TRY(claims_on(line, claimants));
    allot_line(line, claims, allotments);
  }
  TRY(require_known_lines(lines, claimants));

  // If one claimant lacks covers, the per-guest charges are not spread here and go with the
  // remainder below.
  if (const auto covers = covers_of(claimants)) {
    const auto charges = TRY(projection::order_charge_views(db, order_id));
    spread(per_guest_charge_total(charges), *covers, allotments);
  }
  // The other charges and the order's own discounts follow the money.
  const auto total_minor = TRY(projection::order_total(db, order_id));
  // With 600 and 400 reached and a total of 1100, the missing 100 goes out as 60 and 40. The
  // remainder is negative where discounts on the order outweigh its charges. weights_of copies the
  // amounts before spread changes them.
  spread(total_minor - narrow_known(sum_of(allotments)), weights_of(allotments, &Allotment::amount_minor),
         allotments);
  TESSARON_ASSERT(claimants.empty() || sum_of(allotments) == total_minor,
                  "a split's parts add up to their bill");
  return allotments;
}

Result<std::vector<NetAtRate>> net_by_vat_rate(db::Connection& db, std::string_view order_id) {
  const auto lines = TRY(live_lines(db, order_id));
  // An empty optional sorts before any value, which puts the venue's rate first.
  std::map<std::optional<i64>, i64> nets;
  for (const auto& line : lines) nets[line.vat_bp] += line.net_minor;

  std::vector<NetAtRate> rates;
  for (const auto& [vat_bp, net_minor] : nets) rates.push_back({vat_bp, net_minor});
  return rates;
}

Result<> require_whole_total(db::Connection& db, std::string_view order_id,
                             std::span<const Allotment> allotments, std::string_view claims) {
  const auto total_minor = TRY(projection::order_total(db, order_id));
  const auto claimed = sum_of(allotments);
  if (claimed != total_minor)
    return invariant("the {} claim {} against an order total of {}", claims, claimed, total_minor);
  return {};
}

bool all_owe_something(std::span<const Allotment> allotments) {
  // An empty span passes.
  return std::ranges::all_of(allotments,
                             [](const Allotment& allotment) { return allotment.amount_minor >= 1; });
}

Result<> require_nothing_paid(db::Connection& db, std::string_view order_id) {
  if (TRY(projection::order_paid_minor(db, order_id)) > 0) {
    return illegal_state(
        "money has already been taken against this order — splitting it now would strand that payment");
  }
  return {};
}

std::optional<std::vector<i64>> covers_of(std::span<const CheckDraft> claimants) {
  std::vector<i64> covers;
  for (const auto& claimant : claimants) {
    // One missing figure gives up the whole vector, as the others could not be weighed against it.
    if (!claimant.covers) return std::nullopt;
    covers.push_back(*claimant.covers);
  }
  return covers;
}

}  // namespace tessaron::engine
