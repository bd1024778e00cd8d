#include "lan/master/server.h"

#include "base/text.h"
#include "engine/admin/devices.h"
#include "lan/master/route.h"

namespace tessaron::lan {
namespace {

/// A path that is a route's: what stands for its "{}" (empty if it has none), or none when that segment
/// cannot be decoded into text.
struct PathMatch {
  std::optional<std::string> parameter;
};

/// None when the path is not the route's.
std::optional<PathMatch> match_path(const Route& route, std::string_view path) {
  const auto hole = route.path.find("{}");
  if (hole == route.path.npos) return path == route.path ? std::optional(PathMatch{""}) : std::nullopt;
  const auto prefix = route.path.substr(0, hole);
  const auto suffix = route.path.substr(hole + 2);
  if (path.size() < prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix))
    return std::nullopt;
  const auto segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (segment.empty() || segment.contains('/')) return std::nullopt;
  return PathMatch{net::percent_decode_text(segment)};
}

std::optional<std::string_view> bearer_token(const net::Request& request) {
  constexpr std::string_view scheme = "Bearer ";
  const auto value = request.header("authorization");
  if (!value.starts_with(scheme) || !net::is_header_text(value)) return std::nullopt;
  return value.substr(scheme.size());
}

Answered<engine::Caller> authenticate_device_token(engine::Engine& engine, const net::Request& request) {
  const auto token = bearer_token(request);
  if (!token) return std::unexpected(error_response(401, "UNAUTHENTICATED", "missing bearer token"));
  const auto caller = TRY(or_internal_error("auth", engine::device_for_token(engine, *token)));
  if (!caller)
    return std::unexpected(error_response(401, "UNAUTHENTICATED", "invalid or revoked device token"));
  return *caller;
}

Answered<void> require_device_caller(const engine::Caller& caller) {
  // What a device may be sent is decided by its role, so a row without one that this build knows gets
  // nothing.
  if (!caller.role) {
    return std::unexpected(
        error_response(403, "FORBIDDEN", "this device has no role at this venue — pair it again"));
  }
  if (caller.role == DeviceRole::Agent) {
    return std::unexpected(error_response(
        403, "FORBIDDEN", "an assistant reads through the agent endpoint, not through the device wire"));
  }
  return {};
}

/// Whom the assistant reads for, looked up afresh with every request, so that a cleared binding cuts it off.
Answered<std::string> require_assistant_caller(engine::Engine& engine, const engine::Caller& caller) {
  if (caller.role != DeviceRole::Agent) {
    return std::unexpected(error_response(
        403, "FORBIDDEN", "this endpoint is for a connected assistant; a device uses the /v1 wire"));
  }
  auto staff_id =
      TRY(or_internal_error("agent actor lookup", engine::agent_device_staff(engine, caller.device_id)));
  if (!staff_id) {
    return std::unexpected(error_response(
        403, "FORBIDDEN", "this assistant is not bound to anyone; disconnect it and connect it again"));
  }
  return *std::move(staff_id);
}

Answered<void> require_caller(engine::Engine& engine, Admits admits, const engine::Caller& caller) {
  if (admits != Admits::Assistants) return require_device_caller(caller);
  TRY(require_assistant_caller(engine, caller));
  return {};
}

net::Response method_not_allowed(const Routes& of_path) {
  std::vector<std::string> methods;
  for (const auto& route : of_path) methods.emplace_back(route.method == "GET" ? "GET,HEAD" : route.method);
  return {.status = 405, .headers = {{"allow", join(methods, ",")}}};
}

}  // namespace

Routes lan_routes() {
  Routes all;
  for (const auto& group : {log_routes(), copy_routes(), pairing_routes(), display_routes(), media_routes(),
                            camera_routes(), assistant_routes()}) {
    all.insert(all.end(), group.begin(), group.end());
  }
  return all;
}

Routes assistant_door_routes() {
  Routes door = assistant_routes();
  std::ranges::copy(door_pairing_routes(), std::back_inserter(door));
  return door;
}

/// When each device was last stamped as seen. Every request of a device comes with the stamp, which is
/// written later with the others; one a second tells as much.
class SeenDevices {
 public:
  void stamp(engine::Engine& engine, const std::string& device_id) {
    const auto now = engine.clock().now();
    {
      const std::lock_guard lock(mutex_);
      auto& last = stamped_[device_id];
      if (last && now >= *last && now - *last < period) return;
      last = now;
    }
    engine::record_device_seen(engine, device_id);
  }

 private:
  static constexpr auto period = std::chrono::seconds(1);

  std::mutex mutex_;
  /// One entry for each device that got through with its token.
  std::unordered_map<std::string, std::optional<Instant>> stamped_;
};

struct LanServer::State {
  Routes routes_of_path(std::string_view path) const {
    Routes matching;
    std::ranges::copy_if(routes, std::back_inserter(matching),
                         [&](const Route& route) { return match_path(route, path).has_value(); });
    return matching;
  }

  /// Runs before a body is read, so that a stranger cannot make the master hold one. `known` tells whether
  /// the request carried a paired device's token.
  Answered<void> admit(const net::Request& request, bool& known) const {
    const auto of_path = routes_of_path(request.path);
    if (of_path.empty()) return std::unexpected(net::Response{.status = 404});
    if (of_path.front().admits == Admits::Anyone) return {};
    const auto caller = TRY(authenticate_device_token(hub.engine, request));
    known = true;
    seen.stamp(hub.engine, caller.device_id);
    return require_caller(hub.engine, of_path.front().admits, caller);
  }

  /// For a request that has been admitted.
  Answered<> answer(const net::Request& request) const {
    const auto of_path = routes_of_path(request.path);
    const auto method = request.method == "HEAD" ? "GET" : request.method;
    const auto route = std::ranges::find(of_path, method, &Route::method);
    if (route == of_path.end()) return method_not_allowed(of_path);

    auto parameter = match_path(*route, request.path)->parameter;
    Exchange exchange{.hub = hub,
                      .request = request,
                      .parameter = parameter.value_or(""),
                      .fingerprint = fingerprint,
                      .stopping = stopping.get_token()};
    // Asked again, because the device may have been revoked, or lost its role, while its body was on the way.
    if (route->admits == Admits::Devices) {
      exchange.caller = TRY(authenticate_device_token(hub.engine, request));
      TRY(require_device_caller(exchange.caller));
    } else if (route->admits == Admits::Assistants) {
      exchange.caller = TRY(authenticate_device_token(hub.engine, request));
      exchange.agent_staff_id = TRY(require_assistant_caller(hub.engine, exchange.caller));
    }
    // The router's own rejection, after its guards and before any handler.
    if (!parameter)
      return net::Response::text(400, "Invalid URL: a path segment cannot be decoded into text");
    return route->handler(exchange);
  }

  net::Screening screen(const net::Request& request) const {
    net::Screening screening;
    if (auto admitted = admit(request, screening.known_client); !admitted)
      screening.refusal = std::move(admitted).error();
    return screening;
  }

  net::Response handle(const net::Request& request) const {
    try {
      auto answered = answer(request);
      return answered ? *std::move(answered) : std::move(answered).error();
    } catch (const std::exception& bug) {
      return internal_error_response(request.path, internal_error(bug.what()).error());
    }
  }

  Hub& hub;
  const std::string fingerprint;  ///< Empty on the assistant door, which has no certificate.
  const Routes routes;
  std::stop_source stopping;
  mutable SeenDevices seen;
  std::unique_ptr<net::Server> listener;
};

namespace {

net::ServerOptions bounded(net::ServerOptions options, const ConnectionBounds& bounds) {
  options.max_waiting_strangers = bounds.waiting_strangers;
  options.max_waiting_strangers_per_peer = bounds.waiting_strangers_per_address;
  options.max_silent = bounds.silent;
  options.max_silent_per_peer = bounds.silent_per_address;
  options.handshake_timeout = bounds.handshake;
  options.head_timeout = bounds.head;
  return options;
}

}  // namespace

Result<std::unique_ptr<LanServer>> LanServer::start(Hub& hub, u16 port, const LanIdentity& identity,
                                                    const ConnectionBounds& bounds) {
  auto state = std::make_unique<State>(hub, identity.fingerprint, lan_routes());
  const auto options = bounded({.address = "0.0.0.0",
                                .port = port,
                                .tls = identity.tls,
                                .screen = std::bind_front(&State::screen, state.get())},
                               bounds);
  state->listener = TRY(net::Server::start(options, std::bind_front(&State::handle, state.get())));
  return std::unique_ptr<LanServer>(new LanServer(std::move(state)));
}

Result<std::unique_ptr<LanServer>> LanServer::start_assistant_door(Hub& hub, u16 port,
                                                                   const ConnectionBounds& bounds) {
  auto state = std::make_unique<State>(hub, std::string(), assistant_door_routes());
  const auto options = bounded(
      {.address = "127.0.0.1", .port = port, .screen = std::bind_front(&State::screen, state.get())}, bounds);
  state->listener = TRY(net::Server::start(options, std::bind_front(&State::handle, state.get())));
  return std::unique_ptr<LanServer>(new LanServer(std::move(state)));
}

LanServer::LanServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

LanServer::~LanServer() {
  state_->stopping.request_stop();
}

u16 LanServer::port() const {
  return state_->listener->port();
}

}  // namespace tessaron::lan
