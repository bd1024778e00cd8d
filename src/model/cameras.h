#pragma once

#include "json/record.h"
#include "model/header_line.h"

/// The requests that the front end's camera providers hand the native side to carry to a camera or camera
/// console on the venue's network, and what comes back. The web view cannot make them itself: consoles
/// present self-signed certificates and send no cross-origin permission, cameras guard their pictures with
/// Digest, which needs MD5, and RTSP is a raw TCP protocol.
namespace tessaron {

struct CameraHttpRequest {
  RECORD(CameraHttpRequest);
  FIELD(std::string, url, "The absolute URL, composed by the provider.");
  FIELD(std::string, method, "The HTTP method, such as \"GET\", \"POST\" or \"PATCH\"; in any letter case.");
  FIELD(std::vector<HeaderLine>, headers,
        "(name, value) pairs, sent in this order on every attempt, including whatever carries the "
        "provider's own credential: an `X-API-Key` for a console, an `Authorization` elsewhere.");
  FIELD(std::optional<std::string>, body);
  FIELD(
      bool, insecure_tls,
      "Accept a self-signed certificate. LAN consoles ship one that no authority vouches for, and the venue's "
      "own network is the trust boundary. Set per provider, off unless its settings ask for it.");
  FIELD(std::optional<u32>, timeout_ms);
  FIELD(std::optional<std::string>, username,
        "With `password`, what answers a 401 challenge of the camera, Digest or Basic. It is no header that "
        "the provider could compose itself: a Digest answer needs MD5 and a second round trip.");
  FIELD(std::optional<std::string>, password);
};

struct CameraHttpResponse {
  RECORD(CameraHttpResponse);
  FIELD(u16, status);
  FIELD(std::optional<std::string>, content_type);
  FIELD(std::string, body_base64,
        "The body in standard base64, because one shape carries both a JSON listing and a JPEG picture.");
};

struct RtspRequest {
  RECORD(RtspRequest);
  FIELD(
      std::string, url,
      "The camera's address, `rtsp://host[:port]/path`. It carries no credentials: they travel in the fields "
      "below, and the front end strips them out of the address before it composes the request.");
  FIELD(std::string, method, "\"OPTIONS\" or \"DESCRIBE\".");
  FIELD(std::optional<std::string>, username);
  FIELD(std::optional<std::string>, password);
  FIELD(std::optional<u32>, timeout_ms);
};

struct RtspResponse {
  RECORD(RtspResponse);
  FIELD(u16, status);
  FIELD(std::string, reason);
  FIELD(std::vector<HeaderLine>, headers);
  FIELD(std::string, body, "The SDP description on a successful \"DESCRIBE\"; empty otherwise.");
  FIELD(
      bool, authenticated,
      "The camera challenged and the retry with the credentials satisfied it. A camera that connects and one "
      "that also accepts the password are different facts, and only the second means that the stream will "
      "play.");
};

}  // namespace tessaron
