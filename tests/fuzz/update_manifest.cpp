// Whatever the update feed serves, a check offers a version or fails, and an install of what it offered puts
// a verified release in place or fails, never crashing and never writing outside the data folder. The input
// is the manifest, then "\n%%\n" and the package; "$FEED" in the manifest stands for the feed's address.

#include <set>

#include "base/encoding.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "net/server.h"
#include "net/tls.h"
#include "support/support.h"
#include "update/updater.h"

namespace tessaron::test {
namespace {

/// The repository's test key, which signed the seeds.
constexpr std::string_view public_key_file =
    "untrusted comment: minisign public key 9B60CD6503FEEE43\n"
    "RWRD7v4DZc1gmxOIF8hxq0ftge8bVwZN7q9OBZoQB/YE45p+GRT/xnoF\n";

class Feed {
 public:
  Feed() {
    log::set_level(log::Level::Error);
    server_ = must(net::Server::start({.tls = must(net::make_self_signed_identity("feed.test"))},
                                      [this](const net::Request& request) {
                                        const std::scoped_lock lock(mutex_);
                                        if (request.path == "/manifest.json")
                                          return net::Response::json(200, manifest_);
                                        if (request.path == "/package.tar.zst")
                                          return net::Response::text(200, package_);
                                        return net::Response::text(404, "");
                                      }));
  }

  void serve(std::string_view input) {
    constexpr std::string_view separator = "\n%%\n";
    const auto at = input.find(separator);
    const std::scoped_lock lock(mutex_);
    manifest_ = replace_all(input.substr(0, at), "$FEED", url());
    package_ = at == input.npos ? "" : std::string(input.substr(at + separator.size()));
  }

  std::string url() const { return fmt::format("https://127.0.0.1:{}", server_->port()); }

 private:
  std::mutex mutex_;
  std::string manifest_;
  std::string package_;
  std::unique_ptr<net::Server> server_;
};

/// Every path under the folder, to see that nothing was written beside it.
std::set<std::string> paths_under(const fs::path& folder) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path().string());
  return paths;
}

void check(std::string_view input) {
  static Feed feed;
  static net::HttpClient http(net::Trust::any_certificate());
  static TempDir around;
  feed.serve(input);

  const auto data = around.path() / "data";
  fs::remove_all(data);
  fs::create_directories(data);
  const update::Setup setup{.running_version = "1.5.0",
                            .public_key = base64(public_key_file),
                            .default_endpoint = feed.url() + "/manifest.json",
                            .data_directory = data,
                            .limits = {.most_package_bytes = 1 << 20,
                                       .connect_timeout = std::chrono::seconds(2),
                                       .stall_timeout = std::chrono::seconds(2),
                                       .manifest_timeout = std::chrono::seconds(5),
                                       .download_timeout = std::chrono::seconds(5)}};
  update::UpdaterState state;
  const auto checked = update::check(state, http, setup, std::nullopt);
  if (checked && checked->available) {
    if (!state.pending()) std::abort();
    (void)update::install(state, http, setup, [](const UpdateProgress&) {});
  }
  for (const auto& path : paths_under(around.path())) {
    if (!path.starts_with(data.string())) {
      fmt::print(stderr, "the update wrote {} outside its data folder\n", path);
      std::abort();
    }
  }
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
