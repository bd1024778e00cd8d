/*
 * Holds the two halves of a conversation about live camera video: a request that names a stream
 * and its source, and a status that tells which restreamer was asked and whether it runs. The
 * optional base URL in the request chooses between the venue's own restreamer and this device's;
 * the status gives back the URL in use.
 */
#pragma once

#include "json/record.h"

/// What the front end says to the restreamer that turns the cameras' streams into live views, and what it
/// hears back of it.
namespace tessaron {

struct StreamRequest {
  RECORD(StreamRequest);
  FIELD(std::string, name, "The application's name for the stream: the camera's id in the camera registry.");
  // Encoding keeps the parts of the URL apart: an `@` inside a password is written `%40`, or it
  // could be read as the start of the host.
  FIELD(std::string, url,
        "The stream source that the front end resolved for the camera, such as `rtsps://…` or `rtsp://…`, "
        "credentials percent-encoded in it; `camera_stream_put` accepts rtsp, rtsps, rtspx and http(s).");
  FIELD(bool, insecure_tls,
        "Skip certificate verification, for a camera console on the venue's network with a self-signed "
        "certificate.");
  FIELD(std::optional<std::string>, base_url,
        "A restreamer that the venue already runs (`cameras.restreamerUrl`). When set, nothing is started on "
        "this device and that restreamer is used instead. The front end resolves the setting and passes it "
        "in; the native side does not look it up.");
};

struct RestreamerStatus {
  RECORD(RestreamerStatus);
  FIELD(bool, running);
  FIELD(std::string, base_url,
        "The base URL of the restreamer's HTTP interface that was asked: for this device's own, an address "
        "on 127.0.0.1 with its port.");
  FIELD(std::optional<std::string>, message,
        "Why the restreamer is not running, in words; null when it runs.");
  FIELD(bool, bundled,
        "Whether this build of the application includes the restreamer at all. A build without it says so "
        "plainly, so that a venue is never left guessing why there is no live video.");
  // May be null while `running` is true, so it does not serve as a test of life.
  FIELD(std::optional<std::string>, version,
        "The version that the restreamer reports on its `/api`; null when nothing answered or it reported "
        "none.");
};

}  // namespace tessaron
