/*
 * Carries a paired device's requests to its master. HTTP requests go through `send`, which adds
 * the token, this build's version and the stop token; the two sockets connect directly, with the
 * same trust and stop token. Most callers turn a status of 400 and above into a failure, while
 * commands and film pieces read the status themselves. The last hello, kept under the mutex,
 * decides which commands are sent at all.
 */
#include "lan/replica/master_client.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/text.h"
#include "base/version.h"
#include "lan/replica/exchange.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

// Also bounds both socket connects, and the connect phase of a WebRTC offer.
constexpr auto request_timeout = 5s;
constexpr auto notice_timeout = 3s;
// For the whole transfer. The connect timeout that `get_request` sets still applies, so a master
// that is gone is noticed after 2 s.
constexpr auto download_timeout = 30min;
/// For the whole exchange of one piece of a film, so that a slow network still gets a film of any size.
constexpr auto media_piece_timeout = 60s;
/// The largest picture that the master's frame cache holds.
constexpr std::size_t max_frame_bytes = 2 << 20;
/// For the whole trade of a WebRTC offer, which the master carries on to its restreamer.
constexpr auto offer_timeout = 15s;
/// An SDP answer is a few kilobytes.
constexpr std::size_t max_answer_bytes = 64 * 1024;

/// What every master knew before the hello came to list its commands.
constexpr std::string_view unlisted_commands =
    "cash.move customer.archive customer.create customer.update discount.apply discount.remove "
    "external_order.accept external_order.cancel external_order.courier_assign "
    "external_order.decision_failed external_order.not_collect external_order.pick_claim "
    "external_order.pick_release external_order.pick_update external_order.receive external_order.redact "
    "external_order.reject external_order.request_decision external_order.set_prep_lead "
    "external_order.status_sync inventory.adjust inventory.count inventory.receive inventory.retrack "
    "inventory.track inventory.unreceive inventory.untrack inventory.update_unit item.add item.comp "
    "item.note item.remove item.set_modifiers item.set_qty item.split item.void kiosk.maintenance "
    "kiosk.pause kiosk.resume order.add_external_items order.assign_customer order.clear_customer "
    "order.close order.open order.remove_charge order.reopen order.send order.split order.split_orders "
    "order.transfer order.unsplit order.unsplit_orders order.update order.verify_age order.void "
    "order.write_off receipt.record_print refund.apply register.close register.open reservation.cancel "
    "reservation.complete reservation.create reservation.no_show reservation.seat reservation.update "
    "tender.add_tip tender.apply tender.fiscalize tender.set_tip ticket.bump ticket.bump_item ticket.flag "
    "ticket.flag_clear ticket.revert ticket.reweigh";

// A missing header and an empty one look the same here, which is why `fetch_camera_frame` asks
// `contains` as well. The view points into `response`, which must outlive it.
std::string_view header_of(const net::ClientResponse& response, std::string_view name) {
  const auto found = response.headers.find(name);
  return found == response.headers.end() ? std::string_view() : found->second;
}

std::vector<std::string> commands_of(const MasterHello& hello) {
  // A list in the hello is taken at its word, even an empty one, which leaves no command accepted.
  if (hello.commands) return *hello.commands;
  std::vector<std::string> commands;
  for (const auto type : split(unlisted_commands, ' ')) commands.emplace_back(type);
  return commands;
}

// Sorts a command's answer by status: 200 has the events at the top of the body, 409 has them
// under `error` and counts as a success marked duplicate, 401 and 422 are refusals, and the rest
// is unexpected. A 200 or 409 whose events do not read fails too, rather than passing as an
// execution without events.
Result<engine::Execution> execution_in(int status, const json::Value& body) {
  if (status == 401 || status == 422) return refusal_in(status, body);
  if (status != 200 && status != 409) return unexpected_response(status, body);

  const bool duplicate = status == 409;
  auto events = json::from_value<engine::Events>((duplicate ? body["error"] : body)["events"]);
  if (!events) return unexpected_response(status, body);
  return engine::Execution{.events = *std::move(events), .duplicate = duplicate};
}

}  // namespace

// The initializers read the members, since the parameter has been moved from. That works because
// `access_`, `trust_` and `http_` are declared in this order; keep it. Without a fingerprint, the
// system's roots decide whom to trust.
MasterClient::MasterClient(MasterAccess access)
    : access_(std::move(access)),
      trust_(access_.cert_sha256 ? net::Trust::pinned(*access_.cert_sha256) : net::Trust::system_roots()),
      http_(trust_) {}

void MasterClient::remember_hello(const MasterHello& hello) {
  const auto& version = hello.version;
  const std::lock_guard lock(mutex_);
  // Each hello replaces the whole record, so nothing of an earlier build lingers. A hello without
  // a version never counts as older.
  master_ = {.version = version,
             .older_than_this = version && is_older_version(*version, app_version()),
             .commands = commands_of(hello)};
}

std::optional<MasterInfo> MasterClient::current_master_link() const {
  const std::lock_guard lock(mutex_);
  return master_;
}

bool MasterClient::master_accepts_command(const std::string& type) const {
  const std::lock_guard lock(mutex_);
  // Until a hello has come, any type passes and the master decides. After that the type must match
  // a listed one exactly.
  return !master_ || std::ranges::count(master_->commands, type) > 0;
}

Result<engine::Execution> MasterClient::post_command(const Command& command) {
  if (!master_accepts_command(command.type)) {
    return master_outdated("the master's build does not know {}", command.type);
  }
  const auto response =
      TRY(send(post_request(url_of("/v1/commands"), json::to_text(command), request_timeout)));
  // The status is passed on unfiltered, because `execution_in` needs the bodies of 401, 409 and
  // 422, which `unless_error_status` would drop. A body that is not JSON fails before its status
  // is considered.
  return execution_in(response.status, TRY(json_body(response)));
}

std::string MasterClient::socket_url_of(std::string_view path) const {
  auto url = url_of(path);
  if (const auto scheme = url.find("http"); scheme != std::string::npos) url.replace(scheme, 4, "ws");
  return url;
}

Result<std::unique_ptr<net::WebSocket>> MasterClient::open_stream(int& refused_status) {
  // This does not pass through `send`, so the token has to be given here.
  return net::WebSocket::connect(socket_url_of("/v1/stream"), {{"Authorization", authorization()}}, trust_,
                                 request_timeout, abort_token(), &refused_status);
}

// Pieces may have been handed on before a failure is known, so what `on_piece` collected counts as
// whole only once this returns success.
Result<> MasterClient::download(std::string_view path, std::function<Result<>(std::string_view)> on_piece) {
  auto request = get_request(url_of(path), download_timeout);
  request.on_body = std::move(on_piece);
  TRY(unless_error_status(send(std::move(request))));
  return {};
}

// For the range 0 to 4194303, the first that `fetch_film` asks for, the body may reach 4194304 +
// 65536 = 4259840 bytes. The range's share of that limit is capped at 64 MiB, however wide the
// range.
Result<net::ClientResponse> MasterClient::fetch_media_piece(std::string_view sha, u64 start, u64 end) {
  auto request = get_request(url_of("/v1/media/" + net::percent_encode(sha)), media_piece_timeout);
  request.headers["range"] = fmt::format("bytes={}-{}", start, end);
  // An error's body is small; a piece's is the range asked for, and a master that sends more is cut short.
  request.max_body_bytes = static_cast<std::size_t>(std::min<u64>(end - start + 1, 64 << 20)) + 64 * 1024;
  // `fetch_film` tells 404 and 416 apart from other errors, so the status must reach it.
  return send(std::move(request));
}

Result<std::optional<std::string>> MasterClient::fetch_event_id(engine::LogPosition position) {
  // The log is asked for what follows a place, so for event 42 this asks after 41. If 42 is not
  // held, the page is empty or starts later, and the check below answers none.
  const auto page = TRY(fetch_events_after({position.epoch, position.seq - 1}));
  if (page.events.empty() || page.events.front().seq != position.seq) return std::nullopt;
  return page.events.front().event_id;
}

// Walks the log page by page. If the first page ends at 500 and is not done, the next is asked
// after 500; if that ends at 620 and is done, the answer is 620. A `promoted_at_seq` of 700 would
// lift it to 700, even with empty pages.
Result<i64> MasterClient::master_last_seq(i64 epoch) {
  i64 reached = 0;
  while (true) {
    const auto page = TRY(fetch_events_after({epoch, reached}));
    const i64 last_seq = page.events.empty() ? 0 : page.events.back().seq;
    // What came to a promoted master by snapshot is in its books, though not in its log.
    const i64 further = std::max(last_seq, page.promoted_at_seq.value_or(0));
    // A page that brings nothing further ends the walk even if it is not marked done; otherwise
    // the same page would be asked for again without end.
    if (further <= reached) return reached;
    reached = further;
    if (page.done) return reached;
  }
}

Result<std::optional<std::string>> MasterClient::fetch_display_focus(std::string_view device_id) {
  const auto body = TRY(fetch("/v1/display-focus/" + net::percent_encode(device_id)));
  // A body that does not read counts as no focus, while a failed request is still an error.
  // `fetch_display_showing` treats its list the same way, as empty.
  return json::from_value<DisplayFocusBody>(body).value_or(DisplayFocusBody{}).order_id;
}

Result<std::vector<DisplayShowing>> MasterClient::fetch_display_showing() {
  const auto body = TRY(fetch("/v1/display-showing"));
  return json::from_value<std::vector<DisplayShowing>>(body["showing"])
      .value_or(std::vector<DisplayShowing>{});
}

Result<std::optional<CameraFrame>> MasterClient::fetch_camera_frame(std::string_view key) {
  auto request = get_request(url_of("/v1/frames/" + net::percent_encode(key)), request_timeout);
  request.max_body_bytes = max_frame_bytes;
  const auto response = TRY(unless_error_status(send(std::move(request))));
  // 204 is below 400 and so passes the status check; it has to be caught here, or an empty body
  // would become a picture.
  if (response.status == 204) return std::nullopt;

  const bool has_type = response.headers.contains("content-type");
  const auto content_type = header_of(response, "content-type");
  // A type that is missing or is not header text falls back to JPEG, and an age that is missing or
  // does not parse becomes 0.
  return CameraFrame{
      .content_type =
          has_type && net::is_header_text(content_type) ? std::string(content_type) : "image/jpeg",
      .body_base64 = base64(response.body),
      // As the master measured it: the time on the way is not added.
      .age_ms = parse_unsigned(header_of(response, "x-frame-age-ms")).value_or(0),
  };
}

Result<std::optional<std::string>> MasterClient::fetch_camera_stream_ticket(std::string_view key) {
  const auto body = TRY(fetch("/v1/camera-stream/" + net::percent_encode(key)));
  // A body that does not read gives no ticket, just like a stream that is not prepared yet.
  return json::from_value<CameraStreamReadiness>(body).value_or(CameraStreamReadiness{}).ticket;
}

Result<std::string> MasterClient::post_camera_offer(std::string_view key, std::string offer) {
  // Built by hand because `post_request` would label the body as JSON and allow only 2 s to
  // connect.
  auto request = net::ClientRequest{
      .method = "POST",
      .url = url_of("/v1/camera-stream/" + net::percent_encode(key) + "/webrtc"),
      .headers = {{"content-type", "application/sdp"}},
      .body = std::move(offer),
      .timeout = offer_timeout,
      .connect_timeout = request_timeout,
      .max_body_bytes = max_answer_bytes,
  };
  auto response = TRY(unless_error_status(send(std::move(request))));
  // Checked before the bytes are handed on as a string, so a caller gets valid text or an error.
  if (const auto bad = find_invalid_utf8(response.body))
    return internal_error("the answer is not UTF-8 text at byte {}", *bad);
  return std::move(response.body);
}

std::string MasterClient::camera_socket_url(std::string_view key, std::string_view ticket) const {
  // Both values are encoded, so a slash in the key or an "&" in the ticket cannot alter the path
  // or the query.
  return socket_url_of(fmt::format("/v1/camera-stream/{}/ws?ticket={}", net::percent_encode(key),
                                   net::percent_encode(ticket)));
}

Result<std::unique_ptr<net::WebSocket>> MasterClient::open_camera_socket(const std::string& url) {
  // `url` has to be complete, as `camera_socket_url` builds it: neither the base address nor the
  // token is added here.
  return net::WebSocket::connect(url, {}, trust_, request_timeout, abort_token());
}

Result<> MasterClient::tell(std::string_view path, std::string json_body) {
  TRY(unless_error_status(send(post_request(url_of(path), std::move(json_body), notice_timeout))));
  return {};
}

// Takes the request by value because it fills in headers and the stop token. Any status comes back
// as a response, and judging it is left to the caller.
Result<net::ClientResponse> MasterClient::send(net::ClientRequest request) {
  request.headers["authorization"] = authorization();
  request.headers["x-tessaron-version"] = app_version();
  request.stop = abort_token();
  return exchange(http_, request);
}

Result<json::Value> MasterClient::fetch(std::string_view path) {
  // The status is judged before the body is parsed, so an error page that is not JSON is reported
  // by its status and not as a decoding error.
  return json_body(TRY(unless_error_status(send(get_request(url_of(path), request_timeout)))));
}

// A page that does not read is an error and not an empty page, which `fetch_event_id` would take
// to mean that the master holds no such event.
Result<EventsPage> MasterClient::fetch_events_after(engine::LogPosition position) {
  return json::from_value<EventsPage>(
      TRY(fetch(fmt::format("/v1/events?afterSeq={}&epoch={}", position.seq, position.epoch))));
}

}  // namespace tessaron::lan
