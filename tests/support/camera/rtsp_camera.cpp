#include "support/camera/rtsp_camera.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{
      .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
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
