/*
 * Runs redaction over the projectors and tables the program itself declares, so a newly declared
 * one is checked without being added here. An event goes in once per device role and comes out
 * either with its own type or as the withheld type; the streamed form keeps the resulting frame
 * per role, and tables get a plain yes or no. Terminals are the baseline, from which nothing here
 * is withheld.
 */
#include "lan/master/redaction.h"

#include <gtest/gtest.h>

#include <thread>

#include "lan/master/streamed_events.h"
#include "model/device.h"
#include "model/stream.h"
#include "projection/projector.h"
#include "projection/read_model.h"

namespace tessaron::lan {
namespace {

/// The features that are all about guests, purchasing or costing: a kiosk gets none of their events.
constexpr std::string_view withheld_families[] = {"customer.", "reservation.", "external_order.", "costing.",
                                                  "purchasing."};

// Prefixes end in a dot, so customer.created matches while a type such as customers.x would not.
bool of_withheld_family(std::string_view type) {
  return std::ranges::any_of(withheld_families,
                             [&](std::string_view family) { return type.starts_with(family); });
}

TEST(KioskRedactionByDeclaration, WithholdsEveryEventOfTheGuestsPurchasingAndCostingWhole) {
  int families_seen = 0;
  for (const auto& projector : projection::all_projectors()) {
    SCOPED_TRACE(projector.type);
    // The payload is empty, so the outcome hangs on the type alone.
    const Event event{.type = std::string(projector.type), .order_id = "o", .payload = json::Object{}};
    const auto kiosk = redact_event_for_device(DeviceRole::Kiosk, event);
    EXPECT_EQ(redact_event_for_device(DeviceRole::Terminal, event).type, projector.type);
    EXPECT_EQ(redact_event_for_device(DeviceRole::Display, event).type, kiosk.type);
    const auto kitchen = redact_event_for_device(DeviceRole::Kds, event).type;
    if (of_withheld_family(projector.type)) {
      ++families_seen;
      EXPECT_EQ(kiosk.type, WithheldPayload::type);
      // The order id goes as well, since it would tie the withheld event to an order.
      EXPECT_FALSE(kiosk.order_id);
      // What becomes of a platform's order, but not who picks it in a shop.
      const bool cooked = projector.type.starts_with("external_order.") && !projector.type.contains(".pick_");
      // The family's closing dot doubles as the one in .pick_, so external_order.pick_x is
      // withheld from the kitchen and external_order.x is not.
      EXPECT_EQ(kitchen, cooked ? projector.type : WithheldPayload::type);
    } else {
      EXPECT_EQ(kiosk.type, projector.type);
      EXPECT_EQ(kitchen, projector.type);
    }
  }
  // Guards against the branch above going unvisited, say after a family is renamed.
  EXPECT_GT(families_seen, 30);
}

TEST(KioskRedactionByDeclaration, AnEventSharedByEveryStreamIsWrittenOnceForEachRole) {
  const StreamedEvent shared(Event{.seq = 7,
                                   .type = "customer.created",
                                   .order_id = "o",
                                   .payload = json::Object{{"customerId", "c"}, {"name", "Ada"}}});
  const auto as_sent = [&](DeviceRole role) {
    return json::to_text(MasterFrame{EventFrame{redact_event_for_device(role, shared.event())}});
  };
  // Streams of either role ask at once, and each gets its own role's frame, written by whoever came first.
  std::vector<const std::string*> kiosk(8), terminal(8);
  {
    std::vector<std::jthread> streams;
    for (std::size_t at = 0; at < 8; ++at) {
      // Each thread writes its own slot of a vector sized beforehand, and leaving the block joins
      // them all before the slots are read.
      streams.emplace_back([&, at] { kiosk[at] = &shared.frame(DeviceRole::Kiosk); });
      streams.emplace_back([&, at] { terminal[at] = &shared.frame(DeviceRole::Terminal); });
    }
  }
  EXPECT_EQ(*kiosk[0], as_sent(DeviceRole::Kiosk));
  EXPECT_EQ(*terminal[0], as_sent(DeviceRole::Terminal));
  EXPECT_NE(terminal[0]->find("Ada"), std::string::npos);
  EXPECT_EQ(kiosk[0]->find("Ada"), std::string::npos);
  // Addresses are compared, not text: eight equal pointers mean one stored string served all eight
  // streams.
  EXPECT_EQ(std::ranges::count(kiosk, kiosk[0]), 8);
  EXPECT_EQ(std::ranges::count(terminal, terminal[0]), 8);
}

TEST(KioskRedactionByDeclaration, WithholdsTheTablesOfGuestsPurchasingAndCostsWhole) {
  const auto withheld_from = [](DeviceRole role) {
    std::vector<std::string_view> withheld;
    for (const auto table : projection::read_tables) {
      if (withholds_table(role, table)) withheld.push_back(table);
    }
    // Sorted to match the alphabetical lists below, whatever order the tables are declared in.
    std::ranges::sort(withheld);
    return withheld;
  };
  const std::vector<std::string_view> guests_and_costs = {
      "customers",         "external_orders",      "item_tallies", "purchase_orders",
      "purchase_receipts", "purchasing_suppliers", "reservations"};
  EXPECT_THAT(withheld_from(DeviceRole::Terminal), testing::IsEmpty());
  EXPECT_EQ(withheld_from(DeviceRole::Kiosk), guests_and_costs);
  EXPECT_EQ(withheld_from(DeviceRole::Display), guests_and_costs);
  // A kitchen screen cooks the platforms' orders and answers them.
  auto kitchen = guests_and_costs;
  std::erase(kitchen, "external_orders");
  EXPECT_EQ(withheld_from(DeviceRole::Kds), kitchen);
}

}  // namespace
}  // namespace tessaron::lan
