/*
 * Adds lines from an outside ticket to an order and checks how they are stored and when they are
 * refused. ticket() wraps item JSON in a sound header, so a test varies only the items or the
 * source. Accepted tickets are checked through events and rows, refused ones through the message
 * and an order that stays empty.
 */
#include "base/text.h"
#include "support/engine/order_test.h"

namespace tessaron::test {
namespace {

class ScannedItems : public OrderTest {
 protected:
  static constexpr auto add = "order.add_external_items";

  // src and reference are padded so that trimming shows up in ext:deli:7 and T1. The doubled
  // braces are literal braces to fmt; the items are an argument, so theirs stay single.
  json::Object ticket(std::string_view items, std::string_view source = "gs1") {
    return on_order(fmt::format(
        R"({{"src": " deli ", "source": "{}", "reference": " T1 ", "brand": "main", "items": [{}]}})", source,
        items));
  }
};

TEST_F(ScannedItems, LinesKeepTheTicketsOwnNamesAndPrices) {
  open_order({{"orderType", "take_away"}});
  // 3 × 250 gives the 750 line total. The sku and name are trimmed, the blank prepArea is dropped,
  // and the note keeps its spaces.
  const auto cola = ticket(R"({"sku": " 7 ", "name": " Cola ", "qty": 3, "unitPriceMinor": 250, "vatBp": 2000,
                               "prepArea": " ", "note": " cold "})");
  auto line = submit(add, cola).at(0).payload;
  const auto line_id = line["orderItemId"];
  // The line id is generated on each run, so it is taken out before the payload is compared as a
  // whole.
  line.erase("orderItemId");
  EXPECT_EQ(line, parsed(R"({
    "catalogItemId": "ext:deli:7", "brand": "main", "name": "Cola", "nameI18n": "{\"en\":\"Cola\"}", "qty": 3,
    "unitPriceMinor": 250, "modifiers": [], "lineTotalMinor": 750, "note": " cold ", "toGo": true,
    "source": "gs1", "externalRef": "T1", "vatBp": 2000})"));

  // A reference counts as used only while its line is on the order: once that line is removed, the
  // same ticket goes in again.
  EXPECT_EQ(refusal(add, cola), "INVARIANT: ticket T1 is already on this order");
  submit("item.remove", json::Object{{"orderItemId", line_id}});
  tamper("UPDATE orders SET customer_vat_exempt = 1");
  submit(add, cola);
  // For an exempt customer the line is taxed at 0 and keeps 2000 as its natural rate. The single
  // row also shows that the removed line left none behind.
  EXPECT_EQ(rows("SELECT vat_bp, vat_bp_natural FROM order_items"), "0|2000");
}

TEST_F(ScannedItems, TheOldestAgeOnItMustHaveBeenChecked) {
  open_order();
  const auto drinks = ticket(R"({"sku": "1", "name": "Beer", "qty": 1, "unitPriceMinor": 1, "minimumAge": 16},
                                {"sku": "2", "name": "Rum", "qty": 1, "unitPriceMinor": 1, "minimumAge": 18})");
  EXPECT_EQ(refusal("order.verify_age", on_order(R"({"minimumAge": 0, "method": ""})")),
            "INVARIANT: minimumAge must be positive");
  EXPECT_EQ(refusal("order.verify_age", on_order(R"({"minimumAge": 18, "method": " "})")),
            "INVARIANT: a verification method is required");

  // The ticket holds items for 16 and 18. A check for 16 is not enough, because the highest age on
  // the ticket decides for all its lines.
  submit("order.verify_age", on_order(R"({"minimumAge": 16, "method": "known_guest"})"));
  EXPECT_EQ(refusal(add, drinks), "INVARIANT: this ticket needs an age check for 18+");
  submit("order.verify_age", on_order(R"({"minimumAge": 18, "method": " id_document "})"));
  EXPECT_EQ(types_of(submit(add, drinks)), "item.added item.added");
  EXPECT_EQ(view().age_verified_method, "id_document");
}

TEST_F(ScannedItems, OneBadLineRefusesTheWholeTicket) {
  open_order();
  const std::string good = R"({"sku": "1", "name": "Tea", "qty": 1, "unitPriceMinor": 100})";
  // 2 × 500000000001 is 1000000000002, which is refused as a total. The last quantity times 2 does
  // not fit in 64 bits and must be caught, not wrapped; its message is about the total, although
  // the quantity is also far above 9999.
  const std::pair<std::string, std::string> cases[] = {
      {R"("name": " ", "qty": 1, "unitPriceMinor": 1)", "every line needs a sku and a name"},
      {R"("name": "x", "qty": 0, "unitPriceMinor": 1)", "2: qty must be positive"},
      {R"("name": "x", "qty": 1, "unitPriceMinor": -1)", "2: price must be non-negative"},
      {R"("name": "x", "qty": 10000, "unitPriceMinor": 1)", "qty may not exceed 9999 on one line"},
      {R"("name": "x", "qty": 2, "unitPriceMinor": 500000000001)", "line total is too large to be money"},
      {R"("name": "x", "qty": 9223372036854775807, "unitPriceMinor": 2)",
       "line total is too large to be money"},
  };
  for (const auto& [fields, message] : cases) {
    EXPECT_EQ(refusal(add, ticket(good + R"(, {"sku": "2", )" + fields + "}")), "INVARIANT: " + message);
  }
  EXPECT_EQ(refusal(add, ticket("")), "INVARIANT: a ticket with no items adds nothing");
  const std::vector<std::string> teas(1001, good);
  EXPECT_EQ(refusal(add, ticket(join(teas, ","))), "INVARIANT: a ticket may carry at most 1000 lines");
  EXPECT_EQ(refusal(add, ticket(good, " ")), "INVARIANT: src, source and brand are required");
  // The source is trimmed before it is compared, so a leading space does not get around the
  // reserved word.
  EXPECT_EQ(refusal(add, ticket(good, " share")), "INVARIANT: the source share is kept for split bills");
  // Every faulty line above stood behind a good one, so an empty order proves that the good lines
  // were not kept either.
  EXPECT_TRUE(view().items.empty());
}

}  // namespace
}  // namespace tessaron::test
