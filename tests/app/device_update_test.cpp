#include "app/master_runtime.h"
#include "base/version.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using DeviceUpdate = test::AppTest;

TEST_F(DeviceUpdate, IsAskedOfAMaster) {
  EXPECT_EQ(failure("request_device_update", R"({"actorStaffId":"ana"})"), "device not set up");
}

TEST_F(DeviceUpdate, IsPublishedOnlyForSomeoneWhoMayManageDevices) {
  invoke("setup_master");
  test::must(with_engine([](engine::Engine& engine) {
    return engine.lock().db().run("INSERT INTO staff (id, name, role) VALUES ('ana', 'Ana', 'owner')");
  }));
  std::vector<UpdateRequest> heard;
  const auto listening = application->runtime().lease().as<MasterRuntime>()->hub().update_requests.subscribe(
      [&](const UpdateRequest& request) { heard.push_back(request); });

  EXPECT_EQ(failure("request_device_update", R"({"actorStaffId":"kiosk"})"),
            "FORBIDDEN: updating devices needs someone who may devices.write");
  invoke("request_device_update", R"({"deviceId":"d1","actorStaffId":"ana"})");

  ASSERT_EQ(heard.size(), 1);
  EXPECT_EQ(heard[0].device_id, "d1");
  EXPECT_EQ(heard[0].version, app_version());
}

}  // namespace
}  // namespace tessaron::app
