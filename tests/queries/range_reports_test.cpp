// The range reports of the venue's sales over the three days.
#include "queries/sales_report.h"

#include "queries/platform_report.h"
#include "three_days_test.h"

namespace tessaron::test {
namespace {

using namespace queries;

struct Figures {
  DateRange range;
  std::string_view days;
  std::string_view revenue;
  std::string_view staff;
  std::string_view platform_items;
};

TEST_F(ThreeDays, TheRangeReportsKeepTheirFigures) {
  // Days: gross, closed total, closed and voided orders, guests, discounts, comps, voids, tips and charges.
  // Revenue: date, brand, channel, platform and gross. Staff: revenue, orders, guests, tips, and discounts,
  // comps and voids each taken and approved. Platform items: platform, brand, item, name, quantity and in
  // thousandths, measure, gross.
  const std::vector<Figures> figures = {
      {{"2026-03-09", "2026-03-11"},
       "2026-03-09 769 1011 1 0 0 131 0 0 0 242; 2026-03-10 10012 6778 2 1 3 738 300 2195 0 1066; "
       "2026-03-11 1662 1993 1 0 0 238 0 0 0 331",
       "2026-03-09 house dine_in null 769; 2026-03-10 bar delivery scooters 700; "
       "2026-03-10 bar dine_in null 1167; 2026-03-10 bar takeaway null 700; "
       "2026-03-10 house delivery bikes 2600; 2026-03-10 house delivery scooters 1000; "
       "2026-03-10 house dine_in null 3345; 2026-03-10 house takeaway null 500; "
       "2026-03-11 bar dine_in null 612; 2026-03-11 house dine_in null 1050",
       "owner 7931 5 0 0 540 0 300 0 1200 0; waiter 4512 1 3 0 200 0 0 0 995 0; "
       "manager 0 0 0 0 0 0 0 0 0 995",
       "bikes house burger Burger 2 2000 null 2600; scooters house burger Burger 1 1000 null 1000; "
       "scooters bar spritz Spritz 1 1000 null 700"},
      {{"2026-03-10", "2026-03-10"},
       "2026-03-10 10012 6778 2 1 3 738 300 2195 0 1066",
       "2026-03-10 bar delivery scooters 700; 2026-03-10 bar dine_in null 1167; "
       "2026-03-10 bar takeaway null 700; 2026-03-10 house delivery bikes 2600; "
       "2026-03-10 house delivery scooters 1000; 2026-03-10 house dine_in null 3345; "
       "2026-03-10 house takeaway null 500",
       "owner 5500 3 0 0 300 0 300 0 1200 0; waiter 4512 1 3 0 200 0 0 0 995 0; "
       "manager 0 0 0 0 0 0 0 0 0 995",
       "bikes house burger Burger 2 2000 null 2600; scooters house burger Burger 1 1000 null 1000; "
       "scooters bar spritz Spritz 1 1000 null 700"},
      {{"2026-03-11", "2026-03-11"},
       "2026-03-11 1662 1993 1 0 0 238 0 0 0 331",
       "2026-03-11 bar dine_in null 612; 2026-03-11 house dine_in null 1050",
       "owner 1662 1 0 0 150 0 0 0 0 0",
       ""},
  };
  for (const auto& [range, days, revenue, staff, platform_items] : figures) {
    SCOPED_TRACE(fmt::format("{} to {}", range.from, range.to));
    EXPECT_EQ(table(must(range_days_report(db(), range))), days);
    EXPECT_EQ(table(must(range_revenue_report(db(), range))), revenue);
    EXPECT_EQ(table(must(staff_sales_report(db(), range))), staff);
    EXPECT_EQ(table(must(platform_items_report(db(), range))), platform_items);
  }
}

}  // namespace
}  // namespace tessaron::test
