#include "queries/device.h"

#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using DeviceReads = TillTest;

// The devices that any device may list are the registry's rows, as whole as the master's own list has them.
TEST_F(DeviceReads, APairedDeviceIsListedWithAllThatTheRegistryHolds) {
  must(db().run(
      R"(INSERT INTO device_registry (id, name, role, active, last_seen_at, app_version, platform, model)
                   VALUES ('tab', 'Tablet', 'terminal', 1, '2026-03-10T12:00:00Z', '0.5.0', 'android',
                           'Lenovo M10'))"));
  auto registry = must(queries::device_views(db()));
  for (auto& device : registry) device.last_action.reset();

  const auto paired = must(queries::paired_devices(db()));
  ASSERT_EQ(paired.size(), 2);
  EXPECT_EQ(paired[1].model, "Lenovo M10");
  EXPECT_EQ(json::to_text(paired), json::to_text(registry));
}

}  // namespace
}  // namespace tessaron::test
