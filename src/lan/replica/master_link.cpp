#include "lan/replica/master_link.h"

#include "base/scope_exit.h"
#include "base/version.h"
#include "lan/replica/catch_up.h"
#include "lan/replica/exchange.h"
#include "lan/replica/offline_replay.h"
#include "model/device.h"
#include "model/reference.h"
#include "model/stream.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;
using OwnLog = ReplicaStore::OwnLog;

constexpr auto hello_timeout = 10s;
constexpr auto watchdog_period = 30s;
constexpr auto retry_delay = 2s;
constexpr auto retry_delay_after_mismatch = 8s;

/// Up to this many events that a snapshot has made needless are read and dropped; more are worth a new
/// stream.
constexpr i64 max_needless_backlog = 500;

/// The most events that have come already which are applied in one transaction.
constexpr std::size_t max_events_together = 256;

/// These stay on the screen through further attempts, until the master is heard again.
bool needs_attention(LinkState state) {
  return state == LinkState::VersionUnsupported || state == LinkState::IdentityMismatch ||
         state == LinkState::BehindMaster;
}

/// Device events count, because a terminal that is promoted has to know every paired device.
bool changes_reference_data(std::string_view type) {
  return type == StaffUpdatedPayload::type || type == CatalogUpdatedPayload::type ||
         type == ConfigUpdatedPayload::type || type.starts_with(device_event_family);
}

void sleep_for(std::chrono::seconds duration, std::stop_token stop) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
}

}  // namespace

/// One connection to the master's stream.
class MasterLink::Session {
 public:
  explicit Session(MasterLink& link)
      : link_(link),
        client_(link.around_.client),
        store_(link.around_.store),
        listener_(link.around_.listener) {}

  /// Succeeds only when it wants the next session at once. Otherwise it follows the master until that fails.
  Result<> run() {
    try {
      TRY(connect());
      TRY(catch_up(TRY(exchange_hellos())));
      if (!stream_) return {};
      replay();
      while (true) TRY(take_frame());
    } catch (const std::exception& fault) {
      return internal_error(fault.what());
    }
  }

 private:
  Result<> connect() {
    int refused_status = 0;
    auto stream = client_.open_stream(refused_status);
    if (refused_status == 401) {
      link_.set_state(LinkState::Revoked);
      return failed("device revoked");
    }
    stream_ = TRY(std::move(stream));
    return {};
  }

  Result<MasterHello> exchange_hellos() {
    const auto cursor = store_.cursor();
    const ClientHello own_hello{.type = "hello",
                                .device_id = client_.device_id(),
                                .last_epoch = cursor.epoch,
                                .last_seq = cursor.seq,
                                .app_version = std::string(app_version()),
                                .model = link_.around_.device_model,
                                .staff_id = link_.around_.relays.present_staff_id(),
                                .stopped_at_seq = link_.stopped_at_seq_};
    TRY(stream_->send(json::to_value(own_hello).dump(), hello_timeout));

    const auto received = stream_->receive(hello_timeout);
    if (!received) return failed("stream closed before hello");
    if (!*received) return failed("no hello for {}s", hello_timeout.count());
    if (!(*received)->is_text) return failed("unexpected pre-hello frame: Binary");

    auto hello = TRY(json::from_text<MasterHello>((*received)->data));
    TRY(require_supported_version(hello));
    master_version_ = hello.version;
    client_.remember_hello(hello);
    return hello;
  }

  Result<> require_supported_version(const MasterHello& hello) {
    const auto& minimum = hello.min_client_version;
    if (!minimum || !is_older_version(app_version(), *minimum)) return {};
    link_.set_state(LinkState::VersionUnsupported);
    return failed("version_unsupported: master requires ≥ {}, this is {}", *minimum, app_version());
  }

  /// Lets go of the stream when what the master is sending on it no longer fits the cursor.
  Result<> catch_up(const MasterHello& hello) {
    const auto cursor = store_.cursor();
    if (hello.epoch < cursor.epoch) {
      return failed("STALE_EPOCH: master is at epoch {}, this device at {}", hello.epoch, cursor.epoch);
    }
    seq_at_hello_ = hello.seq.value_or(0);

    if (hello.epoch > cursor.epoch) return resync(OwnLog::Keep);
    if (cursor.seq == 0) {
      if (seq_at_hello_ > max_needless_backlog) stream_.reset();
      return resync(OwnLog::Keep);
    }
    if (TRY(master_was_rewound(client_, store_, hello.seq))) {
      log::warn("the master no longer holds this device's events; re-syncing via snapshot");
      stream_.reset();
      return resync(OwnLog::Discard);
    }
    refresh_reference("reference pull on reconnect");
    return {};
  }

  Result<> resync(OwnLog own_log) {
    const ScopeExit even_when_half_done([&] { listener_.on_reload(); });
    return resync_from_snapshot(client_, store_, own_log);
  }

  void refresh_reference(std::string_view occasion) {
    reference_is_behind_ = !refresh_reference_data(client_, store_, occasion);
  }

  void replay() {
    const bool settled_any = replay_offline_buffer(
        {.with_buffer = [&](DatabaseWork work) { return store_.with_database(work); },
         .deliver = [&](const Command& command) { return client_.post_command(command); }});
    // A refusal makes no event, yet it changes the list of offline orders.
    if (settled_any) listener_.on_reload();
  }

  /// A frame that does not read is passed over, unless it is an event.
  static Result<std::optional<MasterFrame>> read_frame(const net::WebSocketMessage& message) {
    if (!message.is_text) return std::nullopt;
    const auto value = TRY(json::parse(message.data));
    auto frame = json::from_value<MasterFrame>(value);
    // A newer master may send more kinds of frame, and a signal that is lost is made good by the next one.
    // An event is not, so one that does not read ends the session.
    if (!frame && value["type"] == "event") return Failure(frame.error());
    if (!frame) return std::nullopt;
    return *std::move(frame);
  }

  Result<> take_frame() {
    const auto message = TRY(stream_->receive(watchdog_period));
    if (!message) return failed("no heartbeat for {}s", watchdog_period.count());
    auto frame = TRY(read_frame(*message));
    if (!frame) return {};
    if (!std::holds_alternative<EventFrame>(*frame)) return take_any(*frame);

    // The events that have come already are applied together, in one transaction.
    std::vector<Event> events{std::get<EventFrame>(std::move(*frame)).event};
    std::optional<MasterFrame> after;
    while (events.size() < max_events_together && !after) {
      const auto waiting = TRY(stream_->receive(net::Duration::zero()));
      if (!waiting) break;
      auto next = TRY(read_frame(*waiting));
      if (next && std::holds_alternative<EventFrame>(*next)) {
        events.push_back(std::get<EventFrame>(std::move(*next)).event);
      } else {
        after = std::move(next);
      }
    }
    TRY(take_events(events));
    return after ? take_any(*after) : Result<>();
  }

  Result<> take_any(const MasterFrame& frame) {
    return std::visit([&](const auto& known) { return take(known); }, frame);
  }

  Result<> take(const MasterHello&) { return {}; }
  Result<> take(const EventFrame& frame) { return take_events({&frame.event, 1}); }
  Result<> take(const Heartbeat&) {
    take_heartbeat();
    return {};
  }
  Result<> take(const DisplayFocus& focus) {
    listener_.on_display_focus(focus);
    return {};
  }
  Result<> take(const DisplayScroll& scroll) {
    listener_.on_display_scroll(scroll);
    return {};
  }
  Result<> take(const UpdateRequest& request) {
    listener_.on_update_request(request);
    return {};
  }

  Result<> take_events(std::span<const Event> events) {
    // Whatever follows the event that could not be applied waits with it, and comes again after the update.
    if (is_waiting_for_update_) return {};
    auto applied = store_.apply_events(events);
    if (!applied && events.size() > 1) {
      // The ones before the event that fails are applied, so that the device stops exactly at it.
      for (const auto& event : events) TRY(take_events({&event, 1}));
      return {};
    }
    if (!applied) return stop_for_update(applied.error());
    const auto& arrivals = *applied;
    for (std::size_t at = 0; at < arrivals.size(); ++at) {
      if (arrivals[at] == ReplicaStore::Arrival::AlreadyHeld) continue;
      if (arrivals[at] == ReplicaStore::Arrival::Gap) {
        log::warn("gap on stream; re-syncing via snapshot");
        TRY(resync(OwnLog::Keep));
        return failed("gap on stream (re-synced)");
      }
      const auto& event = events[at];
      // The pull that followed the hello already brought whatever the backlog tells of.
      const bool already_pulled = event.seq <= seq_at_hello_ && !reference_is_behind_;
      if (changes_reference_data(event.type) && !already_pulled) {
        refresh_reference("reference refetch after " + event.type);
      }
      listener_.on_event(event);
      link_.stopped_at_seq_.reset();
      link_.set_state(LinkState::Live);
    }
    return {};
  }

  /// An event that a newer master wrote and this build cannot apply: a new field in a record that refuses
  /// what it does not know, say. Nothing of it is applied, the cursor stays before it, and the device looks
  /// for its update. The next session tells the master where it stopped, and waits there, hearing the
  /// master's asks.
  Result<> stop_for_update(const Error& error) {
    const bool master_is_newer = master_version_ && is_older_version(app_version(), *master_version_);
    if (error.kind != Error::Kind::Projection || !master_is_newer) return Failure(error);

    const i64 stopped_at = store_.cursor().seq + 1;
    link_.set_state(LinkState::BehindMaster);
    if (link_.stopped_at_seq_ == stopped_at) {
      is_waiting_for_update_ = true;
      return {};
    }
    log::warn("the master's version {} writes what this version {} cannot apply, from seq {}: {}",
              *master_version_, app_version(), stopped_at, error.describe());
    link_.stopped_at_seq_ = stopped_at;
    listener_.on_update_request({.device_id = client_.device_id(), .version = master_version_});
    return Failure(error);
  }

  /// Also the time for what failed, or was buffered, while the stream itself stayed up.
  void take_heartbeat() {
    if (!is_waiting_for_update_) link_.set_state(LinkState::Live);
    if (reference_is_behind_) {
      refresh_reference("reference pull on heartbeat");
      if (!reference_is_behind_) listener_.on_reload();
    }
    replay();
  }

  MasterLink& link_;
  MasterClient& client_;
  ReplicaStore& store_;
  LinkListener& listener_;
  std::unique_ptr<net::WebSocket> stream_;
  i64 seq_at_hello_ = 0;
  bool reference_is_behind_ = false;
  std::optional<std::string> master_version_;
  bool is_waiting_for_update_ = false;
};

MasterLink::MasterLink(Surroundings surroundings)
    : around_(std::move(surroundings)),
      thread_([this] { connect_master_link(around_.client.abort_token()); }) {}

void MasterLink::connect_master_link(std::stop_token stop) {
  around_.listener.on_state(state_);
  while (!stop.stop_requested()) {
    if (!needs_attention(state_)) set_state(LinkState::Connecting);
    const auto ended = Session(*this).run();
    if (ended || stop.stop_requested()) continue;

    if (net::is_identity_mismatch(ended.error())) set_state(LinkState::IdentityMismatch);
    log::warn("LAN session ended: {}", ended.error().describe());
    if (state_ == LinkState::Revoked) return;
    if (!needs_attention(state_)) set_state(LinkState::Stale);
    sleep_for(state_ == LinkState::IdentityMismatch ? retry_delay_after_mismatch : retry_delay, stop);
  }
}

void MasterLink::set_state(LinkState state) {
  if (state_.exchange(state) != state) around_.listener.on_state(state);
}

}  // namespace tessaron::lan
