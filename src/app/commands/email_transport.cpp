/*
 * Carries outgoing requests for the front end: HTTP to an e-mail service, HTTP to the revenue
 * service, and SMTP to the venue's mail server. Both HTTP commands go through `relay`, and differ
 * in which hosts they allow and in how they report a request that got no answer. All three pass on
 * the application's stop token and its `outside_reach`.
 */
#include "app/email_transport.h"
#include "app/application.h"
#include "app/command.h"

namespace tessaron::app {
namespace {

Result<EmailHttpResponse> relay(Call& call, const EmailHttpRequest& request, UnansweredRequest unanswered) {
  auto& application = call.application();
  return relay_http_request(application.services().http, request, application.outside_reach(),
                            application.stop_token(), {}, unanswered);
}

// An unanswered message may already be on its way to the recipient. A plain failure would invite a
// second send, hence the separate wording.
Result<EmailHttpResponse> email_http(Call& call, const EmailHttpRequest& request) {
  return relay(call, request, UnansweredRequest::MayHaveBeenTaken);
}
SLOW_COMMAND(
    email_http, "request",
    "Carries one request to an e-mail sending service and answers whatever status came. Certificates "
    "are always verified and no redirect is followed. A message that went out whole and was timed out or cut "
    "off unanswered fails in words that say the service may have accepted it.");

Result<EmailHttpResponse> b2b_http(Call& call, const EmailHttpRequest& request) {
  // The check comes before `relay`, so a refused URL causes no network traffic at all.
  if (!revenue_service_url_allowed(request.url))
    return failed("refused: {} is not a Revenue Service host", request.url);
  return relay(call, request, UnansweredRequest::Failed);
}
SLOW_COMMAND(
    b2b_http, "request",
    "Carries one request of the revenue-service client, only to the revenue service's own hosts over "
    "https.");

// The error type is `SmtpFailure` and not the usual `Result` error, so that the caller keeps the
// "retryable" or "rejected" class that it needs to record a failed attempt.
std::expected<SmtpSendResult, SmtpFailure> email_smtp_send(Call& call, const SmtpConfig& config,
                                                           const std::optional<std::string>& secret,
                                                           const SmtpMessage& message) {
  return send_smtp(config, secret, message, call.application().outside_reach(),
                   call.application().stop_token(), {}, call.clock().now());
}
SLOW_COMMAND(email_smtp_send, "config, secret, message",
             "Sends one message through the venue's mail server and answers its reply, or fails with a "
             "\"retryable\" or \"rejected\" `SmtpFailure` in the server's own words.");

}  // namespace
}  // namespace tessaron::app
