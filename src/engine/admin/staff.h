#pragma once

#include "engine/core/engine.h"
#include "model/staff.h"

/// Changes to the roster, each told as "staff.updated". The caller checks that the actor may edit staff at
/// all; here nobody can hand out a permission that they do not hold, or leave the venue without a manager.
namespace tessaron::engine {

/// Without an actor there is no check of the role: that is how the first person comes to be.
Result<> insert_staff_member(Engine& engine, std::string_view name, std::string_view role,
                             const std::optional<std::string>& actor_id);

/// What is absent stays as it is.
struct StaffEdit {
  std::optional<std::string> name;
  std::optional<std::string> role;
  std::optional<bool> active;
  std::optional<std::string> avatar_url;  ///< Empty removes the picture.
};

Result<> update_staff_member(Engine& engine, std::string_view staff_id, StaffEdit edit,
                             std::string_view actor_id);

/// Takes in the back office's roster, and deactivates those of its people whom it no longer lists.
Result<Events> apply_synced_staff(Engine& engine, const std::vector<StaffUpsert>& roster);

/// Makes the back office's people the venue's own, and answers how many they were.
Result<i64> adopt_synced_staff_rows(Engine& engine);

/// The event for a change to this many people; none for none.
Drafts staff_updated(i64 count);

Failure staff_not_found(std::string_view staff_id);

}  // namespace tessaron::engine
