#include "lan/master/redaction.h"

#include <gtest/gtest.h>

#include "model/device.h"
#include "projection/projector.h"
#include "projection/read_model.h"

namespace tessaron::lan {
namespace {

/// The features that are all about guests, purchasing or costing: a kiosk gets none of their events.
constexpr std::string_view withheld_families[] = {"customer.", "reservation.", "external_order.", "costing.",
                                                  "purchasing."};

bool of_withheld_family(std::string_view type) {
  return std::ranges::any_of(withheld_families,
                             [&](std::string_view family) { return type.starts_with(family); });
}

TEST(KioskRedactionByDeclaration, WithholdsEveryEventOfTheGuestsPurchasingAndCostingWhole) {
  int families_seen = 0;
  for (const auto& projector : projection::all_projectors()) {
    SCOPED_TRACE(projector.type);
    const Event event{.type = std::string(projector.type), .order_id = "o", .payload = json::Object{}};
    const auto kiosk = redact_event_for_device(DeviceRole::Kiosk, event);
    EXPECT_EQ(redact_event_for_device(DeviceRole::Terminal, event).type, projector.type);
    if (of_withheld_family(projector.type)) {
      ++families_seen;
      EXPECT_EQ(kiosk.type, WithheldPayload::type);
      EXPECT_FALSE(kiosk.order_id);
    } else {
      EXPECT_EQ(kiosk.type, projector.type);
    }
  }
  EXPECT_GT(families_seen, 30);
}

TEST(KioskRedactionByDeclaration, WithholdsTheTablesOfGuestsAndPurchasingWhole) {
  std::vector<std::string_view> withheld;
  for (const auto table : projection::read_tables) {
    EXPECT_FALSE(withholds_table(DeviceRole::Terminal, table)) << table;
    if (withholds_table(DeviceRole::Kiosk, table)) withheld.push_back(table);
  }
  std::ranges::sort(withheld);
  EXPECT_EQ(withheld,
            (std::vector<std::string_view>{"customers", "external_orders", "purchase_orders",
                                           "purchase_receipts", "purchasing_suppliers", "reservations"}));
}

}  // namespace
}  // namespace tessaron::lan
