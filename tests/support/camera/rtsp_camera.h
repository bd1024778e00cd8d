#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/camera/child.h"
#include "support/support.h"

namespace tessaron::test {

inline constexpr std::string_view camera_user = "viewer";
// With the characters that end a user name or a host in an address: it travels percent-encoded.
inline constexpr std::string_view camera_password = "s3cret@lens/w:rd";

inline const std::string python = "/usr/bin/python3";

/// The RTSP test camera of rtsp_camera.py: its mounts' ports, by how they sign in.
struct Camera {
  explicit Camera(std::vector<std::string> extra = {});

  /// The mount's address with the credentials in it, the password percent-encoded.
  std::string url(const std::string& mount, std::string_view scheme = "rtsp",
                  std::string_view secret = camera_password);

  TempDir dir;
  Child child;
  std::map<std::string, u16> ports;
};

}  // namespace tessaron::test
