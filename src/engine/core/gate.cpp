/*
 * Decides from a command's `staff_id`, its caller and its type's senders whether it may go on to a
 * handler. The two-argument `pass_gate` looks the senders up by type, and the other one then
 * checks the actor before the device's role. Only a command that passes both checks is stamped
 * with the caller's identity. What a signed-in person is permitted to do is not looked at here.
 */
#include "engine/core/gate.h"

#include <unordered_map>

#include "engine/core/handler.h"
#include "engine/kiosk/kiosk_rules.h"

namespace tessaron::engine {
namespace {

/// A `staff_id` that names no person speaks only for its own trade.
Result<> check_device_actor(const Command& command, const std::optional<Caller>& caller, Senders senders) {
  const auto actor = device_actor(command.staff_id);
  // An id that names no device actor goes on to the role check.
  if (!actor) return {};
  switch (*actor) {
    case DeviceActor::Kitchen:
      // The caller is not consulted, so this actor passes on any device as far as this check goes.
      if (senders.admit(from::kitchen_actor)) return {};
      return forbidden(
          "the kds actor may only act on tickets, request platform decisions or almost ready, or set a pre-order's lead");
    case DeviceActor::Kiosk:
      // The claim needs a proven kiosk caller, so a command of the master's own that carries this
      // actor is refused too.
      if (caller && caller->role == DeviceRole::Kiosk) return {};
      return forbidden(
          "the kiosk actor is stamped by the master on a kiosk's commands; nothing else may claim it");
    case DeviceActor::System: return forbidden("the system actor issues no commands");
    case DeviceActor::Intake:
      if (!caller && senders.admit(from::intake)) return {};
      return forbidden("the intake actor is the master's own service and speaks only for platform orders");
  }
  std::unreachable();
}

// The intake test is an exact match, not `admit`: a type open to intake and others passes on to
// the role check. An unrouted "external_order." type has the flags 1 + 2 + 16 = 19, which is not
// 16, so a terminal may still send it.
Result<> check_device_role(std::optional<DeviceRole> role, std::string_view type, Senders senders) {
  // However trusted the device, what the master's own service decides is sent from nowhere else.
  if (senders == from::intake)
    return forbidden("only the master intake service finalizes platform decisions");
  if (!role) return forbidden("this device is no longer paired with the venue");
  switch (*role) {
    case DeviceRole::Master:
    case DeviceRole::Terminal:
      if (senders.admit(from::terminals)) return {};
      return forbidden("{} is not sent from a terminal", type);
    case DeviceRole::Kds:
      if (senders.admit(from::kitchen_screens)) return {};
      return forbidden("a kitchen device may act on tickets and platform offers only");
    case DeviceRole::Kiosk:
      if (senders.admit(from::kiosks)) return {};
      return refuse_from_kiosk(type);
    case DeviceRole::Agent: return forbidden("an assistant may read, and may not issue commands");
    case DeviceRole::Display: return forbidden("display devices are read-only");
  }
  std::unreachable();
}

// The table is built on the first call and keeps views into the static list of `all_routes`, which
// outlives it. Should two rows share a type, `emplace` keeps the senders of the first.
Senders senders_of(std::string_view type) {
  static const auto by_type = [] {
    std::unordered_map<std::string_view, Senders> senders;
    for (const auto& route : all_routes()) senders.emplace(route.type, route.senders);
    return senders;
  }();
  const auto found = by_type.find(type);
  return found == by_type.end() ? unrouted_senders(type) : found->second;
}

}  // namespace

Senders unrouted_senders(std::string_view type) {
  if (type.starts_with("ticket.")) return from::terminals | from::kitchen_screens | from::kitchen_actor;
  if (type.starts_with("external_order.")) return from::terminals | from::kitchen_screens | from::intake;
  return from::terminals;
}

Result<Command> pass_gate(Command command, const std::optional<Caller>& caller, Senders senders) {
  TRY(check_device_actor(command, caller, senders));
  // The master's own command keeps the device and staff ids that it came with.
  if (!caller) return command;

  TRY(check_device_role(caller->role, command.type, senders));
  // Whatever device the sender wrote is overwritten, and so is a kiosk's `staff_id` below, so that
  // later code reads the proven identity.
  command.device_id = caller->device_id;
  if (caller->role == DeviceRole::Kiosk) command.staff_id = json::wire_name(DeviceActor::Kiosk);
  return command;
}

Result<Command> pass_gate(Command command, const std::optional<Caller>& caller) {
  // Looked up before the command is moved from, since the type is read out of it.
  const auto senders = senders_of(command.type);
  return pass_gate(std::move(command), caller, senders);
}

}  // namespace tessaron::engine
