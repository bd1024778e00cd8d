#include "platform/folders.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessaron::platform {
namespace {

Result<fs::path> resolve(const fs::path& path) {
  std::error_code error;
  // Twice: a `..` after a folder that does not exist is only cancelled out, and may then lead into a link.
  auto resolved = fs::weakly_canonical(path, error);
  if (!error) resolved = fs::weakly_canonical(resolved, error);
  if (error) return system_failure(error.value());
  return resolved;
}

}  // namespace

fs::path user_data_directory() {
  return g_get_user_data_dir();
}

fs::path app_data_directory() {
  return user_data_directory() / app_identifier;
}

fs::path user_config_directory() {
  return g_get_user_config_dir();
}

fs::path downloads_directory() {
  const fs::path home = g_get_home_dir();
  const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // A folder that is switched off is configured as the home folder, which must not be opened up as a whole.
  return configured && fs::path(configured) / "" != home / "" ? configured : home / "Downloads";
}

fs::path user_temporary_directory() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  return (error ? "/tmp" : temporary) / fmt::format("tessaron-{}", ::geteuid());
}

Result<> claim_private_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return system_failure(errno);
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return system_failure(errno);
  const bool is_private = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || !is_private) return system_failure(EACCES);
  return {};
}

Result<fs::path> resolve_below(const fs::path& folder, const fs::path& path) {
  const auto root = TRY(resolve(folder));
  const auto resolved = TRY(resolve(root / path));
  const auto inside = resolved.lexically_relative(root);

  std::error_code ignored;
  const bool is_dangling_link = fs::is_symlink(resolved, ignored);
  if (inside.empty() || inside == "." || *inside.begin() == ".." || is_dangling_link ||
      path.native().contains('\0')) {
    return failed("{} is not inside {}", path.string(), folder.string());
  }
  return resolved;
}

}  // namespace tessaron::platform
