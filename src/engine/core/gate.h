#pragma once

#include "base/result.h"
#include "model/device_role.h"
#include "model/envelope.h"

namespace tessaron::engine {

/// The device that a command came from over the network, as its token proved it.
struct Caller {
  std::string device_id;
  std::optional<DeviceRole> role;  ///< None when the registry holds a role that this build does not know.
};

/// Who may send a command type, as its route states it. The master's own window may send any type, under
/// the permissions of whoever signs it; assistants and displays send none.
struct Senders {
  unsigned flags = 0;

  constexpr Senders operator|(Senders other) const { return {flags | other.flags}; }
  constexpr bool admit(Senders sender) const { return (flags & sender.flags) != 0; }
  constexpr bool operator==(const Senders&) const = default;
};

namespace from {
/// The people at a till, or at another device of the master's role, under their own permissions.
inline constexpr Senders terminals{1U << 0};
/// A kitchen screen, signed by the person or by the kitchen actor at it.
inline constexpr Senders kitchen_screens{1U << 1};
/// A kiosk. The kiosk's rules then hold each command to the kiosk's own orders.
inline constexpr Senders kiosks{1U << 2};
/// The kitchen actor, on whichever device signs with it.
inline constexpr Senders kitchen_actor{1U << 3};
/// The master's service for the orders of delivery platforms, on the master alone.
inline constexpr Senders intake{1U << 4};
}  // namespace from

/// Decides from the envelope alone whether this actor, on this device, may issue this type at all, as the
/// `senders` of its route allow. Answers the command as it is to run, stamped with the caller's proven
/// identity. Without a caller it is the master's own.
Result<Command> pass_gate(Command command, const std::optional<Caller>& caller, Senders senders);

/// Who may send a type that no route handles, so that it is refused as unknown once it has passed as what
/// its family is: a ticket's as every ticket command, a platform order's as what serves those orders, and
/// any other as what terminals send.
Senders unrouted_senders(std::string_view type);

/// The same with the senders that the venue's own routes give the type, or `unrouted_senders`.
Result<Command> pass_gate(Command command, const std::optional<Caller>& caller);

}  // namespace tessaron::engine
