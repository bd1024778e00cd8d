/*
 * Pins the exact text left once cost keys are removed.
 */
#include "lan/master/kiosk_catalog.h"

#include <gtest/gtest.h>

namespace tessaron::lan {
namespace {

TEST(KioskCatalog, HoldsNoCostAtAnyDepth) {
  EXPECT_EQ(kiosk_catalog_document(R"([{"costMinor":1,"options":[{"costMinor":2}],"priceMinor":3}])"),
            R"([{"options":[{}],"priceMinor":3}])");
  // An object cut off before its brace becomes an empty one.
  EXPECT_EQ(kiosk_catalog_document(R"({"costMinor":1)"), "{}");
}

}  // namespace
}  // namespace tessaron::lan
