/*
 * Checks that an order keeps the receipt number stored on it and that the next order counts on
 * from there, whatever prefix or start is set later.
 */
#include "engine/order/receipt_number.h"

#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

using ReceiptNumbers = EngineTest;

TEST_F(ReceiptNumbers, OneUnbrokenSeriesWhateverThePrefixBecomes) {
  // A missing series prints as a dash, so `-5001` below means 5001 without a prefix.
  const auto number_of = [&](std::string_view order_id) -> std::string {
    const auto receipt = must(engine::receipt_number_for_order(db(), order_id));
    return receipt ? receipt->series.value_or("-") + std::to_string(receipt->number) : "none";
  };
  EXPECT_EQ(number_of("first"), "none");
  set("receipt", R"({"numbering":{"mode":"local","prefix":"R","start":5000}})");
  EXPECT_EQ(number_of("first"), "R5000");

  tamper(
      R"(INSERT INTO orders (id, business_date, receipt_series, receipt_number, order_type, channel, status,
                                opened_by_staff_id, opened_at, created_at, updated_at)
            VALUES ('first', '', 'R', 5000, '', '', 'closed', '', '', '', ''))");
  set("receipt", R"({"numbering":{"mode":"local","start":1}})");
  // Start 1 has no effect once 5000 is taken.
  EXPECT_EQ(number_of("second"), "-5001");
  set("receipt", R"({"numbering":{"mode":"none"}})");
  // The stored number is returned even with numbering off.
  EXPECT_EQ(number_of("first"), "R5000");
}

}  // namespace
}  // namespace tessaron::test
