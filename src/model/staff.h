#pragma once

#include "json/record.h"

namespace tessaron {

struct StaffUpsert {
  RECORD(StaffUpsert, strict, "One person of the back office's roster.");
  FIELD(std::string, id);
  FIELD(std::string, name);
  FIELD(std::string, role);
  FIELD(std::optional<std::string>, avatar_url,
        "A data URI of a designed avatar, or the address of a cached photo. Null draws initials.");
};

struct StaffView {
  RECORD(StaffView, "One person as screens see them. It never carries PIN material.");
  FIELD(std::string, id);
  FIELD(std::string, name);
  // Text: a role is one of the venue's own, which its settings name.
  FIELD(std::string, role);
  FIELD(bool, active);
  FIELD(bool, has_pin, computed("pin_hash IS NOT NULL"));
  // Text: whatever else than "local" it holds, the back office owns the person.
  FIELD(std::string, source, "\"sync\" while the back office owns name, role and picture; else \"local\".");
  FIELD(std::optional<std::string>, avatar_url, "The picture on the operator tile. Null draws initials.");
  FIELD(std::optional<std::string>, last_active_at,
        computed("(SELECT MAX(created_at) FROM order_events WHERE actor_staff_id = s.id)"),
        "When they last caused an event; signing in is none.");
};

/// Someone whose role grants nothing must not be told that their right PIN was wrong.
enum class PinVerdict { Accepted, WrongPin, NothingGranted };
WIRE_NAMES(PinVerdict, "accepted", "wrong_pin", "nothing_granted");
WIRE_DOCS(PinVerdict, {"accepted", "The PIN matches and this person holds at least one permission."},
          {"nothing_granted",
           "The PIN matches, but the role grants nothing: the sign-in is refused at the door."});
TYPE_DOC(
    PinVerdict,
    "The outcome of a PIN check. A right PIN whose role grants nothing is an answer of its own, so that the "
    "login never calls it wrong.");

}  // namespace tessaron
