/*
 * Fans one camera's pull out to the viewers of its name. The pull's thread calls a stream's hooks,
 * which pass video and fragments to each viewer's queue and wake it; the socket's side then takes
 * what waits. Three locks nest in one direction: the registry's is released before a stream's is
 * taken, and a viewer's is taken inside its stream's. A stream is held by shared pointer, so a
 * viewer can still leave one that its name no longer points to.
 */
#include "restreamer/streams.h"

#include "base/log.h"

namespace tessaron::restreamer {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// The video is handed over once and the queue is emptied, but the end's reason stays and comes
// with each later call too.
Viewer::Taken Viewer::take() {
  std::lock_guard hold(lock_);
  Taken taken{.video = std::exchange(video_, std::nullopt), .fragments = {}, .ended = ended_};
  for (const auto& queued : queue_) taken.fragments.push_back(shifted(queued.fragment, queued.shift));
  queue_.clear();
  return taken;
}

void Viewer::show(const Video& video) {
  {
    std::lock_guard hold(lock_);
    video_ = video;
  }
  // Called after `lock_` is released, so that a wake may call `take` directly. The stream's lock
  // is still held when the stream is the caller, so a wake must not call `leave` or `watch` for
  // that stream.
  wake_();
}

void Viewer::push(const Fragment& fragment) {
  {
    std::lock_guard hold(lock_);
    // The first fragment's decode time becomes the origin of this viewer's timeline, however long
    // the pull has run.
    if (!shift_) shift_ = fragment.decode_time;
    if (queue_.size() >= queue_limit_) {
      // The dropped time is taken out of this viewer's timeline, so that its player sees no gap.
      const u64 dropped_from = queue_.front().fragment.decode_time;
      // With an origin of 1000 and 2000 and 3000 waiting in a queue of two, a fragment at 4000
      // moves the origin to 3000. It then lies 1000 after the origin, just where the dropped 2000
      // would have been.
      if (fragment.decode_time > dropped_from) *shift_ += fragment.decode_time - dropped_from;
      queue_.clear();
      ++skips_;
    }
    queue_.push_back({fragment, *shift_});
  }
  wake_();
}

void Viewer::end(std::string reason) {
  {
    std::lock_guard hold(lock_);
    // The first reason is kept: after a change of source, the old pull's own ending does not
    // replace it.
    if (!ended_) ended_ = std::move(reason);
  }
  wake_();
}

std::size_t Viewer::skips() const {
  std::lock_guard hold(lock_);
  return skips_;
}

/// A registered stream and, while anyone watches, its pull.
struct Streams::Stream final : PullHooks {
  explicit Stream(Source source, const Limits& limits) : source(std::move(source)), limits(limits) {}
  ~Stream() { stop_pull(); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  void on_video(Video found) override {
    std::lock_guard hold(lock);
    video = std::move(found);
    for (const auto& viewer : viewers) viewer->show(*video);
  }

  void on_fragment(Fragment fragment) override {
    std::lock_guard hold(lock);
    for (const auto& viewer : viewers) viewer->push(fragment);
  }

  // Reads atomics and takes no lock, so it cannot block the pull's thread. `idle_since` is loaded
  // once, so that the test for 0 and the subtraction see the same value.
  bool should_stop() const override {
    if (stop_asked) return true;
    const auto since = idle_since.load();
    return since != 0 && Clock::now().time_since_epoch().count() - since >
                             std::chrono::duration_cast<Clock::duration>(limits.linger).count();
  }

  /// Starts the pull unless it runs. Holds `lock`.
  void start_pull() {
    if (pulling) return;
    // The old thread cleared `pulling` under `lock` as its last work, so it needs the lock no more
    // and joining it here cannot deadlock.
    if (puller.joinable()) puller.join();
    pulling = true;
    stop_asked = false;
    // A new pull may find another codec or size, so a viewer must not be shown the last pull's
    // video.
    video.reset();
    puller = std::thread([this, source = this->source] {
      const auto outcome = pull(source, limits, *this);
      if (outcome) log::info("stream {}: nobody watches, the pull has ended", source.shown());
      // At the error level, which the application copies into its own log.
      if (!outcome) log::error("stream {}: {}", source.shown(), outcome.error().message);
      std::lock_guard hold(lock);
      const auto reason = outcome ? std::string("the stream ended") : outcome.error().message;
      for (const auto& viewer : viewers) viewer->end(reason);
      pulling = false;
    });
  }

  /// Ends the pull and waits for it. Must not hold `lock`.
  void stop_pull() {
    // Set before the join, which would otherwise wait until the pull ended for some other reason.
    stop_asked = true;
    std::thread ending;
    {
      std::lock_guard hold(lock);
      // Moved out under the lock but joined outside it, because the ending thread takes `lock` to
      // tell its viewers. A second call finds nothing left to join.
      ending = std::move(puller);
    }
    if (ending.joinable()) ending.join();
  }

  Source source;
  // Refers to the limits inside `Streams`, whose destructor therefore waits for the pulls of the
  // streams it still holds.
  const Limits& limits;
  std::mutex lock;
  std::vector<std::shared_ptr<Viewer>> viewers;
  std::optional<Video> video;
  bool pulling = false;
  std::thread puller;
  std::atomic<bool> stop_asked = false;
  /// When the last viewer left, on the steady clock; 0 while someone watches.
  std::atomic<Clock::rep> idle_since = 0;
};

Streams::~Streams() {
  std::map<std::string, std::shared_ptr<Stream>, std::less<>> ending;
  {
    std::lock_guard hold(lock_);
    ending.swap(streams_);
  }
  for (const auto& [name, stream] : ending) stream->stop_pull();
}

std::shared_ptr<Streams::Stream> Streams::find(std::string_view name) const {
  std::lock_guard hold(lock_);
  const auto found = streams_.find(name);
  return found == streams_.end() ? nullptr : found->second;
}

Result<> Streams::put(const std::string& name, Source source) {
  std::shared_ptr<Stream> replaced;
  {
    std::lock_guard hold(lock_);
    auto& slot = streams_[name];
    if (slot && slot->source.url == source.url) return {};
    // The lookup has already added the name, so with a limit of 8 a ninth name makes the size 9;
    // its empty slot is removed again. A known name can change its source even at the limit.
    if (!slot && streams_.size() > limits_.streams) {
      streams_.erase(name);
      return failed("no more than {} streams", limits_.streams);
    }
    replaced = std::exchange(slot, std::make_shared<Stream>(std::move(source), limits_));
  }
  if (replaced) {
    {
      // Its viewers leave it, not the name, so that none is woken after it has gone.
      std::lock_guard hold(replaced->lock);
      for (const auto& viewer : replaced->viewers) viewer->end("the stream's source changed");
    }
    // Waits for the old pull with neither lock held, so other names stay usable meanwhile.
    replaced->stop_pull();
  }
  return {};
}

// The answer can be out of date at once, so `watch` checks both conditions again.
std::optional<Streams::Refusal> Streams::refusal(std::string_view name) const {
  const auto stream = find(name);
  if (!stream) return Refusal::Unknown;
  std::lock_guard hold(stream->lock);
  if (stream->viewers.size() >= limits_.viewers_per_stream) return Refusal::Full;
  return std::nullopt;
}

Result<Streams::Watching> Streams::watch(std::string_view name, std::function<void()> wake) {
  auto stream = find(name);
  if (!stream) return failed("no stream is registered as {}", name);
  std::lock_guard hold(stream->lock);
  if (stream->viewers.size() >= limits_.viewers_per_stream)
    return failed("no more than {} viewers of one stream", limits_.viewers_per_stream);
  auto viewer = std::make_shared<Viewer>(limits_.queued_fragments, std::move(wake));
  stream->viewers.push_back(viewer);
  // Cleared before the pull starts, or the new pull could read the old idle time and end itself.
  stream->idle_since = 0;
  stream->start_pull();
  // A viewer that joins a running pull missed `on_video`, so it gets the stored video here, ahead
  // of any fragment, as the lock is still held.
  if (stream->video) viewer->show(*stream->video);
  return Watching{.viewer = std::move(viewer), .stream = std::move(stream)};
}

void Streams::leave(const Watching& watching) {
  Stream& stream = *watching.stream;
  std::lock_guard hold(stream.lock);
  std::erase(stream.viewers, watching.viewer);
  // The pull is not stopped here: `should_stop` measures the linger from this moment, and a viewer
  // who joins in time finds it still running.
  if (stream.viewers.empty()) stream.idle_since = Clock::now().time_since_epoch().count();
}

}  // namespace tessaron::restreamer
