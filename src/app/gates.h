#pragma once

#include "app/call.h"
#include "model/database_stats.h"
#include "model/permission.h"

/// What a named command asks before it changes who may do what, moves cash or destroys data.
///
/// The gates work on a master and a replica alike, and take the runtime lock themselves. `doing` names the
/// act for the refusal: "revoking a device".
namespace tessaron::app {

/// The actor holds the permission.
Result<> require_actor_permission(Call& call, std::string_view actor_id, Permission permission,
                                  std::string_view doing);

/// Runs `operation` on the master's engine in the name of an actor who holds the permission.
template <class Operation>
auto on_master_as(Call& call, std::string_view actor_id, Permission permission, std::string_view doing,
                  Operation&& operation) -> decltype(call.on_master(std::forward<Operation>(operation))) {
  TRY(require_actor_permission(call, actor_id, permission, doing));
  return call.on_master(std::forward<Operation>(operation));
}

/// Someone who holds the permission has typed their PIN. The refusal does not say which part failed.
Result<> require_pin_proof(Call& call, std::string_view staff_id, std::string_view pin_proof,
                           Permission permission, std::string_view doing);

/// The venue's name has been typed in full, whatever its case, spaces and punctuation.
Result<> require_venue_name(Call& call, std::string_view typed);

/// Unfinished work blocks nothing, but whoever deletes it has to say why. Answers what is unfinished.
Result<Outstanding> require_reason_for_outstanding(Call& call, std::string_view reason);

}  // namespace tessaron::app
