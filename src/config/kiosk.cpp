#include "config/kiosk.h"

#include <algorithm>

#include "config/kiosk_documents.h"
#include "config/settings.h"

namespace tessaron::config {
namespace {

constexpr std::size_t most_featured_items = 8;

/// The kinds that a setting allows. One that names no known kind restricts nothing.
Result<std::vector<OrderKind>> allowed_order_kinds(db::Connection& db, std::string_view key) {
  std::vector<OrderKind> kinds;
  for (const auto& name : TRY(text_list_setting(db, key)).value_or(std::vector<std::string>())) {
    if (const auto kind = json::from_wire_name<OrderKind>(name)) kinds.push_back(*kind);
  }
  if (kinds.empty()) return std::vector{OrderKind::DineIn, OrderKind::TakeAway, OrderKind::Delivery};
  return kinds;
}

/// Never a delivery, which needs an address and a customer.
Result<std::vector<OrderKind>> kiosk_order_kinds(db::Connection& db) {
  const auto by_hand = TRY(allowed_order_kinds(db, "service.manualOrderTypes"));
  const auto at_kiosk = TRY(allowed_order_kinds(db, "kiosk.orderTypes"));
  std::vector<OrderKind> kinds;
  for (const OrderKind kind : {OrderKind::DineIn, OrderKind::TakeAway}) {
    if (std::ranges::count(by_hand, kind) > 0 && std::ranges::count(at_kiosk, kind) > 0)
      kinds.push_back(kind);
  }
  return kinds;
}

/// The enumerator that a setting names, or else the first.
template <json::Enum E>
Result<E> word_setting(db::Connection& db, std::string_view key) {
  return json::from_wire_name<E>(TRY(trimmed_setting(db, key)).value_or("")).value_or(E{});
}

}  // namespace

Result<KioskConfig> load_kiosk_config(db::Connection& db) {
  KioskConfig kiosk;
  kiosk.enabled = TRY(switch_setting(db, "kiosk.enabled"));
  kiosk.payment = TRY(word_setting<KioskPayment>(db, "kiosk.payment"));
  kiosk.order_types = TRY(kiosk_order_kinds(db));
  kiosk.send_at_confirm = TRY(switch_setting(db, "kiosk.sendAtConfirm"));
  // A cap of none would be a kiosk that never confirms; under ten seconds a cart empties while the guest
  // reads.
  kiosk.max_open_unpaid = TRY(integer_setting(db, "kiosk.maxOpenUnpaid", 1)).value_or(5);
  kiosk.idle_seconds = TRY(integer_setting(db, "kiosk.idleSeconds", 10)).value_or(90);
  kiosk.idle_warning = parse_kiosk_idle_warning(TRY(json_setting(db, "kiosk.idleWarning")));
  kiosk.attract_text = parse_language_texts(TRY(json_setting(db, "kiosk.attractText")));
  kiosk.hours = parse_kiosk_hours(TRY(json_setting(db, "kiosk.hours")));
  kiosk.hidden = parse_kiosk_hidden(TRY(json_setting(db, "kiosk.hidden")));
  kiosk.featured = parse_key_list(TRY(json_setting(db, "kiosk.featured")), most_featured_items);
  kiosk.suggestions = parse_kiosk_suggestions(TRY(json_setting(db, "kiosk.suggestions")));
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
