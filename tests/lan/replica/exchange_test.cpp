// A master's refusal as a terminal reads it, whichever build of the master wrote it.

#include "lan/replica/exchange.h"

#include "model/envelope.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

TEST(MasterRefusal, ReadsAlikeWithOrWithoutAPermissionMember) {
  const std::pair<const char*, const char*> cases[] = {
      // An older master writes the member whether or not the refusal names a permission.
      {R"({"code":"FORBIDDEN","message":"display devices are read-only","permission":null,"reason":null})",
       R"({"code":"FORBIDDEN","message":"display devices are read-only","permission":null,"reason":null})"},
      {R"({"code":"FORBIDDEN","message":"display devices are read-only","reason":null})",
       R"({"code":"FORBIDDEN","message":"display devices are read-only","permission":null,"reason":null})"},
      {R"({"code":"APPROVAL_REQUIRED","message":"voiding this item requires approval",)"
       R"("permission":"order.void","reason":null})",
       R"({"code":"APPROVAL_REQUIRED","message":"voiding this item requires approval",)"
       R"("permission":"order.void","reason":null})"},
      {R"({"code":"ILLEGAL_STATE","message":"the kiosk is paused","reason":"kiosk_paused"})",
       R"({"code":"ILLEGAL_STATE","message":"the kiosk is paused","permission":null,"reason":"kiosk_paused"})"},
  };
  for (const auto& [sent, read] : cases) {
    const auto body = json::Object{{"error", must(json::parse(sent))}};
    const auto refusal = lan::refusal_in(422, body).error();
    ASSERT_TRUE(refusal.is_rejection()) << sent;
    EXPECT_EQ(json::to_text(rejection_of(refusal)), read) << sent;
  }
}

}  // namespace
}  // namespace tessaron::test
