/*
 * Tracks each device's open streams and its signed-in person in two maps under one mutex.
 * Attaching a stream hands out a handle; when its last copy goes, just that stream is removed, and
 * a device's last stream takes the person with it. The listing joins the two maps by device id.
 */
#include "lan/master/connections.h"

#include "base/text.h"

namespace tessaron::lan {
namespace {

constexpr std::size_t max_staff_id_chars = 64;

}  // namespace

Connections::Attachment Connections::attach_stream(const std::string& device_id, std::string address,
                                                   std::optional<std::string> app_version,
                                                   std::optional<i64> stopped_at_seq) {
  const std::lock_guard lock(mutex_);
  auto& open = streams_[device_id];
  const auto stream = open.insert(open.end(), {std::move(address), std::move(app_version), stopped_at_seq});
  // The deleter detaches the stream and frees nothing itself. Its list iterator stays valid while
  // other streams come and go, but it also uses `this`, so every handle must be gone before the
  // `Connections` is.
  return Attachment(&*stream, [this, device_id, stream](void*) { detach_stream(device_id, stream); });
}

void Connections::detach_stream(const std::string& device_id, std::list<OpenStream>::iterator stream) {
  const std::lock_guard lock(mutex_);
  auto& open = streams_.at(device_id);
  open.erase(stream);
  if (!open.empty()) return;
  streams_.erase(device_id);
  presence_.erase(device_id);
}

void Connections::store_presence(const std::string& device_id, const std::optional<std::string>& staff_id) {
  const auto person = first_chars(trim(staff_id.value_or("")), max_staff_id_chars);
  const std::lock_guard lock(mutex_);
  if (person.empty()) {
    presence_.erase(device_id);
  } else if (auto& entry = presence_[device_id]; entry.staff_id != person) {
    // Reached only when the person changes, so a repeated report keeps the first `since`. A new
    // entry's empty id differs from any person.
    entry = {.staff_id = person, .since = timestamp(clock_.now())};
  }
}

std::vector<ConnectedDevice> Connections::connected_device_list() {
  const std::lock_guard lock(mutex_);
  std::vector<ConnectedDevice> devices;
  for (const auto& [device_id, open] : streams_) {
    // `back()` needs a stream, and there is one: detaching erases a device along with its last.
    ConnectedDevice device{.device_id = device_id,
                           .address = open.back().address,
                           .app_version = open.back().app_version,
                           .stopped_at_seq = open.back().stopped_at_seq};
    if (const auto entry = presence_.find(device_id); entry != presence_.end()) {
      device.staff_id = entry->second.staff_id;
      device.signed_in_at = entry->second.since;
    }
    devices.push_back(std::move(device));
  }
  return devices;
}

}  // namespace tessaron::lan
