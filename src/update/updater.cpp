/*
 * Asks an update feed for a newer release and installs the one it offered. `check` fetches the
 * manifest, tests its signed promise and stores the offer in `UpdaterState`; `install` takes the
 * offer from there, so a successful check has to come first. The package is then downloaded and
 * hashed in one pass, verified by its digest and handed to `install_release`. The trusted comment
 * is checked in both phases, while the package's own bytes are checked only in the second.
 * Failures come back as results, and the two entry points also log those of the feed and of the
 * install.
 */
#include "update/updater.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "base/version.h"
#include "json/json.h"
#include "platform/folders.h"
#include "update/built_in.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::update {
namespace {

constexpr int most_redirects = 5;

// `size` does double duty: it is held against the limit before the download, and the download must
// then match it to the byte.
struct ManifestPackage {
  RECORD(ManifestPackage, "One platform's package.");
  FIELD(std::string, url);
  FIELD(u64, size, "In bytes.");
  FIELD(std::string, signature, "The package's .minisig file, in base64.");
};

// `platforms` is keyed by platform name. `offer_of` looks up only this build's entry, so a fault
// in the address or signature of another platform's package does not matter here.
struct Manifest {
  RECORD(Manifest, "What the update feed offers.");
  FIELD(std::string, version);
  FIELD(std::optional<std::string>, notes);
  FIELD(std::optional<std::string>, published_at);
  FIELD(json::Map<ManifestPackage>, platforms, defaulted);
};

/// That a signature was made by our key for this product and platform at `version`, above the running one.
Result<Signature> signed_for(const PublicKey& key, std::string_view signature_text, std::string_view version,
                             std::string_view running_version) {
  auto signature = TRY(parse_signature(signature_text));
  // The comment must be verified before its fields are read, since everything below relies on what
  // it says.
  TRY(verify_comment(key, signature));
  const auto release = TRY(signed_release(signature.trusted_comment));
  if (release.product != product_name) return failed("the package is signed for {}", release.product);
  if (release.platform != platform_name) return failed("the package is signed for {}", release.platform);
  // The manifest's version is not signed itself. Tying it to the signed one keeps an older package
  // from being offered under a higher number.
  if (release.version != version)
    return failed("the package is signed as version {}, not as the manifest's {}", release.version, version);
  // Equal versions are refused as well as older ones. The running version is an input, so an offer
  // that was good when it was found can fail here at install time.
  if (!is_newer_release(version, running_version))
    return failed("version {} is not newer than the running {}", version, running_version);
  return signature;
}

// A build without a key gets its own message, apart from that of a key that does not parse.
Result<PublicKey> trusted_key(const Setup& setup) {
  if (setup.public_key.empty()) return failed("{}", no_trusted_key);
  auto key = parse_public_key(setup.public_key);
  if (!key) return failed("updater: {}", key.error().message);
  return key;
}

// A transport failure, a status that is not a success and a body that does not parse all become
// failures. The body is capped by `most_manifest_bytes`, as it is held in memory whole, unlike the
// package.
Result<Manifest> fetch_manifest(net::HttpClient& http, const Setup& setup, const std::string& endpoint) {
  const auto response = TRY(http.send({.url = endpoint,
                                       .timeout = setup.limits.manifest_timeout,
                                       .connect_timeout = setup.limits.connect_timeout,
                                       .stall_timeout = setup.limits.stall_timeout,
                                       .max_redirects = most_redirects,
                                       .max_body_bytes = setup.limits.most_manifest_bytes,
                                       .stop = setup.stop,
                                       .authority_file = setup.authority_file,
                                       .connect_to = setup.connect_to,
                                       .https_only = true}));
  if (!response.ok()) return failed("the feed answered {}", response.status);
  auto manifest = json::from_text<Manifest>(response.body);
  if (!manifest) return failed("the manifest does not read: {}", manifest.error().message);
  return manifest;
}

/// What the manifest offers this build: nothing when it is current.
Result<std::optional<PendingUpdate>> offer_of(const Manifest& manifest, const PublicKey& key,
                                              const Setup& setup) {
  // There are three outcomes: none when this platform has no package or the version is not newer,
  // a failure when a newer one is offered but cannot be accepted, and otherwise the update.
  const auto package = manifest.platforms.find(std::string(platform_name));
  if (package == manifest.platforms.end() || !is_newer_release(manifest.version, setup.running_version))
    return std::nullopt;
  // Installed again, it would fail as it did and be left again, with the database put back each time.
  if (is_release_bad(releases_folder(setup.data_directory), manifest.version))
    return failed("version {} could not start on this device before, and is not installed again",
                  manifest.version);
  const auto url = net::parse_absolute_url(package->second.url);
  if (!url || url->scheme != "https") return failed("the package's address is no https URL");
  if (package->second.size > setup.limits.most_package_bytes)
    return failed("the package has {} bytes, more than the {} that an update may have", package->second.size,
                  setup.limits.most_package_bytes);
  const auto signature = from_base64(package->second.signature);
  if (!signature) return failed("the package's signature is not base64");
  // Only the verdict is used here. The signature travels on as text in the pending update and is
  // parsed and checked afresh before the download.
  TRY(signed_for(key, *signature, manifest.version, setup.running_version));
  // A date that does not parse is dropped and does not fail the offer, since it is only
  // information for the user.
  const bool dated = manifest.published_at && parse_timestamp(*manifest.published_at);
  return PendingUpdate{.version = manifest.version,
                       .notes = manifest.notes,
                       .published_at = dated ? manifest.published_at : std::nullopt,
                       .url = package->second.url,
                       .size = package->second.size,
                       .signature = *signature};
}

// The name is fixed, so the download that writes the file and the cleanup that removes it agree
// without passing a path around.
fs::path package_file(const Setup& setup) {
  return setup.data_directory / "updates" / "package.tar.zst";
}

/// The package on disk, and its digest taken on the way.
struct Downloaded {
  fs::path file;
  std::string digest;
};

Result<Downloaded> download(net::HttpClient& http, const Setup& setup, const PendingUpdate& update,
                            const std::function<void(const UpdateProgress&)>& on_progress) {
  const auto folder = setup.data_directory / "updates";
  TRY(make_directories(setup.data_directory));
  // The folder must be claimed before it is emptied and written to, so that nothing is deleted or
  // created in one that cannot be claimed.
  if (auto claimed = platform::claim_private_folder(folder); !claimed)
    return failed("the download folder {} cannot be used: {}", folder.string(), claimed.error().message);
  // Whatever an earlier download left: only one runs at a time.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);

  Downloaded downloaded{.file = package_file(setup)};
  // The folder was just emptied, so `O_EXCL` turns a file that is still or again there into an
  // error instead of writing into it. `O_NOFOLLOW` refuses a link at that name, and mode 0600
  // leaves the file to its owner.
  const int descriptor =
      ::open(downloaded.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return system_failure(errno);
  // Set up right after the open, so that each of the returns below closes the descriptor.
  const ScopeExit close([&] { ::close(descriptor); });

  Digest digest(Hash::Blake2b512);
  u64 received = 0;
  std::optional<u64> announced;
  // Refuses an oversized package by its header, before the body is written. Without a content
  // length `announced` stays none, and progress is reported without a total.
  const auto on_head = [&](const net::ClientResponse& response) -> Result<> {
    if (const auto length = response.headers.find("content-length"); length != response.headers.end())
      announced = parse_unsigned(length->second);
    if (announced && *announced > update.size)
      return failed("the download announces {} bytes, more than the manifest's {}", *announced, update.size);
    return {};
  };
  const auto on_body = [&](std::string_view piece) -> Result<> {
    received += piece.size();
    // Counted before writing, so the file never grows past the promised size: with a size of 1000
    // and 900 bytes received, a piece of 200 makes 1100 and fails unwritten.
    if (received > update.size)
      return failed("the download is larger than the manifest's {} bytes", update.size);
    digest.update(piece);
    // `write` may take only part of a piece, so the loop goes on from where it stopped. A call
    // interrupted by a signal is repeated without advancing.
    for (std::size_t written = 0; written < piece.size();) {
      const auto wrote = ::write(descriptor, piece.data() + written, piece.size() - written);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return system_failure(errno);
      written += static_cast<std::size_t>(wrote);
    }
    on_progress(UpdateDownloading{.downloaded = received, .total = announced});
    return {};
  };
  // No body limit is passed, because the body goes to `on_body`, which enforces the exact size of
  // this package.
  const auto response = TRY(http.send({.url = update.url,
                                       .timeout = setup.limits.download_timeout,
                                       .connect_timeout = setup.limits.connect_timeout,
                                       .stall_timeout = setup.limits.stall_timeout,
                                       .max_redirects = most_redirects,
                                       .stop = setup.stop,
                                       .authority_file = setup.authority_file,
                                       .connect_to = setup.connect_to,
                                       .https_only = true,
                                       .on_head = on_head,
                                       .on_body = on_body}));
  if (!response.ok()) return failed("the feed answered {}", response.status);
  // `on_body` has ruled out more bytes than promised, so this catches a body that ended early.
  if (received != update.size)
    return failed("the download ended after {} of the manifest's {} bytes", received, update.size);
  if (::fsync(descriptor) != 0) return system_failure(errno);
  // The digest was fed piece by piece during the download, so the file need not be read a second
  // time to be verified.
  downloaded.digest = digest.finish();
  return downloaded;
}

// The order matters: the signed comment is checked before the download, and the digest before the
// package is unpacked, as `unpack_package` demands.
Result<> download_and_install(UpdaterState& state, net::HttpClient& http, const Setup& setup,
                              const PendingUpdate& update,
                              const std::function<void(const UpdateProgress&)>& on_progress,
                              const std::function<void(std::string_view)>& on_step) {
  const auto key = TRY(trusted_key(setup));
  // Checked again, against the key and version of this run, before a byte is fetched.
  const auto signature = TRY(signed_for(key, update.signature, update.version, setup.running_version));
  // The package is of no use after this attempt, whatever comes of it.
  const ScopeExit remove_package([&] {
    std::error_code ignored;
    fs::remove(package_file(setup), ignored);
  });
  const auto package = TRY(download(http, setup, update, on_progress));
  if (on_step) on_step("verifying");
  TRY(verify_digest(key, signature, package.digest));
  // The expected release is built from this build's own names and a version that `signed_for` has
  // matched with the signed comment.
  TRY(install_release(releases_folder(setup.data_directory), package.file, key,
                      {.product = std::string(product_name),
                       .version = update.version,
                       .platform = std::string(platform_name)},
                      on_step));
  on_progress(UpdateInstalling{});
  // Cleared only on success: a failed attempt leaves the offer in place to be tried again, while a
  // second install after a good one finds nothing.
  state.replace(std::nullopt);
  return {};
}

}  // namespace

// Returns a copy made under the lock, so the caller can go on using it while another thread
// replaces the offer.
std::optional<PendingUpdate> UpdaterState::pending() const {
  const std::scoped_lock lock(lock_);
  return pending_;
}

void UpdaterState::replace(std::optional<PendingUpdate> update) {
  const std::scoped_lock lock(lock_);
  pending_ = std::move(update);
}

Result<UpdateCheck> check(UpdaterState& state, net::HttpClient& http, const Setup& setup,
                          const std::optional<std::string>& endpoint) {
  UpdateCheck answer{.current_version = setup.running_version, .endpoint = setup.default_endpoint};
  // Whatever a feed offered, nothing could verify: it is not asked.
  const auto key = TRY(trusted_key(setup));
  // An endpoint that is missing or blank falls back to the build's default.
  if (const auto chosen = trim(endpoint.value_or("")); !chosen.empty()) {
    const auto url = net::parse_absolute_url(chosen);
    if (!url) return failed("update endpoint is not a URL: {} is no absolute URL", chosen);
    if (url->scheme != "https") return failed("update endpoint refused: only https is allowed");
    answer.endpoint = chosen;
  }
  if (answer.endpoint.empty()) return failed("updater: this build has no update server to ask");

  const auto manifest = fetch_manifest(http, setup, answer.endpoint);
  // Joins the two ways to fail, no manifest or an offer that was refused, so that both are logged
  // and reported in one place.
  auto offer = manifest ? offer_of(*manifest, key, setup) : Failure(manifest.error());
  // Returns before the state is touched, so an offer from an earlier check survives a failed one.
  if (!offer) {
    log::warn("update check against {} failed: {}", answer.endpoint, offer.error().message);
    return failed("update check failed: {}", offer.error().message);
  }
  if (*offer) {
    answer.available = (*offer)->version;
    answer.notes = (*offer)->notes;
    answer.published_at = (*offer)->published_at;
  }
  // Must come after the fields were copied into the answer, as it moves the offer away. When there
  // is nothing newer this stores none, which withdraws an earlier offer.
  state.replace(*std::move(offer));
  return answer;
}

Result<> install(UpdaterState& state, net::HttpClient& http, const Setup& setup,
                 const std::function<void(const UpdateProgress&)>& on_progress,
                 const std::function<void(std::string_view)>& on_step) {
  // This is a copy, so a check that runs meanwhile cannot change what is being installed.
  const auto update = state.pending();
  if (!update) return failed("no update found by the last check");
  if (!state.begin_install()) return failed("an update is already being installed");
  // Set up only after `begin_install` has succeeded; otherwise a refused second call would end the
  // install that is still running.
  const ScopeExit end([&] { state.end_install(); });

  const auto installed = download_and_install(state, http, setup, *update, on_progress, on_step);
  if (!installed) {
    log::error("update install failed: {}", installed.error().message);
    return failed("update install failed: {}", installed.error().message);
  }
  log::info("installed update {}", update->version);
  return {};
}

}  // namespace tessaron::update
