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
  FIELD(std::string, role);
  FIELD(bool, active);
  FIELD(bool, has_pin);
  FIELD(std::string, source, "\"sync\" while the back office owns name, role and picture; else \"local\".");
  FIELD(std::optional<std::string>, avatar_url, "The picture on the operator tile. Null draws initials.");
  FIELD(std::optional<std::string>, last_active_at, "When they last caused an event; signing in is none.");
};

/// Someone whose role grants nothing must not be told that their right PIN was wrong.
enum class PinVerdict { Accepted, WrongPin, NothingGranted };
WIRE_NAMES(PinVerdict, "accepted", "wrong_pin", "nothing_granted");

}  // namespace tessaron
