#include "app/application.h"
#include "app/command.h"
#include "app/device_profile.h"
#include "engine/admin/install_figures.h"
#include "net/http_client.h"
#include "storage/install_identity.h"

namespace tessaron::app {
namespace {

/// The maker's usage service, fixed when the program is built. Tests reach a stand-in for its host.
constexpr std::string_view usage_service = TESSARON_USAGE_SERVICE;
constexpr std::size_t most_report_bytes = 16 << 10;
constexpr u32 default_timeout_ms = 8'000;
constexpr u32 most_timeout_ms = 60'000;

Result<InstallIdentity> telemetry_install(Call& call) {
  auto identity = storage::load_install_identity(call.data_directory(), call.clock());
  if (!identity) return failed("could not read the install id: {}", identity.error().message);
  return identity;
}
SLOW_COMMAND(telemetry_install, "",
             "This install's anonymous id and its age, with the build's operating system and architecture. "
             "Any role, also before set-up.");

MASTER_COMMAND(Slow, telemetry_activity, engine::install_activity_now,
               "Whether a register was closed in the last seven days, before, or never. Master only.");

MASTER_COMMAND(Slow, telemetry_sizes, engine::install_sizes_now,
               "The catalog's items and the active staff, as raw counts. Master only.");

/// Posts one usage report to the maker's service over https, its certificate checked, and answers the HTTP
/// status. Only a master outside training reports; a failure means that no answer came.
Result<i32> telemetry_send(Call& call, const std::string& report, const std::optional<u32>& timeout_ms) {
  TRY(require_not_in_training(call.data_directory(), "send usage figures"));
  TRY(call.on_master([](engine::Engine&) -> Result<> { return {}; }));
  // Sent as the front end wrote it, its keys in their order.
  const auto parsed = json::parse(report);
  if (report.size() > most_report_bytes || !parsed || !parsed->object())
    return failed("a usage report is one small JSON object");

  const auto timeout =
      net::Duration(std::clamp(timeout_ms.value_or(default_timeout_ms), 1u, most_timeout_ms));
  const auto& reach = call.application().outside_reach();
  net::ClientRequest request{
      .method = "POST",
      .url = fmt::format("{}/v1/telemetry", usage_service),
      .headers = {{"content-type", "application/json"}},
      .body = report,
      .timeout = timeout,
      .connect_timeout = std::min<net::Duration>(timeout, std::chrono::seconds(8)),
      .stall_timeout = std::chrono::duration_cast<std::chrono::seconds>(timeout) + std::chrono::seconds(1),
      .max_redirects = 0,
      .max_body_bytes = 4 << 10,
      .count_past_limit = true,
      .fresh_connection = true,  // once a day: nothing to keep, and a cut connection must not send it twice
      .stop = call.application().stop_token(),
      .authority_file = reach.authority_file,
      .connect_to = reach.routes()};
  net::SendFailure why{};
  const auto response = call.application().services().http.send(request, why);
  if (!response) {
    if (why == net::SendFailure::TimedOut) return failed("timed out after {} ms", timeout.count());
    return failed("{}", response.error().message);
  }
  return response->status;
}
SLOW_COMMAND(
    telemetry_send, "report, timeoutMs",
    "Sends one usage report, the JSON text of an object, to the maker and answers the HTTP status; fails when no answer came "
    "within the time-out (8 seconds when absent). Master only, never in training.");

}  // namespace
}  // namespace tessaron::app
