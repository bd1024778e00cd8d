/*
 * Checks for an update, installs it, and tells whether the device can update at all. The check and
 * the install each build their settings anew from the application and share its one updater
 * service, through which the install learns what the check found. So update_check has to come
 * before update_install. update_possible looks at the key alone and reaches no network.
 */
#include "app/application.h"
#include "app/command.h"
#include "base/version.h"
#include "update/built_in.h"
#include "update/updater.h"

namespace tessaron::app {
namespace {

// A key given in the application's outside reach goes before the built-in one. An empty answer
// means that neither names a key, which update_possible reports as false.
std::string trusted_key(const Application& application) {
  const auto& given = application.outside_reach().update_key;
  return given.empty() ? std::string(update::built_in_public_key()) : given;
}

// The feed falls back to the built-in endpoint only when none is given at all, whereas the key
// also falls back when it is given but empty. Both commands go through here, so they use the same
// key, routes and data directory.
update::Setup setup_of(Application& application) {
  return {.running_version = std::string(app_version()),
          .public_key = trusted_key(application),
          .default_endpoint =
              application.outside_reach().update_feed.value_or(std::string(update::first_updater_endpoint())),
          .data_directory = application.data_directory(),
          .authority_file = application.outside_reach().authority_file,
          .connect_to = application.outside_reach().routes(),
          .stop = application.stop_token()};
}

Result<UpdateCheck> update_check(Call& call, const std::optional<std::string>& endpoint) {
  auto& application = call.application();
  return update::check(application.services().updater, application.services().http, setup_of(application),
                       endpoint);
}
SLOW_COMMAND(
    update_check, "endpoint",
    "Asks the update feed (this manifest URL, or the built-in one when null or blank) whether a newer "
    "build is signed for this device, and keeps what it found for update_install.");

// Takes no endpoint, because what to install was settled by the check. The callback passes each
// progress report on through the shell while the install is still running.
Result<> update_install(Call& call) {
  auto& application = call.application();
  auto& shell = call.shell();
  return update::install(
      application.services().updater, application.services().http, setup_of(application),
      [&](const UpdateProgress& progress) { shell.emit(update_progress_event_name, progress); });
}
SLOW_COMMAND(update_install, "",
             "Downloads, verifies and installs the update that the last check found, emitting "
             "tessaron://update-progress; the front end then restarts the application.");

Result<bool> update_possible(Call& call) {
  return !trusted_key(call.application()).empty();
}
COMMAND(update_possible, "",
        "Whether this build trusts an update key and so can update itself; a build that names no maker's key "
        "never can, and a newer package is how it moves on.");

}  // namespace
}  // namespace tessaron::app
