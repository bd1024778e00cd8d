/*
 * Defines the envelopes around the engine: a command asks for a change, and events state what
 * changed, each with a payload whose shape follows from `type`. A command that is turned down
 * yields a rejection instead. Two functions convert between that rejection and the program's own
 * `Error`, whose permission is a text id where the rejection holds an enumerator.
 */
#pragma once

#include "json/record.h"
#include "model/permission.h"

/// What goes into the engine and what comes out of it.
namespace tessaron {

struct Command {
  RECORD(Command,
         "A request to change the venue's data, from a client to the master: sent over the LAN with "
         "`POST /v1/commands`, or invoked on the master itself.");
  // A retry has to reuse the id of the first attempt. With a fresh id the same request is a second
  // command, and \"order.open\" would open two orders.
  FIELD(std::string, command_id, "Made by the issuer. The master runs an id once, so a retry is safe.");
  FIELD(std::string, type,
        "A dotted imperative such as \"order.open\"; the master checks the payload against it.");
  FIELD(std::string, device_id);
  FIELD(std::string, staff_id, "Who did it: a staff member, or a pseudo-actor such as \"kds\".");
  FIELD(std::string, issued_at);
  // Kept as raw JSON because its shape depends on `type`: the envelope can be read before the
  // payload is checked.
  FIELD(json::Value, payload);
};

struct Event {
  RECORD(Event,
         "One fact of the venue's log, from the master to every device: over the event stream, and "
         "in the log each device keeps.");
  // Compare `epoch` first and `seq` second: an event at (2, 1) comes after one at (1, 900), though
  // its `seq` is lower.
  FIELD(i64, epoch, "Rises when a device is promoted to master. With `seq`, the strict order of all events.");
  FIELD(i64, seq);
  FIELD(std::string, event_id);
  FIELD(std::string, command_id, "Where it came from: one command may produce several events.");
  // A dotted past tense such as "order.opened".
  FIELD(std::string, type);
  // A reader that knows version 3 of a type must still take 1 and 2, because old events stay in
  // the log.
  FIELD(i32, v, "The version of the payload's shape for its type, from 1. Readers take every earlier one.");
  FIELD(std::string, business_date);
  FIELD(std::optional<std::string>, order_id, omit_absent);
  FIELD(json::Value, payload, lenient_column);
  // When the master appended it, in UTC with milliseconds.
  FIELD(std::string, created_at);
};

// `staff_id` is the person who consents, not the issuer, who stands in the command's own
// `staff_id`.
struct Approval {
  RECORD(Approval, strict, "A second person's consent, carried inside a payload.");
  FIELD(std::string, staff_id);
  FIELD(std::string, pin_proof);
};

// The names follow the order of the enumerators, so a code is added at the same place in both.
WIRE_NAMES(RejectionCode, "NOT_FOUND", "ILLEGAL_STATE", "INVARIANT", "APPROVAL_REQUIRED", "STALE",
           "UNAUTHENTICATED", "FORBIDDEN", "MASTER_OUTDATED");
WIRE_NAMES(RefusalReason, "kiosk_off", "kiosk_unpaid_cap", "kiosk_payment_unavailable", "kiosk_paused",
           "kiosk_closed", "maintenance_code_is_a_pin");
// Entries are matched by wire name, not by position, so codes such as `NOT_FOUND` can go without
// one.
WIRE_DOCS(RejectionCode, {"ILLEGAL_STATE", "The target's current state does not allow the command."},
          {"INVARIANT", "A mathematical or consistency check failed."},
          {"APPROVAL_REQUIRED", "A manager's PIN approval is missing or invalid."},
          {"STALE",
           "The client acted on outdated state, such as a price that the frozen menu no longer has."},
          {"FORBIDDEN", "The device is fine and the command well formed, but this person may not issue it."},
          {"MASTER_OUTDATED",
           "Refused here before it was sent: the master's older build does not know the command. "
           "A master never answers it."});
WIRE_DOCS(RefusalReason,
          {"kiosk_off", "The kiosks are switched off: the kiosk shows its order-at-the-counter screen."},
          {"kiosk_unpaid_cap", "This kiosk already has as many unpaid orders open as the venue allows."},
          {"kiosk_payment_unavailable",
           "No payment terminal of the kiosk pays by itself, so the guest pays at the counter."},
          {"kiosk_paused", "Staff paused the kiosks from the counter."},
          {"kiosk_closed", "Outside the kiosk's own opening hours."},
          {"maintenance_code_is_a_pin",
           "The kiosks' maintenance code is an active staff member's PIN, which guests could "
           "watch being typed."});
TYPE_DOC(RefusalReason,
         "Why a command was refused, where a screen acts differently for each reason. It is no further code: "
         "the code still says what the refusal is.");

// `code` and `message` are there for every refusal, the other two only where they help a screen
// act, so a reader has to cope with both being null.
struct Rejection {
  RECORD(Rejection, optional_tail, "A refused command. It emits no event, and only its issuer hears of it.");
  FIELD(RejectionCode, code);
  // Prose for people, which may be reworded at any time: never branch on it.
  FIELD(std::string, message);
  // `rejection_of` looks the error's text id up among the enumerators; an id that matches none
  // comes out as null, not as a second error.
  FIELD(std::optional<Permission>, permission,
        "The permission that was wanted, so that its holders can approve.");
  FIELD(std::optional<RefusalReason>, reason, "Set only where a screen acts on it.");
};

/// The wire form of an error of the kind `Rejected`, and back.
Rejection rejection_of(const Error& error);
// Builds an `Error` of kind `Rejected` and turns the permission back into its text id, with null
// staying null. The rejection is taken by value so that its message can be moved out. In the other
// direction, `rejection_of` does not look at the error's kind, so its caller must already know
// that it is `Rejected`.
Failure rejected(Rejection rejection);

}  // namespace tessaron
