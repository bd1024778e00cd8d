/*
 * `run` opens, starts and destroys an application in a loop, one `run_once` per start, while other
 * threads call in. They meet at `phase_`, guarded by `mutex_` and signalled through `changed_`:
 * Starting, Running, Stopping, then Starting again, or Ended after a stop or a failed start.
 * `application_` is set only while Running, so `invoke` waits for that phase.
 */
#include "host.h"

#include <future>

#include "base/version.h"
#include "platform/folders.h"
#include "update/releases.h"

namespace tessaron::headless {

Result<> Host::run(FunctionRef<void()> started) {
  while (true) {
    const auto outcome = run_once(started);

    const std::lock_guard lock(mutex_);
    // By now `run_once` has destroyed its application. The streams end with the run, and a client
    // subscribes anew for the next.
    for (const auto& listening : std::exchange(streams_, {})) {
      if (const auto stream = listening.lock()) stream->close();
    }
    phase_ = stop_requested_ || !outcome ? Phase::Ended : Phase::Starting;
    changed_.notify_all();
    if (phase_ == Phase::Ended) return outcome;
  }
}

Result<> Host::run_once(FunctionRef<void()> started) {
  // As the installed program does, a start runs the newer of this build and the release installed beside it.
  const auto installed = update::current_release(update::releases_folder(data_directory_));
  if (installed && is_older_version(app_version(), *installed)) pose_as_app_version(*installed);

  auto secrets =
      platform::encrypted_file_secrets(data_directory_ / "secrets.bin", data_directory_ / "secrets.key");
  const auto application =
      TRY(app::Application::open(*this, {.data_directory = data_directory_,
                                         .downloads_directory = platform::downloads_directory(),
                                         .secrets = std::move(secrets),
                                         .outside_reach = outside_reach_}));
  app::log_to_data_directory(data_directory_);
  if (restreamer_port_) {
    auto place = application->services().restreamer.place();
    place.api_port = *restreamer_port_;
    application->services().restreamer.move_to(std::move(place));
  }

  const auto start = std::make_shared<std::promise<Result<>>>();
  // The callback owns a share of the promise, since this function may go on and return while
  // `set_value` is still finishing on another thread.
  application->start([start](Result<> outcome) { start->set_value(std::move(outcome)); });
  TRY(start->get_future().get());
  started();

  std::unique_lock lock(mutex_);
  application_ = application.get();
  phase_ = Phase::Running;
  changed_.notify_all();
  changed_.wait(lock, [this] { return phase_ == Phase::Stopping || stop_requested_; });
  phase_ = Phase::Stopping;
  application_ = nullptr;
  // Locals go in reverse order, so the lock is released before the application is destroyed, and
  // its shutdown can still call `broadcast`.
  return {};
}

void Host::stop() {
  const std::lock_guard lock(mutex_);
  stop_requested_ = true;
  changed_.notify_all();
}

void Host::restart() {
  const std::lock_guard lock(mutex_);
  if (phase_ == Phase::Running) phase_ = Phase::Stopping;
  changed_.notify_all();
}

std::optional<std::string> Host::invoke(std::string command, std::string arguments) {
  const auto answer = std::make_shared<std::promise<std::string>>();
  auto text = answer->get_future();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return phase_ == Phase::Running || phase_ == Phase::Ended; });
    if (phase_ == Phase::Ended) return std::nullopt;
    // Called under the lock so that `run_once` cannot clear `application_` meanwhile. The wait for
    // the answer comes after the lock is released, which leaves `broadcast` and `stop` free to
    // proceed.
    application_->invoke({std::move(command), std::move(arguments), main_window,
                          [answer](std::string envelope) { answer->set_value(std::move(envelope)); }});
  }
  return text.get();
}

std::shared_ptr<EventStream> Host::subscribe() {
  const auto stream = std::make_shared<EventStream>();
  std::unique_lock lock(mutex_);
  // A stream added while Stopping would be closed with the old run. Starting is let through, so a
  // subscriber also gets events broadcast during the start.
  changed_.wait(lock, [this] { return phase_ != Phase::Stopping; });
  if (phase_ == Phase::Ended) stream->close();
  streams_.push_back(stream);
  return stream;
}

void Host::broadcast(std::string message) {
  const std::lock_guard lock(mutex_);
  std::erase_if(streams_, [&](const std::weak_ptr<EventStream>& listening) {
    const auto stream = listening.lock();
    if (stream) stream->add(message);
    return !stream;
  });
}

}  // namespace tessaron::headless
