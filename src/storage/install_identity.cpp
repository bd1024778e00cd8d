/*
 * Keeps an install's id and creation time in a small JSON file, and answers them joined with the
 * operating system and architecture compiled into the program. A load takes the stored pair if it
 * passes the checks and otherwise goes on to mint a new one. Minting writes the file before it
 * answers, so an identity that could not be stored is not handed out.
 */
#include "storage/install_identity.h"

#include <mutex>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/ids.h"
#include "base/log.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::storage {
namespace {

#if defined(__linux__)
constexpr std::string_view build_os = "linux";
#else
#error "name this operating system"
#endif

#if defined(__x86_64__)
constexpr std::string_view build_arch = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view build_arch = "aarch64";
#else
#error "name this processor architecture"
#endif

/// What the file holds: the operating system and architecture belong to the build, not the install.
struct StoredIdentity {
  RECORD(StoredIdentity);
  FIELD(std::string, install_id);
  FIELD(std::string, created_at);
};

InstallIdentity answered(StoredIdentity stored) {
  return {.install_id = std::move(stored.install_id),
          .created_at = std::move(stored.created_at),
          .os = std::string(build_os),
          .arch = std::string(build_arch)};
}

std::string random_uuid_v4() {
  auto bytes = random_bytes(16);
  // The high digit of byte 6 becomes 4, the UUID version, and the top two bits of byte 8 become
  // 10, the variant: 0xff turns into 0x4f and 0xbf.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  const auto digits = hex(bytes);
  return fmt::format("{}-{}-{}-{}-{}", digits.substr(0, 8), digits.substr(8, 4), digits.substr(12, 4),
                     digits.substr(16, 4), digits.substr(20));
}

/// Two members, each on its own line under a two-space indent, and no line feed after the brace.
std::string file_text(const StoredIdentity& stored) {
  return fmt::format("{{\n  \"installId\": {},\n  \"createdAt\": {}\n}}", json::quote(stored.install_id),
                     json::quote(stored.created_at));
}

std::optional<StoredIdentity> accepted(std::string_view text) {
  auto stored = json::from_text<StoredIdentity>(text);
  // Text that parses can still be refused: the id has to be a UUID and the time must not be empty,
  // though its format is not checked here.
  if (!stored || !is_uuid(stored->install_id) || stored->created_at.empty()) return std::nullopt;
  return *std::move(stored);
}

/// Minting reads, decides and writes: two first reads at once must not both mint.
std::mutex minting;

}  // namespace

Result<InstallIdentity> load_install_identity(const std::filesystem::path& directory, const Clock& clock) {
  // Held until the new file is written, so a second caller waits and then reads the id that the
  // first one stored.
  const std::scoped_lock held(minting);
  const auto file = directory / install_identity_file;
  if (const auto text = read_file(file); text && !find_invalid_utf8(*text)) {
    if (auto stored = accepted(*text)) return answered(*std::move(stored));
    log::warn("{} was unreadable — minting a new install id", install_identity_file);
  }
  return write_install_identity(directory, clock.now());
}

Result<InstallIdentity> write_install_identity(const std::filesystem::path& directory, Instant now) {
  StoredIdentity stored{.install_id = random_uuid_v4(), .created_at = timestamp_to_the_second(now)};
  // On a first start the directory may not exist yet, and the write below needs it.
  TRY(make_directories(directory));
  TRY(write_file_atomically(directory / install_identity_file, file_text(stored)));
  return answered(std::move(stored));
}

}  // namespace tessaron::storage
