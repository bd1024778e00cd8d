#pragma once

#include <chrono>
#include <stop_token>

#include "model/cameras.h"
#include "net/http_client.h"
#include "net/rtsp_client.h"

/// The native side of the camera providers: one HTTP request to a camera or camera console, answering its
/// password challenge, and one RTSP probe of a camera. Both answer what the camera said, whatever its status;
/// a failure means that no answer came, and says why in the operator's words. Nothing follows a redirect.
namespace tessaron::cameras {

struct CameraHttpLimits {
  std::size_t most_body_bytes = 16 << 20;
  std::chrono::milliseconds default_timeout{8'000};
  std::chrono::milliseconds most_timeout{30'000};  ///< For each of the two attempts.
};

/// One client that verifies certificates and one, for a provider that asks for it, that accepts any.
struct CameraHttpClients {
  net::HttpClient& verified;
  net::HttpClient& unverified;
};

/// Sends the request as the provider composed it, with no `Authorization` of ours. A 401 with a Digest or
/// Basic challenge is answered once, when a user name is given, and the second answer is the result whatever
/// its status. The credentials go into that header alone.
Result<CameraHttpResponse> carry_camera_http(CameraHttpClients clients, const CameraHttpRequest& request,
                                             std::stop_token stop, CameraHttpLimits limits = {});

/// The operator's words for a request that got no answer, from why and curl's account of it.
std::string describe_camera_http_error(net::SendFailure why, std::string_view causes);

/// What the causes of a failed connection add to "could not connect": the advice for a self-signed
/// certificate, a refusal, or nothing.
std::string explain_tls_connect_error(std::string_view causes);

struct RtspProbeLimits {
  std::chrono::milliseconds default_timeout{6'000};
  std::chrono::milliseconds most_timeout{20'000};  ///< For each of the two exchanges.
  net::RtspExchangeLimits exchange;
};

/// Sends OPTIONS or DESCRIBE, and answers a 401 once with the credentials on a new connection. Encrypted
/// RTSP is not probed: it is checked when its live view is opened.
Result<RtspResponse> probe_rtsp(const RtspRequest& request, std::stop_token stop,
                                RtspProbeLimits limits = {});

}  // namespace tessaron::cameras
