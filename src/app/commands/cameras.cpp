/*
 * Carries single HTTP and RTSP requests from the front end to the camera client and hands its
 * results back unchanged. Neither function takes a runtime lease or asks for a role, and both pass
 * on the application's stop token.
 */
#include "app/application.h"
#include "app/command.h"
#include "cameras/camera_client.h"

namespace tessaron::app {
namespace {

Result<CameraHttpResponse> camera_http(Call& call, const CameraHttpRequest& request) {
  auto& application = call.application();
  auto& services = application.services();
  // Both HTTP clients go along with the request, because the choice between checked and unchecked
  // certificates is made in carry_camera_http and not here.
  return cameras::carry_camera_http(
      {.verified = services.http, .unverified = services.camera_http_unverified}, request,
      application.stop_token());
}
SLOW_COMMAND(
    camera_http, "request",
    "Carries one request to a camera or camera console and answers whatever status came, answering a "
    "Digest or Basic challenge once with the credentials given. A redirect is an answer too.");

Result<RtspResponse> camera_rtsp(Call& call, const RtspRequest& request) {
  return cameras::probe_rtsp(request, call.application().stop_token());
}
SLOW_COMMAND(
    camera_rtsp, "request",
    "Asks a camera over RTSP with OPTIONS or DESCRIBE and answers what it said, the stream's SDP after a "
    "DESCRIBE, answering its challenge once with the credentials given.");

}  // namespace
}  // namespace tessaron::app
