/*
 * Starts the camera script as a child process, learns its ports from the first line that it
 * prints, and builds addresses for its mounts.
 */
#include "support/camera/rtsp_camera.h"

#include <unistd.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "base/files.h"
#include "json/json.h"
#include "net/http.h"

namespace tessaron::test {
namespace {

std::vector<std::string> with(const std::vector<std::string>& extra, std::vector<std::string> words) {
  words.insert(words.end(), extra.begin(), extra.end());
  return words;
}

}  // namespace

// `dir` is declared before `child`, so it exists when the words name it and is destroyed after the
// process has been ended.
Camera::Camera(std::vector<std::string> extra)
    : child(with(extra, {python, source_path("tests/support/camera/rtsp_camera.py").string(), "--dir",
                         dir.path().string(), "--user", std::string(camera_user), "--password",
                         std::string(camera_password)}),
            dir / "camera.log") {
  // Blocks until the camera prints a line or ends. With no line, "" fails to parse, the log is
  // shown with the failure, and `ports` stays empty.
  const auto announced = json::parse(child.line().value_or(""));
  EXPECT_TRUE(announced) << read_file(dir / "camera.log").value_or("");
  if (!announced) return;
  for (const auto* mount : {"digest", "basic", "tls"})
    ports[mount] = static_cast<u16>((*announced)[mount].integer().value_or(0));
}

std::string Camera::url(const std::string& mount, std::string_view scheme, std::string_view secret) {
  // An unknown mount gives port 0, as `ports[mount]` adds a missing entry.
  return fmt::format("{}://{}:{}@127.0.0.1:{}/stream", scheme, camera_user, net::percent_encode(secret),
                     ports[mount]);
}

}  // namespace tessaron::test
