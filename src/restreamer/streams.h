#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "restreamer/pull.h"

namespace tessaron::restreamer {

/// One socket's share of a stream: what it has still to send, in order.
class Viewer {
 public:
  struct Taken {
    std::optional<Video> video;
    std::vector<std::string> fragments;
    std::optional<std::string> ended;
  };

  Viewer(std::size_t queue_limit, std::function<void()> wake)
      : queue_limit_(queue_limit), wake_(std::move(wake)) {}

  /// Everything waiting, each fragment already on this viewer's own timeline.
  Taken take();

  void show(const Video& video);
  /// Queues the fragment. One that finds the queue full drops what waits and goes on from itself, a
  /// keyframe, as if the dropped time had not passed.
  void push(const Fragment& fragment);
  void end(std::string reason);

  /// How often the viewer fell so far behind that fragments were dropped.
  std::size_t skips() const;

 private:
  struct Queued {
    Fragment fragment;
    u64 shift;
  };

  const std::size_t queue_limit_;
  const std::function<void()> wake_;
  mutable std::mutex lock_;
  std::optional<Video> video_;
  std::deque<Queued> queue_;
  std::optional<u64> shift_;
  std::optional<std::string> ended_;
  std::size_t skips_ = 0;
};

/// The streams registered by name, each pulled once however many watch it. A pull starts with its first
/// viewer and ends a while after the last one has gone, or when its camera falls silent.
class Streams {
 public:
  explicit Streams(Limits limits) : limits_(limits) {}
  ~Streams();

  /// Registers a name, or gives it another source, which ends the pull of the old one.
  Result<> put(const std::string& name, Source source);

  struct Stream;

  /// A viewer and the stream it joined, which it leaves even after the name has been given another source.
  struct Watching {
    std::shared_ptr<Viewer> viewer;
    std::shared_ptr<Stream> stream;
  };

  enum class Refusal { Unknown, Full };
  /// Whether one more viewer would be taken now.
  std::optional<Refusal> refusal(std::string_view name) const;

  /// Adds a viewer, starting the pull when none runs. `wake` is called from other threads whenever the
  /// viewer has something new.
  Result<Watching> watch(std::string_view name, std::function<void()> wake);
  /// Once this has returned, the viewer's `wake` is never called again.
  void leave(const Watching& watching);

 private:
  std::shared_ptr<Stream> find(std::string_view name) const;

  const Limits limits_;
  mutable std::mutex lock_;
  std::map<std::string, std::shared_ptr<Stream>, std::less<>> streams_;
};

}  // namespace tessaron::restreamer
