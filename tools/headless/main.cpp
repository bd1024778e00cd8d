// The application without a window, for tests and front-end development. ARCHITECTURE.md gives its contract.

#include <csignal>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "base/version.h"
#include "platform/process.h"
#include "routes.h"
#include "update/built_in.h"

namespace tessaron::headless {
namespace {

constexpr std::string_view usage =
    "usage: tessaron-headless --data-dir DIR [--web-dir DIR] [--port PORT] [--token TOKEN]\n"
    "                         [--reach HOST=PORT]... [--trust-authority FILE] [--update-feed URL]\n"
    "                         [--trust-update-key FILE]"
    " [--app-version VERSION] [--restreamer-port PORT]";
// Bounds a request's body, and so a command's arguments, at 64 MiB: 64 << 20 is 67,108,864 bytes.
constexpr std::size_t max_argument_bytes = 64 << 20;
// Serves as each of the server's four connection limits, so a single peer may use up the whole
// allowance.
constexpr std::size_t max_connections = 2048;
constexpr std::size_t token_bytes = 24;

struct Options {
  fs::path data_directory;
  fs::path web_directory = TESSARON_WEB_DIST;
  u16 port = 0;
  // 24 random bytes make 48 hex digits, drawn anew for each process unless `--token` gives one.
  std::string token = hex(random_bytes(token_bytes));
  /// Stand-ins of outside services: their hosts go to local ports, under a test authority. No update feed
  /// unless one is named.
  app::OutsideReach outside_reach{.update_feed = ""};
  /// Another build's version, for tests of devices that run different builds.
  std::optional<std::string> app_version;
  /// Where this host's own restreamer listens, so that hosts running side by side each have their own.
  std::optional<u16> restreamer_port;
};

// `Example.com=8080` gives `example.com` and 8080. An empty host, port 0 or a port above 65535
// gives none.
std::optional<std::pair<std::string, u16>> host_and_port(std::string_view text) {
  const auto equals = text.rfind('=');
  if (equals == text.npos || equals == 0) return std::nullopt;
  const auto port = parse_integer(text.substr(equals + 1));
  if (!port || !std::in_range<u16>(*port) || *port == 0) return std::nullopt;
  return std::pair{ascii_lower(text.substr(0, equals)), static_cast<u16>(*port)};
}

struct Announcement {
  RECORD(Announcement);
  FIELD(std::string, url);
  FIELD(std::string, token);
};

// Reads the words as pairs of name and value. An unpaired last word or an empty value ends the
// loop with words left over, which the check after it refuses, as it does a missing `--data-dir`.
std::optional<Options> parse_options(std::span<char*> words) {
  Options options;
  for (; words.size() >= 2 && *words[1] != '\0'; words = words.subspan(2)) {
    const std::string_view name = words[0];
    const std::string value = words[1];
    if (name == "--data-dir") {
      options.data_directory = fs::absolute(value);
    } else if (name == "--web-dir") {
      options.web_directory = fs::absolute(value);
    } else if (name == "--token") {
      options.token = value;
    } else if (const auto reach = host_and_port(value); name == "--reach" && reach) {
      // A malformed value leaves `reach` empty, so `--reach` then falls through to the last branch
      // and is refused.
      options.outside_reach.loopback_hosts.push_back(*reach);
    } else if (name == "--app-version" && !value.empty()) {
      options.app_version = value;
    } else if (name == "--trust-authority") {
      options.outside_reach.authority_file = fs::absolute(value).string();
    } else if (name == "--update-feed") {
      options.outside_reach.update_feed = value;
    } else if (name == "--trust-update-key") {
      auto key = update::public_key_of_file(value);
      if (!key) {
        fmt::print(stderr, "{}\n", key.error().message);
        return std::nullopt;
      }
      options.outside_reach.update_key = *std::move(key);
    } else if (const auto port = parse_integer(value);
               name == "--port" && port && std::in_range<u16>(*port)) {
      options.port = static_cast<u16>(*port);
    } else if (name == "--restreamer-port" && port && std::in_range<u16>(*port) && *port != 0) {
      options.restreamer_port = static_cast<u16>(*port);
    } else {
      return std::nullopt;
    }
  }
  if (!words.empty() || options.data_directory.empty()) return std::nullopt;
  return options;
}

/// Blocks the signals that end the host, in this thread and in all that it starts.
sigset_t block_stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

Result<> serve(const Options& options) {
  // Writing to a connection that the client has closed then fails with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Comes before the server and the application start threads, which inherit the mask. A thread
  // without it could receive SIGTERM itself, and the default action would end the process before
  // `stop` is called.
  const auto stop_signals = block_stop_signals();

  Host host(options.data_directory, options.outside_reach);
  if (options.restreamer_port) host.set_restreamer_port(*options.restreamer_port);
  // The server's callbacks point at `routes`, which refers to `host`. Declared in this order, the
  // server is destroyed first.
  const Routes routes(host, options.token, options.web_directory);
  const auto server = TRY(net::Server::start({.port = options.port,
                                              .max_body_bytes = max_argument_bytes,
                                              .max_connections = max_connections,
                                              .max_connections_per_peer = max_connections,
                                              .max_waiting_strangers = max_connections,
                                              .max_waiting_strangers_per_peer = max_connections,
                                              // A browser opens connections before it has a request
                                              // for them, and closes those it did not use by itself.
                                              .head_timeout = std::chrono::seconds(20),
                                              .screen = std::bind_front(&Routes::screen, &routes)},
                                             std::bind_front(&Routes::answer, &routes)));

  // The port is known only once the server listens. Requests may already arrive before `run`;
  // `Host::invoke` holds them until an application runs.
  host.set_web_origin(fmt::format("http://127.0.0.1:{}", server->port()));

  // `sigwait` hands the signal to an ordinary thread, where `stop` may lock a mutex, which a
  // signal handler must not.
  std::jthread signal_watcher([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    host.stop();
  });
  // When a start fails, no signal need have come, and joining the watcher would wait for one.
  // Declared after the watcher, this runs before the join and ends its `sigwait`.
  const ScopeExit wake_watcher([&] { pthread_kill(signal_watcher.native_handle(), SIGTERM); });

  return host.run([&] {
    const auto url = fmt::format("http://127.0.0.1:{}", server->port());
    std::puts(json::to_text(Announcement{url, options.token}).c_str());
    // Output to a pipe is buffered, so without the flush a reader could wait in vain for the line,
    // which is printed again after each restart.
    std::fflush(stdout);
  });
}

}  // namespace
}  // namespace tessaron::headless

int main(int argc, char** argv) {
  using namespace tessaron::headless;
  tessaron::keep_new_files_private();
  const auto options = parse_options(std::span(argv, argc).subspan(1));
  if (!options) {
    fmt::print(stderr, "{}\n", usage);
    return 2;
  }
  // Set before `serve`, as `Host::run_once` compares this version with the installed release.
  if (options->app_version) tessaron::pose_as_app_version(*options->app_version);
  tessaron::platform::give_back_freed_memory_soon();
  const auto served = serve(*options);
  if (!served) fmt::print(stderr, "Failed to setup app: {}\n", served.error().describe());
  // 0 after a requested stop and 1 after a failure; refused arguments have already returned 2.
  return served ? 0 : 1;
}
