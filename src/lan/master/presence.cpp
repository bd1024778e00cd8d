/*
 * Brings the LAN server, the assistant door and the mDNS advertisement up and down to match the
 * venue's settings, and reports how that went. A start first tears everything down, then reads the
 * settings, tries the door, then the server, and announces only a server that is listening.
 * Failures are logged, and those of the two listeners are also kept as text for the status calls.
 * One mutex guards the three running parts and both error texts, and the private start and stop
 * helpers rely on their caller holding it.
 */
#include "lan/master/presence.h"

#include "base/text.h"
#include "base/version.h"
#include "config/network.h"
#include "config/venue_settings.h"
#include "lan/discovery.h"
#include "lan/master/server.h"

namespace tessaron::lan {
namespace {

constexpr u16 default_door_port = 7356;

// Unlike `asked_of`, this fails as a whole when one setting cannot be read, so the caller of
// `status` gets the error and not a default.
Result<LanStatus> read_switches(db::Connection& db) {
  LanStatus status;
  status.enabled = TRY(config::lan_enabled(db));
  // Tells whether a value is stored at all, which `enabled` alone cannot show.
  status.answered = TRY(config::stored_text(db, settings::lan_enabled)).has_value();
  status.advertise = TRY(config::lan_advertise_enabled(db));
  status.port = TRY(config::lan_port(db));
  return status;
}

// These defaults hold when the settings cannot be read at all: the LAN is served and announced,
// and the door stays shut.
struct Asked {
  bool enabled = true;
  bool advertise = true;
  u16 port = config::default_lan_port;
  bool door = false;
  u16 door_port = default_door_port;
};

/// What the setting says, or what the LAN does without it, after saying in the log why it could not be read.
template <class Value>
Value or_usual(Result<Value> setting, std::string_view key, Value usual) {
  if (setting) return *std::move(setting);
  log::warn("could not read {} ({}); using {}", key, setting.error().describe(), usual);
  return usual;
}

/// Each setting on its own, so that one that cannot be read cuts none of the venue's devices off: the LAN
/// is served and announced, on the port asked for if that at least can be read.
Asked asked_of(engine::Engine& engine) {
  Asked asked;
  // The callback replaces a setting it cannot read by its usual value and always succeeds, so an
  // error here comes from the read around it.
  const auto read = engine.readers().read([&](db::Connection& db) -> Result<> {
    asked = {.enabled = or_usual(config::lan_enabled(db), settings::lan_enabled.key, true),
             .advertise = or_usual(config::lan_advertise_enabled(db), settings::lan_advertise.key, true),
             .port = or_usual(config::lan_port(db), settings::lan_port.key, config::default_lan_port),
             // The door onto the venue's records stays shut unless it was surely asked for.
             .door = or_usual(config::read(db, settings::agent_enabled), settings::agent_enabled.key, false),
             .door_port = static_cast<u16>(or_usual<i64>(config::read(db, settings::agent_port),
                                                         settings::agent_port.key, default_door_port))};
    return {};
  });
  if (!read)
    log::warn("could not read the LAN's settings ({}); serving and announcing on {}", read.error().describe(),
              config::default_lan_port);
  return asked;
}

std::string advertised_name(engine::Engine& engine) {
  constexpr std::string_view unnamed = "Tessaron";
  const auto name =
      engine.readers().read([](db::Connection& db) { return config::read(db, settings::venue_name); });
  if (!name)
    log::warn("could not read {} ({}); announcing {}", settings::venue_name.key, name.error().describe(),
              unnamed);
  // A failed read, an unset name and a blank one all end in the same fallback.
  return name && *name && !is_blank(**name) ? **name : std::string(unnamed);
}

}  // namespace

LanPresence::LanPresence(Hub& hub, fs::path data_directory, std::function<bool()> is_in_training)
    : hub_(hub), data_directory_(std::move(data_directory)), is_in_training_(std::move(is_in_training)) {}

// Defined here because the header only declares `LanServer` and `MdnsAdvertisement`, and a
// `unique_ptr` needs the complete type to delete what it owns.
LanPresence::~LanPresence() = default;

// Also serves as a restart after a setting has changed. The lock is held to the end, so a status
// call waits and never sees a half-finished start.
void LanPresence::start() {
  const std::lock_guard lock(mutex_);
  stop_everything();
  // Asked after everything has been stopped, so a venue that has gone into training loses what was
  // running before.
  if (is_in_training_()) {
    return log::info("training venue: no LAN server, no agent door, no mDNS advertisement");
  }

  const auto asked = asked_of(hub_.engine);
  // Comes before the check of `enabled`, because the door does not depend on the LAN switch: with
  // the LAN off and the door on, only the door runs.
  if (asked.door) start_door(asked.door_port);
  if (!asked.enabled) {
    if (door_) log::info("multi-device is off — the agent door is serving and the LAN server is not");
    return;
  }
  start_server(asked.port);
  // The advertisement takes its port from `server_`, so it must not be started without one. The
  // reason is already in `error_`.
  if (!server_) return;
  if (!asked.advertise)
    return log::info("mDNS advertisement is switched off — devices join by typed address");
  start_advertisement();
}

void LanPresence::stop() {
  const std::lock_guard lock(mutex_);
  stop_everything();
}

Result<LanStatus> LanPresence::status() {
  const std::lock_guard lock(mutex_);
  auto status = TRY(hub_.engine.readers().read(read_switches));
  // This is the running listener's port, while `port` is the stored setting. The two can differ
  // after the setting changes, until the next `start`.
  if (server_) status.listening_on = server_->port();
  status.advertising = advertisement_ != nullptr;
  status.error = error_;
  // A certificate that cannot be loaded leaves the fingerprint unset and does not fail the status.
  if (const auto identity = load_lan_certificate(data_directory_)) status.cert_sha256 = identity->fingerprint;
  status.addresses = net::local_lan_addresses();
  status.master_device_id = hub_.engine.master_device_id();
  return status;
}

Result<AgentStatus> LanPresence::agent_status() {
  // Read before the lock is taken, so this query does not wait for a start in progress. `enabled`
  // is the stored setting, and `listening_on` tells whether the door really runs.
  const auto enabled = TRY(hub_.engine.readers().read(
      [](db::Connection& db) { return config::read(db, settings::agent_enabled); }));
  const std::lock_guard lock(mutex_);
  return AgentStatus{.enabled = enabled,
                     .listening_on = door_ ? std::optional(door_->port()) : std::nullopt,
                     .error = door_error_,
                     .endpoint_path = std::string(assistant_endpoint_path),
                     .protocol_version = std::string(assistant_protocol_revision)};
}

// Clears the error texts along with the running parts, so the status calls tell only of the latest
// start.
void LanPresence::stop_everything() {
  // The door first: it gives an assistant's request under way the same three seconds as the LAN does.
  door_.reset();
  door_error_.reset();
  server_.reset();
  advertisement_.reset();
  error_.reset();
}

// On failure `server_` stays null and `error_` holds the text that `status` reports.
void LanPresence::start_server(u16 port) {
  const auto identity = load_lan_certificate(data_directory_);
  if (!identity) {
    log::error("LAN TLS identity unavailable: {}", identity.error().message);
    error_ = fmt::format("could not create the network certificate: {}", identity.error().message);
    return;
  }
  auto server = LanServer::start(hub_, port, *identity);
  if (!server) {
    log::error("LAN server failed to bind :{}: {}", port, server.error().message);
    error_ = fmt::format("could not listen on port {}: {}", port, server.error().message);
    return;
  }
  server_ = *std::move(server);
  log::info("LAN server listening on 0.0.0.0:{}", server_->port());
}

// Keeps its failure in `door_error_`, apart from the LAN's, so it shows in `agent_status` and does
// not keep the LAN server from starting.
void LanPresence::start_door(u16 port) {
  auto door = LanServer::start_assistant_door(hub_, port);
  if (!door) {
    log::error("agent door failed to bind 127.0.0.1:{}: {}", port, door.error().message);
    door_error_ = fmt::format("could not listen on port {}: {}", port, door.error().message);
    return;
  }
  door_ = *std::move(door);
  log::info("agent door listening on 127.0.0.1:{}", door_->port());
}

// Needs `server_` to be set, since it announces the port that the listener reports.
void LanPresence::start_advertisement() {
  const DiscoveredMaster self{.venue = advertised_name(hub_.engine),
                              .port = server_->port(),
                              .epoch = hub_.engine.epoch(),
                              .device_id = hub_.engine.master_device_id(),
                              .version = std::string(app_version())};
  auto advertisement = advertise_master(self);
  // A failure here is only logged: `error_` stays empty, `status` shows `advertising` as false,
  // and the server goes on serving.
  if (!advertisement) {
    return log::warn("mDNS advertisement failed (manual host entry still works): {}",
                     advertisement.error().message);
  }
  advertisement_ = *std::move(advertisement);
  log::info("advertising _tessaron._tcp.local. as {} (epoch {})", self.venue, self.epoch);
}

}  // namespace tessaron::lan
