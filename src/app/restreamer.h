#pragma once

#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "net/http_client.h"
#include "platform/child_process.h"

/// This device's own restreamer, the program that ships beside the application and turns the cameras'
/// streams into live views for the web views: where it listens, how it is started on demand and stopped with
/// the application, and the texts that the camera stream commands hand it.
namespace tessaron::app {

class Application;

/// The program's name beside the application's.
inline constexpr std::string_view restreamer_program = "tessaron-restreamer";

/// Where this device's restreamer answers: its API and media sockets on the loopback interface alone.
struct RestreamerPlace {
  std::string host = "127.0.0.1";
  u16 api_port = 11984;
  u16 webrtc_port = 18555;

  /// "http://127.0.0.1:11984", without a trailing slash.
  std::string base_url() const;
};

/// The restreamer that this process started, kept until the application ends, which ends it too. A
/// restreamer that was already answering when it was first needed is used as it is and never stopped.
class RestreamerState {
 public:
  RestreamerState() = default;
  RestreamerState(const RestreamerState&) = delete;
  RestreamerState& operator=(const RestreamerState&) = delete;
  ~RestreamerState();

  RestreamerPlace place() const;
  /// For tests, which keep the venue's port free. Takes effect at the next start.
  void move_to(RestreamerPlace place);

  /// The process of the restreamer held; none before the first start and after the last stop.
  std::optional<pid_t> held_pid() const;

 private:
  friend Result<std::string> start_restreamer_sidecar(Application& application);
  friend void kill_restreamer_child(RestreamerState& state);

  struct Pump {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  /// Held across a whole start, so that two never overlap and the second finds the first's restreamer.
  std::mutex start_turn_;
  /// The restreamer lock: held only to store or take the child.
  mutable std::mutex lock_;
  RestreamerPlace place_;
  std::shared_ptr<platform::ChildProcess> child_;
  std::vector<Pump> pumps_;
};

/// The base URL of a restreamer that answers: this device's own, started when nothing answers at its
/// address. Fails in the words that the camera screens show: "the restreamer did not start listening" when
/// it has not answered within 20 probes 150 ms apart.
Result<std::string> start_restreamer_sidecar(Application& application);

/// Ends the restreamer that this process started, if it still holds one, and returns once it has gone. The
/// application's end calls it.
void kill_restreamer_child(RestreamerState& state);

/// What answers at `base_url` + "/api" within 700 ms: none when nothing did, its version otherwise (empty
/// when it names none, which still means it is there).
std::optional<std::string> probe_restreamer_version(net::HttpClient& http, std::string_view base_url,
                                                    std::stop_token stop = {});

/// Writes `restreamer.yaml` into the data directory, readable by its owner alone, and answers its path. It
/// holds where the restreamer listens and which pages may use it; never a stream or a credential.
Result<std::string> restreamer_config_path(Application& application);

/// Drains what the restreamer writes until it ends: its error lines reach the log, every address in them
/// without its credentials, and then its exit.
void pump_restreamer_output(platform::ChildProcess& child);

/// Without white space around it and without every trailing "/"; empty means this device's own.
std::string trim_base_url(std::string_view text);

/// Whether the address, trimmed and in any letter case, begins with rtsp, rtsps, rtspx, http or https.
bool is_supported_stream_source(std::string_view text);

/// The address without the query items whose names begin with "enableSrtp", and without its "?" when
/// none is left.
std::string clean_stream_source_query(std::string_view text);

}  // namespace tessaron::app
