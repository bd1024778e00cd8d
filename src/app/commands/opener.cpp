/*
 * Writes files into the Downloads folder and opens them from there. Both commands resolve the
 * given path against that folder first, and use the resolved path from then on.
 */
#include "app/application.h"
#include "app/command.h"
#include "base/encoding.h"
#include "platform/folders.h"

namespace tessaron::app {
namespace {

Result<fs::path> resolve_download(Call& call, const std::string& path) {
  return platform::resolve_below(call.application().downloads_directory(), path);
}

Result<std::string> downloads_write(Call& call, const std::string& name, const std::string& base64) {
  const auto content = from_base64(base64);
  // The content is decoded before the path is resolved or a folder made, so bad input leaves
  // nothing behind on disk.
  if (!content) return failed("the content of {} is not base64: {}", name, content.error().message);
  const auto file = TRY(resolve_download(call, name));
  // A name may contain folders, as in "reports/may.pdf", and the write needs them to exist.
  TRY(make_directories(file.parent_path()));
  TRY(write_file_atomically(file, *content));
  return file.string();
}
SHELL_SERVICE(downloads_write, "name, base64",
              "Writes a file below the Downloads folder and answers its full path.");

Result<> downloads_open(Call& call, const std::string& path) {
  const auto file = TRY(resolve_download(call, path));
  // The error code overload keeps fs::exists from throwing; a file that cannot be looked up is
  // then reported as not existing.
  if (std::error_code ignored; !fs::exists(file, ignored)) return failed("{} does not exist", path);
  return call.shell().open_file(file);
}
SHELL_SERVICE(downloads_open, "path",
              "Opens a file below the Downloads folder with the system's default program.");

}  // namespace
}  // namespace tessaron::app
