#pragma once

#include <string>

#include "base/result.h"
#include "restreamer/config.h"
#include "restreamer/fragments.h"
#include "restreamer/source.h"

namespace tessaron::restreamer {

/// The camera's video as the player is told of it.
struct Video {
  /// The codec as MSE names it, "avc1.42C01E" or "hvc1…".
  std::string codec;
  std::string init_segment;
  int width = 0;
  int height = 0;
};

/// What a pull reports to, from the thread that runs it.
class PullHooks {
 public:
  virtual void on_video(Video video) = 0;
  virtual void on_fragment(Fragment fragment) = 0;
  /// Asked often, from within libavformat too: whether the pull should end now. It must not block.
  virtual bool should_stop() const = 0;

 protected:
  ~PullHooks() = default;
};

/// Pulls one camera's stream through libavformat and copies its H.264 or H.265 video, unchanged, into
/// fragmented MP4: an initialisation segment, then a fragment per keyframe. Only the network protocols that
/// the source's scheme needs are open to libavformat, so that nothing the camera answers can make it read a
/// local file or follow a playlist. Returns when `should_stop` says so; fails when the camera cannot be
/// reached, sends what cannot be copied, or is silent for `limits.silence`.
Result<> pull(const Source& source, const Limits& limits, PullHooks& hooks);

/// Sends libavformat's own messages, without any password, to the log.
void route_libav_log();

}  // namespace tessaron::restreamer
