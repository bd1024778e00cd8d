#include "support/camera/rtsp_camera.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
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

u16 free_port() {
  // Below the range that the system hands out for outgoing connections, which a test's many connections would
  // otherwise take the port from before its server binds it. Picked at random, so that tests running beside
  // one another rarely try the same one.
  thread_local std::mt19937 random{std::random_device{}()};
  constexpr u16 lowest = 20000;
  constexpr u16 count = 12000;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto port = static_cast<u16>(lowest + random() % count);
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    if (bound) return port;
  }
  throw std::runtime_error("no free port of 127.0.0.1 among those tried");
}

Camera::Camera(std::vector<std::string> extra)
    : child(with(extra, {python, source_path("tests/support/camera/rtsp_camera.py").string(), "--dir",
                         dir.path().string(), "--user", std::string(camera_user), "--password",
                         std::string(camera_password)}),
            dir / "camera.log") {
  const auto announced = json::parse(child.line().value_or(""));
  EXPECT_TRUE(announced) << read_file(dir / "camera.log").value_or("");
  if (!announced) return;
  for (const auto* mount : {"digest", "basic", "tls"})
    ports[mount] = static_cast<u16>((*announced)[mount].integer().value_or(0));
}

std::string Camera::url(const std::string& mount, std::string_view scheme, std::string_view secret) {
  return fmt::format("{}://{}:{}@127.0.0.1:{}/stream", scheme, camera_user, net::percent_encode(secret),
                     ports[mount]);
}

}  // namespace tessaron::test
