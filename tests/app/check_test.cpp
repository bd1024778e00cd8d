#include "base/ids.h"
#include "support/app/app_test.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

class CheckCommands : public AppTest {
 protected:
  CheckCommands() {
    invoke("setup_master");
    invoke("staff_create", R"({"name":"Nino","role":"owner"})");
    owner = invoke("get_staff")[0]["id"].string_or();
  }

  /// Answers the order that the command was about.
  std::string submit(const std::string& type, const Payload& payload) {
    const Command command{.command_id = new_id(),
                          .type = type,
                          .device_id = "master",
                          .staff_id = owner,
                          .payload = payload.value};
    return *with_engine([&](engine::Engine& engine) { return must(engine.execute(command)); })
                .events.front()
                .order_id;
  }

  std::string owner;
};

TEST_F(CheckCommands, ThePreviewedSharesMakeASplit) {
  const auto order = submit("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"b"})");
  submit("order.add_external_items", fill(R"({"orderId":"$","src":"s","source":"gs1","brand":"b",
      "items":[{"sku":"1","name":"Gin","qty":1,"unitPriceMinor":1001}]})",
                                          order));
  const auto preview = [&](i64 ways) { return fill(R"({"orderId":"$","ways":$})", order, ways); };
  EXPECT_EQ(invoke("even_split_preview", preview(2)).dump(), "[501,500]");
  EXPECT_EQ(failure("even_split_preview", preview(1001)), "a bill cannot be split more than 1000 ways");
  EXPECT_EQ(failure("even_split_preview", R"({"orderId":"gone","ways":2})"), "internal error");

  const auto checks = [&] { return invoke("order_checks", fill(R"({"orderId":"$"})", order)); };
  EXPECT_EQ(checks().dump(), "[]");
  submit("order.split", fill(R"({"orderId":"$","checks":[{"amountMinor":501},{"amountMinor":500}]})", order));
  EXPECT_EQ(checks()[1]["cashDueMinor"], 500);
}

}  // namespace
}  // namespace tessaron::test
