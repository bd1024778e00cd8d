/*
 * Filters commands by who claims to send them and from which device, before any handler sees them.
 * `pass_gate` first checks the claim in `staff_id`, then the role of the calling device, and last
 * overwrites the identity fields with what the caller has proved. A command without a caller skips
 * the role check and the stamping, but not the check of its claim.
 */
#include "engine/gate.h"

#include <algorithm>

#include "engine/kiosk_rules.h"

namespace tessaron::engine {
namespace {

bool is_one_of(std::string_view type, std::initializer_list<std::string_view> types) {
  return std::ranges::find(types, type) != types.end();
}

bool kitchen_actor_may_issue(std::string_view type) {
  // The prefix admits every ticket command, including ones added later; platform order commands
  // have to be listed one by one.
  return type.starts_with("ticket.") ||
         is_one_of(type, {"external_order.set_prep_lead", "external_order.request_ready_soon",
                          "external_order.request_decision"});
}

bool intake_actor_may_issue(std::string_view type) {
  return type.starts_with("external_order.") || is_one_of(type, {"order.close", "tender.apply"});
}

// These settle what became of an order on the platform. `check_device_role` refuses them to every
// networked device, whatever its role.
bool finalizes_platform_decision(std::string_view type) {
  return is_one_of(type, {"external_order.accept", "external_order.reject", "external_order.cancel",
                          "external_order.cancel_failed", "external_order.decision_failed"});
}

/// A `staff_id` that names no person speaks only for its own trade.
Result<> check_device_actor(const Command& command, const std::optional<Caller>& caller) {
  // A `staff_id` that is none of the device actors matches no branch below and passes; what that
  // person may do is not decided here.
  const auto actor = device_actor(command.staff_id);
  if (actor == DeviceActor::Kitchen && !kitchen_actor_may_issue(command.type)) {
    return forbidden(
        "the kds actor may only act on tickets, request platform decisions or almost ready, or set a pre-order's lead");
  }
  // Needs a caller whose role is kiosk, so a command without a caller cannot use this actor
  // either.
  if (actor == DeviceActor::Kiosk && !(caller && caller->role == DeviceRole::Kiosk)) {
    return forbidden(
        "the kiosk actor is stamped by the master on a kiosk's commands; nothing else may claim it");
  }
  if (actor == DeviceActor::System) return forbidden("the system actor issues no commands");
  // Any caller at all rules this actor out, because it belongs to commands that did not come over
  // the network.
  if (actor == DeviceActor::Intake && (caller || !intake_actor_may_issue(command.type))) {
    return forbidden("the intake actor is the master's own service and speaks only for platform orders");
  }
  return {};
}

Result<> check_kitchen_device(std::string_view type) {
  if (type.starts_with("ticket.") || type.starts_with("external_order.")) return {};
  return forbidden("a kitchen device may act on tickets and platform offers only");
}

Result<> check_device_role(std::optional<DeviceRole> role, std::string_view type) {
  // Stands before the switch so that it binds the master and terminal roles too, which are
  // otherwise let through.
  if (finalizes_platform_decision(type))
    return forbidden("only the master intake service finalizes platform decisions");
  if (!role) return forbidden("this device is no longer paired with the venue");
  switch (*role) {
    case DeviceRole::Master:
    case DeviceRole::Terminal: return {};
    case DeviceRole::Kds: return check_kitchen_device(type);
    case DeviceRole::Kiosk: return check_kiosk_actor(type);
    case DeviceRole::Agent: return forbidden("an assistant may read, and may not issue commands");
    case DeviceRole::Display: return forbidden("display devices are read-only");
  }
  // Every case has to return: falling out of the switch is undefined behaviour, so a new role
  // needs its own case.
  std::unreachable();
}

}  // namespace

Result<Command> pass_gate(Command command, const std::optional<Caller>& caller) {
  // Looks at `staff_id` as it was sent, so it has to run before the stamping below replaces it.
  TRY(check_device_actor(command, caller));
  if (!caller) return command;

  TRY(check_device_role(caller->role, command.type));
  command.device_id = caller->device_id;
  // Whatever a kiosk sent as `staff_id` is replaced, so its commands are recorded under the kiosk
  // actor.
  if (caller->role == DeviceRole::Kiosk) command.staff_id = json::wire_name(DeviceActor::Kiosk);
  return command;
}

}  // namespace tessaron::engine
