/*
 * Runs a device as a replica: a local store, a client of the master and a link that works on both.
 * What the link reports comes back through the listener methods, which hand it to the windows as
 * shell events. Starting checks the profile, prepares the database, and only then builds the
 * runtime.
 */
#include "app/replica_runtime.h"

#include "app/application.h"
#include "app/device_database.h"
#include "app/device_profile.h"
#include "app/display_events.h"
#include "base/log.h"
#include "engine/core/venue_database.h"
#include "media/image_cache.h"
#include "platform/host.h"

namespace tessaron::app {
namespace {

constexpr std::chrono::milliseconds stream_patience{500};

}  // namespace

// The link is handed the client, the store, the relays and this object as its listener, so it must
// be the last member: it is built when the others are ready and destroyed before them.
ReplicaRuntime::ReplicaRuntime(Application& application, std::optional<DeviceRole> role,
                               lan::MasterAccess access, std::unique_ptr<lan::ReplicaStore> store)
    : shell_(application.shell()),
      role_(role),
      store_(std::move(store)),
      client_(std::make_shared<lan::MasterClient>(std::move(access))),
      relays_(*client_),
      link_({.client = *client_,
             .store = *store_,
             .relays = relays_,
             .listener = *this,
             .device_model = platform::computer_name()}) {}

// Leaving does not depend on the master: a failure to tell it is logged and goes no further.
void ReplicaRuntime::announce_leave() {
  if (const auto told = client_->leave_master(); !told) {
    log::info("the master was not told that this device leaves: {}", told.error().describe());
  }
}

void ReplicaRuntime::await_events(const engine::Events& events) {
  if (events.empty() || link_.state() != LinkState::Live) return;
  // Waits for the last event only, which stands for the ones before it. The outcome is not passed
  // on, so after 500 ms the caller continues even if its copy is still behind.
  store_->await({events.back().epoch, events.back().seq}, stream_patience);
}

void ReplicaRuntime::on_state(LinkState state) {
  shell_.emit(status_event_name, state);
}

void ReplicaRuntime::on_event(const Event& event) {
  shell_.emit(log_event_name, event);
}

void ReplicaRuntime::on_reload() {
  // Sent under the same name as a single event but with an empty value, which is how a window can
  // tell a reload from an event.
  shell_.emit(log_event_name, std::optional<Event>());
}

void ReplicaRuntime::on_display_focus(const DisplayFocus& focus) {
  shell_.emit(display_focus_event_name, focus);
}

void ReplicaRuntime::on_display_scroll(const DisplayScroll& scroll) {
  shell_.emit(display_scroll_event_name, scroll);
}

void ReplicaRuntime::on_update_request(const UpdateRequest& request) {
  shell_.emit(update_requested_event_name, request);
}

// Checks address, token and id in that order and names the first one missing. The certificate hash
// is passed on as the profile has it.
Result<lan::MasterAccess> master_access_of(const DeviceProfile& profile) {
  if (!profile.master_url) return failed("profile has no master url");
  if (!profile.device_token) return failed("profile has no device token");
  if (!profile.device_id) return failed("profile has no device id");
  return lan::MasterAccess{.base_url = *profile.master_url,
                           .device_id = *profile.device_id,
                           .device_token = *profile.device_token,
                           .cert_sha256 = profile.master_cert_sha256};
}

Result<std::unique_ptr<RuntimeRole>> start_replica_runtime(Application& application,
                                                           const DeviceProfile& profile) {
  // Comes first, so that an incomplete profile fails before a database is touched.
  const auto access = TRY(master_access_of(profile));
  const auto file = application.data_directory() / profile_db_file_name(profile);
  record_migration_backup(application, file);
  auto db = TRY(engine::open_venue_database(file));
  // Done on the bare connection, because the store takes ownership of it two steps later.
  stamp_database(application, db);
  media::retry_missing_thumbnails(db);
  auto store = TRY(lan::ReplicaStore::open(file, std::move(db)));
  return std::make_unique<ReplicaRuntime>(application, device_role(profile.role), access, std::move(store));
}

std::shared_ptr<lan::MasterClient> master_client_of(const DeviceRuntime& runtime) {
  const auto lease = runtime.lease();
  const auto* replica = lease.as<ReplicaRuntime>();
  // The client is copied out while the lease is held; the copy keeps it alive after the lease
  // ends, even if the role changes meanwhile.
  return replica ? replica->client() : nullptr;
}

}  // namespace tessaron::app
