// What COMMAND refuses to compile. Each refusal is asserted here on the checks themselves, so that the build
// of this file fails when one of them stops refusing.

#include "app/command.h"

namespace tessaron::app {
namespace {

Result<> refund_tender(Call&, const std::string&, i64, const std::optional<std::string>&) {
  return {};
}
Result<> list_orders(Call&, std::optional<bool>, const std::vector<std::string>&, std::optional<u32>) {
  return {};
}
Result<> plain(Call&) {
  return {};
}

using detail::keys_fit_their_arguments, detail::names_every_argument, detail::spells_keys_well;

static_assert(names_every_argument(&refund_tender, "tenderId, amountMinor, reason"));
static_assert(names_every_argument(&plain, ""));
static_assert(!names_every_argument(&refund_tender, "tenderId, amountMinor"));
static_assert(!names_every_argument(&plain, "orderId"));

static_assert(spells_keys_well("tenderId, amountMinor, reason"));
static_assert(spells_keys_well("tenderId,amountMinor"));
static_assert(spells_keys_well(""));
static_assert(!spells_keys_well("tender_id, amountMinor"), "snake case");
static_assert(!spells_keys_well("TenderId"), "a capital first");
static_assert(!spells_keys_well("tenderId, , reason"), "an empty key");
static_assert(!spells_keys_well("tenderId, amountMinor,"), "a trailing comma");
static_assert(!spells_keys_well("tenderId, tenderId"), "a key twice");

static_assert(keys_fit_their_arguments(&refund_tender, "tenderId, amountMinor, reason"));
static_assert(keys_fit_their_arguments(&list_orders, "includeClosed, orderIds, limit"));
// Swapped, with nothing else wrong: the text and the integer trade places.
static_assert(!keys_fit_their_arguments(&refund_tender, "amountMinor, tenderId, reason"));
static_assert(!keys_fit_their_arguments(&refund_tender, "tenderId, reason, amountMinor"));
static_assert(!keys_fit_their_arguments(&list_orders, "orderIds, includeClosed, limit"));
static_assert(!keys_fit_their_arguments(&list_orders, "includeClosed, orderId, limit"), "one id, many given");
static_assert(keys_fit_their_arguments(&list_orders, "includeClosed, orderIds, waitMs"));
static_assert(!keys_fit_their_arguments(&refund_tender, "tenderId, amountMinor, waitMs"),
              "a text by its unit");
// A word that only begins like a switch promises nothing.
static_assert(detail::promised_shape("issuer") == std::nullopt);
static_assert(detail::promised_shape("hash") == std::nullopt);
static_assert(detail::promised_shape("isOpen") == detail::Shape::Switch);

}  // namespace
}  // namespace tessaron::app
