#pragma once

#include "json/record.h"

/// What the front end reads of the cameras that the master relays: stills from its frame cache, live video
/// through its restreamer.
namespace tessaron {

struct CameraFrame {
  RECORD(CameraFrame);
  FIELD(std::string, content_type);
  FIELD(std::string, body_base64);
  FIELD(u64, age_ms,
        "How old the picture is, in milliseconds, measured where it was cached (the master's frame cache), "
        "not where it is shown.");
};

struct CameraStreamPlan {
  RECORD(
      CameraStreamPlan,
      "What this device should do to watch one camera live. It reads the same on every role. On the camera "
      "host the front end talks to the restreamer on the local loopback directly. On any other device the "
      "master brokers the stream: `wsUrl` already carries a single-use ticket for the web view, which never "
      "holds the device token, and SDP offers for WebRTC are traded through `camera_stream_answer`, which "
      "routes them to the master rather than to a restreamer that is not on this machine.");
  FIELD(bool, ready,
        "The master has the stream prepared. False means ask again shortly: the asking is what starts the "
        "preparing.");
  FIELD(
      std::optional<std::string>, ws_url,
      "The media socket (WebSocket, for playback through media source extensions): the master's own, ticket "
      "included, when it is reached without TLS, else this device's relay on the loopback interface, which "
      "holds the ticket itself. Null on the camera host, which talks to its own loopback restreamer, and "
      "while not ready.");
};

/// What `GET /v1/camera-stream/{key}` answers. A ticket opens the relay once, within 30 seconds.
struct CameraStreamReadiness {
  RECORD(CameraStreamReadiness);
  FIELD(bool, ready);
  FIELD(std::optional<std::string>, ticket, omit_absent);
};

/// The only query parameter of the relay's socket.
struct CameraSocketQuery {
  RECORD(CameraSocketQuery);
  FIELD(std::string, ticket);
};

}  // namespace tessaron
