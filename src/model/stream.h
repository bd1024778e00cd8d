/*
 * Declares the JSON records that pass between a device and the master on the event stream, and the
 * query and page for fetching events in batches. A device opens with a ClientHello that says how
 * far it has got, and the master's side is a series of MasterFrame values, told apart by their
 * `type` text. A position in the log is an epoch and a sequence number together, so a sequence
 * number says nothing without its epoch.
 */
#pragma once

#include "model/display.h"
#include "model/envelope.h"
#include "model/update_request.h"

/// How the log reaches the other devices: the frames of GET /v1/stream and the pages of GET /v1/events.
namespace tessaron {

struct ClientHello {
  RECORD(ClientHello, optional_tail, "The first frame that a device sends, and the only one that is read.");
  FIELD(std::string, type, "Always \"hello\".");
  FIELD(std::string, device_id);
  FIELD(i64, last_epoch, "With `lastSeq`, the newest event that the device holds.");
  FIELD(i64, last_seq);
  FIELD(std::optional<std::string>, app_version);
  FIELD(std::optional<std::string>, model);
  FIELD(std::optional<std::string>, staff_id);
  FIELD(std::optional<i64>, stopped_at_seq, omit_absent,
        "The master's event that this device's build cannot apply, where it waits for its update.");
};

struct MasterHello {
  RECORD(MasterHello, "The master's first frame. A device reads it whatever its type says.");
  FIELD(i64, epoch);
  FIELD(std::optional<i64>, seq, "Of the epoch's newest event; every master sends it.");
  FIELD(std::string, server_time, defaulted);
  FIELD(std::optional<std::string>, version);
  FIELD(std::optional<std::string>, min_client_version);
  FIELD(std::optional<std::vector<std::string>>, commands, "The command types that the master accepts.");
};

struct EventFrame {
  RECORD(EventFrame);
  FIELD(Event, event);
};

struct Heartbeat {
  RECORD(Heartbeat, "Sent once the backlog is through, and every ten seconds from then on.");
  FIELD(std::string, server_time, defaulted);
  FIELD(i64, seq, "Of the last event that this stream has sent.");
};

// The names after the tag pair up with the variant's alternatives by position: Heartbeat is the
// third type and `heartbeat` the third name. A change to one list needs the same change in the
// other.
struct MasterFrame
    : std::variant<MasterHello, EventFrame, Heartbeat, DisplayFocus, DisplayScroll, UpdateRequest> {
  TAGGED_UNION(MasterFrame, "type", "hello", "event", "heartbeat", "display_focus", "display_scroll",
               "update_requested");
};

struct EventsQuery {
  RECORD(EventsQuery, "The query of GET /v1/events.");
  FIELD(i64, after_seq, "The events that follow this one of the epoch.");
  FIELD(i64, epoch);
};

// While `done` is false, ask again from the last event received: after a page that ends at event
// 40, send `afterSeq` 40.
struct EventsPage {
  RECORD(EventsPage);
  FIELD(bool, done, "False when more events of the epoch follow.");
  FIELD(std::vector<Event>, events);
  FIELD(std::optional<i64>, promoted_at_seq, sparse,
        "How far this master had followed the epoch when it was promoted, by snapshot or by event.");
};

}  // namespace tessaron
