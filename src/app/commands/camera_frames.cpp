// The cameras' stills and live streams as the master hands them out. On the master the front end is the
// camera host: it polls what is wanted, publishes pictures and marks the streams it has registered with its
// restreamer. Every device reads pictures the same way, the master from its own cache and a replica from the
// master's.

#include "model/camera_frames.h"
#include "app/command.h"
#include "app/master_runtime.h"
#include "app/replica_runtime.h"
#include "base/encoding.h"
#include "base/log.h"

namespace tessaron::app {
namespace {

Result<std::optional<CameraFrame>> camera_frame(Call& call, const std::string& key) {
  std::shared_ptr<lan::MasterClient> master;
  {
    const auto lease = call.runtime().lease();
    TRY(lease.require_role());
    if (auto* hub = hub_of(lease)) {
      auto frame = hub->frames.cached_camera_frame(key);
      if (!frame) return std::nullopt;
      return CameraFrame{.content_type = std::move(frame->content_type),
                         .body_base64 = base64(frame->body),
                         .age_ms = frame->age_ms};
    }
    if (const auto* replica = lease.as<ReplicaRuntime>()) master = replica->client();
  }
  if (!master) return std::nullopt;
  // A picture that does not come is only a picture missed: the view asks again in a moment.
  auto fetched = master->fetch_camera_frame(key);
  if (fetched) return *std::move(fetched);
  log::debug("frame fetch failed: {}", fetched.error().message);
  return std::nullopt;
}
SLOW_COMMAND(
    camera_frame, "key",
    "One camera's latest picture, the same on every device: the master reads its own frame cache, a "
    "replica asks the master. Null means nothing is cached yet; asking registers the want, so the first "
    "call for a camera nobody was watching comes back empty and a later one carries a picture.");

Result<std::vector<std::string>> camera_frames_wanted(Call& call) {
  const auto lease = call.runtime().lease();
  auto* hub = hub_of(lease);
  return hub ? hub->frames.wanted_frame_keys() : std::vector<std::string>{};
}
COMMAND(camera_frames_wanted, "",
        "The cameras that somebody, here or on any other device, wants pictures of now. The master's camera "
        "host keeps exactly those warm; elsewhere the list is empty.");

Result<> camera_frame_publish(Call& call, const std::string& key, const std::string& content_type,
                              const std::string& body_base64) {
  auto body = from_base64(body_base64);
  if (!body) return failed("frame was not base64");
  const auto lease = call.runtime().lease();
  TRY(lease.require_role());
  auto* hub = hub_of(lease);
  if (!hub) return failed("only the master fetches camera frames");
  return hub->frames.store_camera_frame(key, content_type, *std::move(body));
}
COMMAND(camera_frame_publish, "key, contentType, bodyBase64",
        "Stores the picture that the master has just fetched of a camera, at most 2 MiB, in place of its "
        "earlier one: the only way a picture reaches the other devices. Master only.");

Result<std::vector<std::string>> camera_streams_wanted(Call& call) {
  const auto lease = call.runtime().lease();
  auto* hub = hub_of(lease);
  return hub ? hub->live_streams.wanted_live_keys() : std::vector<std::string>{};
}
COMMAND(camera_streams_wanted, "",
        "The cameras that somebody wants live now. The master's camera host registers each with its "
        "restreamer and marks it ready; elsewhere the list is empty.");

Result<> camera_stream_mark_ready(Call& call, const std::string& key, const std::string& base_url) {
  const auto lease = call.runtime().lease();
  auto* hub = hub_of(lease);
  if (!hub) return failed("only the master prepares camera streams");
  return hub->live_streams.set_live_ready(key, base_url);
}
COMMAND(camera_stream_mark_ready, "key, baseUrl",
        "Records that the master has registered this camera with the restreamer at `baseUrl`, so that other "
        "devices may be relayed to it for the next minute. Master only.");

}  // namespace
}  // namespace tessaron::app
