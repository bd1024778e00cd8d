#include "lan/master/event_stream.h"

#include "base/text.h"
#include "base/version.h"
#include "config/venue_settings.h"
#include "engine/admin/devices.h"
#include "lan/master/accepted_commands.h"
#include "lan/master/stream_queue.h"
#include "lan/master/streamed_events.h"
#include "projection/event_log.h"
#include "queries/device.h"

namespace tessaron::lan {
namespace {

using Steady = std::chrono::steady_clock;

constexpr std::chrono::seconds hello_timeout{20};
constexpr std::chrono::seconds heartbeat_period{10};
constexpr std::size_t max_version_chars = 64;

std::optional<ClientHello> read_hello(net::WebSocket& socket) {
  const auto message = socket.receive(hello_timeout).value_or(std::nullopt);
  if (!message || !message->is_text) return std::nullopt;
  auto hello = json::from_text<ClientHello>(message->data, json::UniqueKeys);
  if (!hello) {
    log::warn("bad stream hello: {}", hello.error().message);
    return std::nullopt;
  }
  if (hello->type != "hello") {
    log::warn("stream opened with a non-hello frame");
    return std::nullopt;
  }
  if (hello->app_version) hello->app_version = first_chars(*hello->app_version, max_version_chars);
  return *std::move(hello);
}

Connections::Attachment register_stream(Hub& hub, const StreamPeer& peer, const ClientHello& hello) {
  auto attachment =
      hub.connections.attach_stream(peer.device_id, peer.address, hello.app_version, hello.stopped_at_seq);
  // A device that signs in nobody is taken at its role's word, whomever its hello names.
  hub.connections.store_presence(peer.device_id,
                                 signs_in_staff(peer.role) ? hello.staff_id : std::optional<std::string>());
  engine::record_device_version(hub.engine, peer.device_id, hello.app_version);
  engine::record_device_model(hub.engine, peer.device_id, hello.model);
  return attachment;
}

/// A failure of any step ends the stream; what is worth a line in the log has been given one by then.
class EventStream {
 public:
  /// It listens before it reads the role and the head, so that neither a revocation nor an event slips
  /// through.
  EventStream(Hub& hub, net::WebSocket& socket, std::string device_id, std::stop_token stopping)
      : engine_(hub.engine),
        socket_(socket),
        device_id_(std::move(device_id)),
        stopping_(std::move(stopping)),
        queue_(hub, device_id_, [&socket] { socket.wake(); }) {}

  Result<> run(const ClientHello& hello) {
    role_ = TRY(read_role());
    queue_.write_frames_for(role_);
    const auto head = engine_.head();
    TRY(send(TRY(master_hello(head))));

    // A device of another epoch is told so by the hello, and takes a snapshot.
    const bool same_epoch = hello.last_epoch == head.epoch;
    cursor_ = {head.epoch, same_epoch ? hello.last_seq : head.seq};
    if (same_epoch) TRY(catch_up());
    return follow();
  }

 private:
  template <class Query>
  std::invoke_result_t<Query, db::Connection&> read(std::string_view what, Query query) {
    auto found = engine_.readers().read(query);
    if (!found) log::error("stream {} failed: {}", what, found.error().describe());
    return found;
  }

  Result<DeviceRole> read_role() {
    const auto name = TRY(
        read("role lookup", [&](db::Connection& db) { return queries::active_device_role(db, device_id_); }));
    if (!name) return failed("revoked");
    // The server has let in no device without a role; this one has lost its own since.
    const auto role = device_role(*name);
    if (!role) return failed("no role at this venue");
    return *role;
  }

  Result<MasterHello> master_hello(engine::LogPosition head) {
    auto min_client_version = TRY(read("setting lookup", [](db::Connection& db) {
      return config::read(db, settings::lan_min_client_version);
    }));
    return MasterHello{
        .epoch = head.epoch,
        .seq = head.seq,
        .server_time = server_time(),
        .version = std::string(app_version()),
        .min_client_version = std::move(min_client_version),
        .commands = std::vector<std::string>(accepted_command_types.begin(), accepted_command_types.end())};
  }

  Result<> catch_up() {
    while (true) {
      auto page = TRY(read("backlog", [&](db::Connection& db) {
        return projection::log_events_after(db, cursor_.epoch, cursor_.seq, events_per_page);
      }));
      if (page.empty()) return {};
      std::vector<SharedEvent> events;
      events.reserve(page.size());
      for (auto& event : page) events.push_back(std::make_shared<const StreamedEvent>(std::move(event)));
      TRY(send_events(events));
    }
  }

  Result<> follow() {
    auto heartbeat_due = Steady::now();
    while (true) {
      if (Steady::now() >= heartbeat_due) {
        TRY(send(Heartbeat{.server_time = server_time(), .seq = cursor_.seq}));
        heartbeat_due = Steady::now() + heartbeat_period;
      }
      TRY(send_pending());
      // Whatever a device says after its hello is dropped; reading only tells when it has gone.
      const auto heard = socket_.receive(std::chrono::ceil<net::Duration>(heartbeat_due - Steady::now()));
      TRY(check_welcome());
      TRY(heard);
    }
  }

  Result<> send_pending() {
    auto pending = queue_.take();
    if (pending.lost_events > 0) {
      log::warn("stream lagged by {} events; closing for re-sync", pending.lost_events);
      return failed("lagged");
    }
    return send_events(std::move(pending.events), pending.signals);
  }

  /// All in one go, each event and signal a frame of its own. An event's frame is the one that every stream
  /// of this role sends.
  Result<> send_events(std::span<const SharedEvent> events, const std::deque<MasterFrame>& signals = {}) {
    std::vector<std::string_view> frames;
    frames.reserve(events.size() + signals.size());
    for (const auto& event : events) {
      // What was committed during the catch-up is both in the log and in the queue. An event of another
      // epoch is news whatever its seq: the log that the cursor counted in has been cut since.
      const engine::LogPosition at{event->event().epoch, event->event().seq};
      if (at.epoch == cursor_.epoch && at.seq <= cursor_.seq) continue;
      cursor_ = at;
      frames.push_back(event->frame(role_));
    }
    std::vector<std::string> written_signals;
    written_signals.reserve(signals.size());
    for (const auto& signal : signals) frames.push_back(written_signals.emplace_back(json::to_text(signal)));
    if (frames.empty()) return {};
    TRY(check_welcome());
    return socket_.send_all(frames);
  }

  Result<> send(const MasterFrame& frame) {
    TRY(check_welcome());
    return socket_.send(json::to_text(frame));
  }

  Result<> check_welcome() const {
    if (queue_.is_device_revoked()) {
      log::info("device {} revoked — closing its stream", device_id_);
      return failed("revoked");
    }
    if (stopping_.stop_requested()) {
      log::info("server stopping — closing the stream of {}", device_id_);
      return failed("stopping");
    }
    return {};
  }

  std::string server_time() const { return timestamp(engine_.clock().now()); }

  engine::Engine& engine_;
  net::WebSocket& socket_;
  const std::string device_id_;
  const std::stop_token stopping_;
  StreamQueue queue_;
  DeviceRole role_ = DeviceRole::Kiosk;  ///< Until it is read, as the one that is sent the least.
  engine::LogPosition cursor_;           ///< The last event that the device has.
};

}  // namespace

void run_event_stream(Hub& hub, net::WebSocket& socket, const StreamPeer& peer, std::stop_token stopping) {
  const auto hello = read_hello(socket);
  if (!hello) return;
  const auto attachment = register_stream(hub, peer, *hello);
  (void)EventStream(hub, socket, peer.device_id, std::move(stopping)).run(*hello);
}

}  // namespace tessaron::lan
