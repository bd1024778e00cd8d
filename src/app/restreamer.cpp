/*
 * Starts, probes and ends the restreamer process, and cleans up the stream addresses meant for it.
 * A start first probes the address and uses whatever answers; otherwise it ends the child it
 * holds, writes a new configuration, spawns the program and probes until it answers. Each child
 * has a pump thread that drains its output and logs its exit. Starts take turns on one mutex,
 * while a second one guards the place, the child and the pumps for short moments.
 */
#include "app/restreamer.h"

#include "app/application.h"
#include "base/log.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;

constexpr auto probe_timeout = 700ms;
// The pauses alone add up to 20 × 150 ms = 3 s; if each probe also runs into its 700 ms timeout, a
// failed start takes about 17 s.
constexpr int start_probes = 20;
constexpr auto start_probe_pause = 150ms;
/// A version answer is a small object.
constexpr std::size_t max_probe_bytes = 64 * 1024;

constexpr std::string_view supported_schemes[] = {"rtsp://", "rtsps://", "rtspx://", "http://", "https://"};

std::string describe(const platform::ChildExit& exit) {
  const auto or_none = [](const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string("none");
  };
  return fmt::format("exit code {}, signal {}", or_none(exit.code), or_none(exit.signal));
}

}  // namespace

std::string RestreamerPlace::base_url() const {
  return fmt::format("http://{}:{}", host, api_port);
}

RestreamerState::~RestreamerState() {
  // Must precede the guard, since it takes the same non-recursive lock, and must precede the
  // clearing, which joins the pump threads: a pump returns only when its child's output ends.
  kill_restreamer_child(*this);
  // Each pump ends with its restreamer's output, and collects the process.
  const std::lock_guard lock(lock_);
  pumps_.clear();
}

RestreamerPlace RestreamerState::place() const {
  const std::lock_guard lock(lock_);
  return place_;
}

void RestreamerState::move_to(RestreamerPlace place) {
  const std::lock_guard lock(lock_);
  place_ = std::move(place);
}

std::optional<pid_t> RestreamerState::held_pid() const {
  const std::lock_guard lock(lock_);
  if (!child_) return std::nullopt;
  return child_->pid();
}

std::optional<std::string> probe_restreamer_version(net::HttpClient& http, std::string_view base_url,
                                                    std::stop_token stop) {
  const auto response = http.send({.url = std::string(base_url) + "/api",
                                   .timeout = probe_timeout,
                                   .connect_timeout = probe_timeout,
                                   .max_body_bytes = max_probe_bytes,
                                   .stop = std::move(stop)});
  if (!response || !response->ok()) return std::nullopt;
  const auto body = json::parse(response->body);
  // An answer that is not JSON still proves that something listens there, so it gives an empty
  // version rather than none.
  if (!body) return std::string();
  return (*body)["version"].string_or();
}

Result<std::string> restreamer_config_path(Application& application) {
  const auto& directory = application.data_directory();
  if (const auto made = make_directories(directory); !made)
    return failed("could not create {}: {}", directory.string(), made.error().message);
  const auto place = application.services().restreamer.place();
  const auto file = directory / "restreamer.yaml";
  const auto content = fmt::format(
      "api:\n  listen: {}\n  origin: {}\nrtsp:\n  listen: \"\"\nsrtp:\n  listen: \"\"\nwebrtc:\n  listen: {}\n",
      backslash_quoted(fmt::format("{}:{}", place.host, place.api_port)),
      backslash_quoted(application.shell().web_origin()),
      backslash_quoted(fmt::format(":{}", place.webrtc_port)));
  if (const auto written = write_file_atomically(file, content, FileAccess::OwnerOnly); !written)
    return failed("could not write {}: {}", file.string(), written.error().message);
  return with_invalid_utf8_replaced(file.string());
}

Result<std::string> start_restreamer_sidecar(Application& application) {
  auto& state = application.services().restreamer;
  auto& http = application.services().http;
  const auto stop = application.stop_token();
  // Taken before the state's other lock and held through the probes; that other lock stays free
  // meanwhile, so place() and held_pid() need not wait for a start to finish.
  const std::lock_guard turn(state.start_turn_);

  const auto base_url = state.place().base_url();
  if (probe_restreamer_version(http, base_url, stop)) return base_url;

  // One that was started and never answered, or has stopped answering, gives way to the new one, and is
  // gone before the new one asks for its port.
  kill_restreamer_child(state);

  const auto config = TRY(restreamer_config_path(application));
  const auto program = application.shell().sidecar_program(restreamer_program);
  if (!program) return failed("the restreamer is not bundled with this build: {}", program.error().message);
  auto spawned = platform::ChildProcess::spawn(*program, {"-config", config});
  if (!spawned) return failed("could not start the restreamer: {}", spawned.error().message);
  // Shared between the state and the pump thread, so the process object lives until both have let
  // go of it.
  const std::shared_ptr<platform::ChildProcess> child = *std::move(spawned);

  {
    const std::lock_guard lock(state.lock_);
    // Destroying a pump joins its thread. Only those whose flag is set are dropped, and setting it
    // is the thread's last step, so the join does not hold up the lock.
    std::erase_if(state.pumps_, [](const RestreamerState::Pump& pump) { return pump.done->load(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    state.pumps_.push_back({.thread = std::jthread([child, done] {
                              pump_restreamer_output(*child);
                              *done = true;
                            }),
                            .done = done});
    state.child_ = child;
  }

  for (int probe = 0; probe < start_probes; ++probe) {
    if (probe_restreamer_version(http, base_url, stop)) return base_url;
    // The application is ending: the remaining probes are given up, and the caller gets the same
    // failure as after the twentieth.
    if (stop.stop_requested()) break;
    std::this_thread::sleep_for(start_probe_pause);
  }
  return failed("the restreamer did not start listening");
}

void kill_restreamer_child(RestreamerState& state) {
  std::shared_ptr<platform::ChildProcess> child;
  {
    const std::lock_guard lock(state.lock_);
    // Taking the child out under the lock means that only one caller gets to end it. The kill and
    // the wait then run unlocked, so that a slow exit does not block the state's other users.
    child = std::exchange(state.child_, nullptr);
  }
  if (!child) return;
  child->kill();
  child->wait();
}

void pump_restreamer_output(platform::ChildProcess& child) {
  // Each piece is read, even those that are not logged, so that the child's output does not back
  // up.
  while (const auto piece = child.read_output()) {
    const auto text = with_invalid_utf8_replaced(*piece);
    // Case-sensitive, and judged on a whole piece of output: one match logs everything in that
    // piece.
    if (text.find("ERR") == std::string::npos && text.find("error") == std::string::npos) continue;
    log::warn("restreamer: {}", trim(without_credentials(text)));
  }
  log::warn("restreamer exited: {}", describe(child.wait()));
}

std::string trim_base_url(std::string_view text) {
  auto trimmed = trim(text);
  while (trimmed.ends_with('/')) trimmed.pop_back();
  return trimmed;
}

bool is_supported_stream_source(std::string_view text) {
  const auto lowered = ascii_lower(trim(text));
  return std::ranges::any_of(supported_schemes,
                             [&](std::string_view scheme) { return lowered.starts_with(scheme); });
}

std::string clean_stream_source_query(std::string_view text) {
  const auto mark = text.find('?');
  if (mark == std::string_view::npos) return std::string(text);
  std::vector<std::string> kept;
  for (const auto item : split(text.substr(mark + 1), '&')) {
    if (!item.starts_with("enableSrtp")) kept.emplace_back(item);
  }
  auto cleaned = std::string(text.substr(0, mark));
  if (!kept.empty()) cleaned += "?" + join(kept, "&");
  return cleaned;
}

}  // namespace tessaron::app
