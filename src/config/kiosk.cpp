#include "config/kiosk.h"

#include <algorithm>

#include "config/kiosk_documents.h"
#include "config/settings.h"
#include "json/json.h"

namespace tessaron::config {
namespace {

constexpr std::size_t most_featured_items = 8;

constexpr OrderKind every_order_kind[] = {OrderKind::DineIn, OrderKind::TakeAway, OrderKind::Delivery};

bool is_among(const std::vector<OrderKind>& kinds, OrderKind kind) {
  return std::ranges::count(kinds, kind) > 0;
}

/// The enumerator that a setting names, or else the first.
template <json::Enum E>
Result<E> word_setting(db::Connection& db, std::string_view key) {
  return json::from_wire_name<E>(TRY(trimmed_setting(db, key)).value_or("")).value_or(E{});
}

}  // namespace

std::optional<std::vector<OrderKind>> parse_order_kind_list(const std::optional<std::string>& text) {
  const auto names = json::from_text<std::vector<std::string>>(text.value_or(""));
  if (!names) return std::nullopt;
  std::vector<OrderKind> kinds;
  for (const OrderKind kind : every_order_kind) {
    if (std::ranges::count(*names, json::wire_name(kind)) > 0) kinds.push_back(kind);
  }
  if (kinds.empty()) return std::nullopt;
  return kinds;
}

Result<std::vector<OrderKind>> manual_order_types(db::Connection& db) {
  const auto kinds = parse_order_kind_list(TRY(venue_config_value(db, "service.manualOrderTypes")));
  return kinds.value_or(std::vector(std::begin(every_order_kind), std::end(every_order_kind)));
}

Result<KioskConfig> load_kiosk_config(db::Connection& db) {
  KioskConfig kiosk;
  // Only a guest at a stand is sold to here: never a delivery, which needs an address and a customer.
  const auto by_hand = TRY(manual_order_types(db));
  const auto at_kiosk = parse_order_kind_list(TRY(venue_config_value(db, "kiosk.orderTypes")));
  for (const OrderKind kind : {OrderKind::DineIn, OrderKind::TakeAway}) {
    if (is_among(by_hand, kind) && (!at_kiosk || is_among(*at_kiosk, kind)))
      kiosk.order_types.push_back(kind);
  }
  kiosk.hidden = parse_kiosk_hidden(TRY(json_setting(db, "kiosk.hidden")));
  kiosk.featured = parse_key_list(TRY(json_setting(db, "kiosk.featured")), most_featured_items);
  kiosk.suggestions = parse_kiosk_suggestions(TRY(json_setting(db, "kiosk.suggestions")));
  kiosk.attract_text = parse_language_texts(TRY(json_setting(db, "kiosk.attractText")));
  kiosk.enabled = TRY(switch_setting(db, "kiosk.enabled"));
  kiosk.payment = TRY(word_setting<KioskPayment>(db, "kiosk.payment"));
  kiosk.send_at_confirm = TRY(switch_setting(db, "kiosk.sendAtConfirm"));
  // A cap of none would be a kiosk that never confirms; under ten seconds a cart empties while the guest
  // reads.
  kiosk.max_open_unpaid = TRY(integer_setting(db, "kiosk.maxOpenUnpaid", 1)).value_or(5);
  kiosk.idle_seconds = TRY(integer_setting(db, "kiosk.idleSeconds", 10)).value_or(90);
  kiosk.idle_warning = parse_kiosk_idle_warning(TRY(json_setting(db, "kiosk.idleWarning")));
  kiosk.hours = parse_kiosk_hours(TRY(json_setting(db, "kiosk.hours")));
  kiosk.collections = parse_kiosk_collections(TRY(json_setting(db, "kiosk.collections")));
  kiosk.collections_only = TRY(switch_setting(db, "kiosk.collectionsOnly"));
  kiosk.display_scale = parse_kiosk_display_scale(TRY(json_setting(db, "kiosk.displayScale")));
  kiosk.screensaver = parse_kiosk_screensaver(TRY(json_setting(db, "kiosk.screensaver")));
  kiosk.idle_image = TRY(trimmed_setting(db, "kiosk.idleImage"));
  kiosk.tile_size = TRY(word_setting<KioskTileSize>(db, "kiosk.tileSize"));
  kiosk.first_language = TRY(trimmed_setting(db, "kiosk.firstLanguage"));
  return kiosk;
}

}  // namespace tessaron::config
