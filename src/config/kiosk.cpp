#include "config/kiosk.h"

#include <algorithm>

#include "config/kiosk_documents.h"
#include "config/venue_settings.h"
#include "json/json.h"

namespace tessaron::config {
namespace {

constexpr std::size_t most_featured_items = 8;

constexpr OrderKind every_order_kind[] = {OrderKind::DineIn, OrderKind::TakeAway, OrderKind::Delivery};

bool is_among(const std::vector<OrderKind>& kinds, OrderKind kind) {
  return std::ranges::count(kinds, kind) > 0;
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
  const auto kinds = parse_order_kind_list(TRY(stored_text(db, settings::manual_order_types)));
  return kinds.value_or(std::vector(std::begin(every_order_kind), std::end(every_order_kind)));
}

Result<KioskConfig> load_kiosk_config(db::Connection& db) {
  KioskConfig kiosk;
  // Only a guest at a stand is sold to here: never a delivery, which needs an address and a customer.
  const auto by_hand = TRY(manual_order_types(db));
  const auto at_kiosk = parse_order_kind_list(TRY(stored_text(db, settings::kiosk_order_types)));
  for (const OrderKind kind : {OrderKind::DineIn, OrderKind::TakeAway}) {
    if (is_among(by_hand, kind) && (!at_kiosk || is_among(*at_kiosk, kind)))
      kiosk.order_types.push_back(kind);
  }
  kiosk.hidden = parse_kiosk_hidden(TRY(read(db, settings::kiosk_hidden)));
  kiosk.featured = parse_key_list(TRY(read(db, settings::kiosk_featured)), most_featured_items);
  kiosk.suggestions = parse_kiosk_suggestions(TRY(read(db, settings::kiosk_suggestions)));
  kiosk.attract_text = parse_language_texts(TRY(read(db, settings::kiosk_attract_text)));
  kiosk.enabled = TRY(read(db, settings::kiosk_enabled));
  kiosk.payment = TRY(read(db, settings::kiosk_payment));
  kiosk.send_at_confirm = TRY(read(db, settings::kiosk_send_at_confirm));
  // A cap of none would be a kiosk that never confirms; under ten seconds a cart empties while the guest
  // reads.
  kiosk.max_open_unpaid = TRY(read(db, settings::kiosk_max_open_unpaid));
  kiosk.idle_seconds = TRY(read(db, settings::kiosk_idle_seconds));
  kiosk.idle_warning = parse_kiosk_idle_warning(TRY(read(db, settings::kiosk_idle_warning)));
  kiosk.hours = parse_kiosk_hours(TRY(read(db, settings::kiosk_hours)));
  kiosk.collections = parse_kiosk_collections(TRY(read(db, settings::kiosk_collections)));
  kiosk.collections_only = TRY(read(db, settings::kiosk_collections_only));
  kiosk.display_scale = parse_kiosk_display_scale(TRY(read(db, settings::kiosk_display_scale)));
  kiosk.screensaver = parse_kiosk_screensaver(TRY(read(db, settings::kiosk_screensaver)));
  kiosk.idle_image = TRY(read(db, settings::kiosk_idle_image));
  kiosk.tile_size = TRY(read(db, settings::kiosk_tile_size));
  kiosk.first_language = TRY(read(db, settings::kiosk_first_language));
  return kiosk;
}

}  // namespace tessaron::config
