#pragma once

#include <atomic>
#include <mutex>
#include <stop_token>

#include "model/update.h"
#include "net/http_client.h"
#include "update/signature.h"

/// Checks the update feed and installs what it offers. A manifest (JSON) names the newest version, its notes
/// and publish date, and for each platform the package's https address, its size in bytes and its minisign
/// signature in base64. Only a package signed by the trusted key (the build's, or a test's), whose signed
/// comment names this product, this platform and the manifest's version, and that version newer than the
/// running one, is offered or installed; the feed itself is trusted for nothing.
namespace tessaron::update {

struct Limits {
  u64 most_package_bytes = u64{512} << 20;
  std::size_t most_manifest_bytes = 1 << 20;
  std::chrono::milliseconds connect_timeout{15'000};
  std::chrono::seconds stall_timeout{30};
  std::chrono::milliseconds manifest_timeout{30'000};
  std::chrono::milliseconds download_timeout{std::chrono::hours(2)};
};

/// What the updater works with, the same for every check and install of one run.
struct Setup {
  std::string running_version;
  std::string public_key;  ///< The minisign key file in base64; empty for none, and then nothing installs.
  std::string default_endpoint;
  fs::path data_directory;  ///< Downloads go to `updates/`, releases to `releases/`.
  /// Trusted beside the system's authorities, and "host:port:address:port" routes: for tests only.
  std::string authority_file;
  std::vector<std::string> connect_to;
  Limits limits;
  std::stop_token stop;
};

/// The update that the last successful check found.
struct PendingUpdate {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> published_at;
  std::string url;
  u64 size = 0;
  std::string signature;  ///< The text of the `.minisig` file.
};

/// The updater's state for one run of the application. Forgotten at the next start.
class UpdaterState {
 public:
  std::optional<PendingUpdate> pending() const;
  void replace(std::optional<PendingUpdate> update);

  /// Claims the one install that may run; false while another holds it.
  bool begin_install() { return !installing_.exchange(true); }
  void end_install() { installing_ = false; }

 private:
  mutable std::mutex lock_;
  std::optional<PendingUpdate> pending_;
  std::atomic<bool> installing_ = false;
};

/// Asks the manifest at `endpoint`, or the default one when it is absent or blank, and keeps what it offers.
Result<UpdateCheck> check(UpdaterState& state, net::HttpClient& http, const Setup& setup,
                          const std::optional<std::string>& endpoint);

/// Downloads, verifies and installs the pending update, reporting each piece received. Until it succeeds the
/// update stays pending. `on_step` hears the steps of the install after the download: "verifying" before the
/// package's signature is checked, then those that `install_release` tells.
Result<> install(UpdaterState& state, net::HttpClient& http, const Setup& setup,
                 const std::function<void(const UpdateProgress&)>& on_progress,
                 const std::function<void(std::string_view step)>& on_step = {});

}  // namespace tessaron::update
