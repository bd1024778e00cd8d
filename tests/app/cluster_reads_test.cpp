#include "app/device_profile.h"
#include "app/display_events.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;

class ClusterReads : public test::AppTest {
 protected:
  /// The answer of each command that tells of the other devices, one a line.
  std::string answers();
};

std::string ClusterReads::answers() {
  std::string all;
  for (const auto& [command, arguments] : std::initializer_list<std::pair<const char*, const char*>>{
           {"set_display_focus", R"({"orderId":"o1"})"},
           {"set_display_scroll", R"({"top":0.5})"},
           {"get_display_focus", R"({"deviceId":"till-1"})"},
           {"get_display_source_id", "{}"},
           {"report_display_showing", R"({"orderId":"o1"})"},
           {"report_presence", R"({"staffId":"ana"})"},
           {"list_display_showing", "{}"},
           {"lan_master", "{}"},
           {"list_paired_devices", "{}"},
           {"list_events", R"({"afterSeq":0})"},
           {"list_devices", "{}"},
       }) {
    all += fmt::format("{} {}\n", command, answer(command, arguments));
  }
  return all;
}

TEST_F(ClusterReads, ADeviceNotSetUpAnswersIdleWhereItCanAndSaysSoWhereItCannot) {
  EXPECT_EQ(answers(),
            R"(set_display_focus {"status":"error","error":{"kind":"internal","message":"device not set up"}}
set_display_scroll {"status":"error","error":{"kind":"internal","message":"device not set up"}}
get_display_focus {"status":"ok","data":null}
get_display_source_id {"status":"ok","data":null}
report_display_showing {"status":"ok","data":null}
report_presence {"status":"ok","data":null}
list_display_showing {"status":"ok","data":[]}
lan_master {"status":"ok","data":null}
list_paired_devices {"status":"error","error":{"kind":"internal","message":"device not set up"}}
list_events {"status":"error","error":{"kind":"internal","message":"device not set up"}}
list_devices {"status":"error","error":{"kind":"internal","message":"device not set up"}}
)");
}

TEST_F(ClusterReads, AReplicaWithoutItsMasterStillDrivesItsOwnDisplays) {
  start_as_paired();
  EXPECT_EQ(answers(), R"(set_display_focus {"status":"ok","data":{"deviceId":"till-1","orderId":"o1"}}
set_display_scroll {"status":"ok","data":{"deviceId":"till-1","top":0.5}}
get_display_focus {"status":"ok","data":null}
get_display_source_id {"status":"ok","data":"till-1"}
report_display_showing {"status":"ok","data":null}
report_presence {"status":"ok","data":null}
list_display_showing {"status":"ok","data":[]}
lan_master {"status":"ok","data":null}
list_paired_devices {"status":"ok","data":[]}
list_events {"status":"error","error":{"kind":"internal","message":"master-only operation"}}
list_devices {"status":"error","error":{"kind":"internal","message":"master-only operation"}}
)");
  EXPECT_EQ(json::to_text(shell.emitted(display_focus_event_name)),
            R"([{"deviceId":"till-1","orderId":"o1"}])");
  EXPECT_EQ(json::to_text(shell.emitted(display_scroll_event_name)), R"([{"deviceId":"till-1","top":0.5}])");
}

}  // namespace
}  // namespace tessaron::app
