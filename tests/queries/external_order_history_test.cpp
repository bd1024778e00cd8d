#include "queries/external_order.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class ExternalOrderHistory : public ExternalOrderTest {
 protected:
  /// The ids of a page, in its order.
  std::vector<std::string> ids(const ExternalOrderHistoryRead& read) {
    std::vector<std::string> found;
    for (const auto& view : must(queries::history_external_orders(db(), read))) found.push_back(view.id);
    return found;
  }

  void complete(const std::string& id) {
    accept(id);
    sync(id, "completed");
  }
};

TEST_F(ExternalOrderHistory, APeriodKeepsTheOrdersEndedInItAndLeavesOutTheOlderOnes) {
  complete("last week");
  clock.advance(6 * 24h);
  complete("a millisecond early");
  clock.advance(1ms);
  const auto since = timestamp(clock.now());
  // Received before the period and ended just inside it, as its first moment.
  receive("turned down at the edge");
  submit("external_order.reject", about("turned down at the edge", R"({"reason":"too busy"})"));
  clock.advance(3h);
  accept("called off");
  clock.advance(1min);
  submit("external_order.cancel", about("called off", R"({"reason":"no courier"})"));
  clock.advance(1min);
  complete("this evening");
  clock.advance(1min);
  receive("still to answer");

  EXPECT_EQ(ids({.since = since, .limit = 50}),
            (std::vector<std::string>{"this evening", "called off", "turned down at the edge"}));
  EXPECT_EQ(ids({.limit = 50}),
            (std::vector<std::string>{"this evening", "called off", "turned down at the edge",
                                      "a millisecond early", "last week"}));
}

TEST_F(ExternalOrderHistory, PagesGoOnWhereTheLastEndedWithoutMissingOrDoublingAnOrderOfTheSameMoment) {
  for (const auto* id : {"a", "b", "c"}) complete(id);
  clock.advance(1min);
  for (const auto* id : {"d", "e"}) complete(id);
  // Three orders changed at one moment: the page's end names the order as well as the time.
  tamper(
      "UPDATE external_orders SET updated_at = (SELECT updated_at FROM external_orders WHERE id = 'a') "
      "WHERE id IN ('b', 'c')");

  std::vector<std::string> read;
  std::optional<ExternalOrderHistoryMark> after;
  for (int page = 0; page < 5; ++page) {
    const auto views = must(queries::history_external_orders(db(), {.after = after, .limit = 2}));
    if (views.empty()) break;
    for (const auto& view : views) read.push_back(view.id);
    after = ExternalOrderHistoryMark{.updated_at = views.back().updated_at, .id = views.back().id};
  }
  EXPECT_EQ(read, (std::vector<std::string>{"e", "d", "c", "b", "a"}));

  // A limit out of bounds reads one order, or the most a page holds.
  EXPECT_EQ(ids({.limit = 0}), std::vector<std::string>{"e"});
  EXPECT_EQ(ids({.limit = 100'000}).size(), 5);
}

}  // namespace
}  // namespace tessaron::test
