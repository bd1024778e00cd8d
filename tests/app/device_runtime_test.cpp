#include "app/device_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;

class StandInRole final : public RuntimeRole {
 public:
  Result<> read(Query) override { return {}; }
  Result<> with_database(Query) override { return {}; }
  Result<> read_aside(Query) override { return {}; }
  std::string link_status() const override { return "live"; }
};

class DeviceRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.change_role([](std::unique_ptr<RuntimeRole>& role) -> Result<> {
      role = std::make_unique<StandInRole>();
      return {};
    }));
  }

  DeviceRuntime runtime;
};

// Commands beside one another take leases that overlap: one is always held, though none for long. A restore
// that takes the role down must still come in, at the latest once the leases of the moment have gone.
TEST_F(DeviceRuntimeTest, TakesTheRoleDownWhileLeasesKeepOverlapping) {
  std::atomic<bool> done = false;
  std::atomic<int> taken = 0;
  const auto relay = [&] {
    while (!done) {
      const auto lease = runtime.lease();
      // Held until another has been taken after it, so that there is no moment without one; a while at
      // most, since the next may be waiting for the change.
      const int mine = ++taken;
      for (const auto until = std::chrono::steady_clock::now() + 50ms;
           taken == mine && !done && std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    }
  };
  std::jthread first(relay);
  std::jthread second(relay);
  while (taken < 10) std::this_thread::yield();

  auto taken_down = std::async(std::launch::async, [&] { return runtime.take_down(); });
  const auto came_in = taken_down.wait_for(10s) == std::future_status::ready;
  done = true;
  EXPECT_TRUE(came_in) << "the role was still held by leases that kept coming";
  EXPECT_NE(taken_down.get(), nullptr);
  first.join();
  second.join();
}

// A thread that holds a lease and takes another, as a command's helpers do, gets it at once even while a
// change waits: the change waits for its first lease, so it would otherwise wait for ever.
TEST_F(DeviceRuntimeTest, ALeaseUnderAnotherDoesNotWaitForAChange) {
  std::future<std::unique_ptr<RuntimeRole>> taken_down;
  {
    const auto outer = runtime.lease();
    taken_down = std::async(std::launch::async, [&] { return runtime.take_down(); });
    // Time for the change to begin its wait: the inner lease must not queue behind it.
    std::this_thread::sleep_for(50ms);
    {
      const auto inner = runtime.lease();
      EXPECT_NE(inner.role(), nullptr);
    }
    EXPECT_EQ(taken_down.wait_for(0s), std::future_status::timeout) << "the role changed under a lease";
  }
  EXPECT_NE(taken_down.get(), nullptr);
  EXPECT_EQ(runtime.lease().role(), nullptr);
}

}  // namespace
}  // namespace tessaron::app
