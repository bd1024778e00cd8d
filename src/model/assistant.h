/*
 * Holds the records of an assistant endpoint that speaks JSON-RPC: the frame that one incoming
 * message is read into, and the state of the endpoint for a screen to show. Neither record acts on
 * what it holds; checking the version and choosing the method are left to the reader of the frame.
 */
#pragma once

#include "json/record.h"
#include "json/value.h"

/// An AI assistant that reads the venue's records through the assistant door, in a person's name.
namespace tessaron {

/// The revision of the assistant protocol that this build speaks first.
inline constexpr std::string_view assistant_protocol_revision = "2025-06-18";
inline constexpr std::string_view assistant_endpoint_path = "/v1/mcp";

struct Incoming {
  RECORD(Incoming,
         "One message of the assistant protocol, as JSON-RPC 2.0 frames it. Every field may be missing.");
  // A missing version reads as the empty text, which is not "2.0", so one comparison catches both
  // an absent and a wrong version.
  FIELD_OR(std::string, jsonrpc, "", "The protocol version the sender claims; a valid request says \"2.0\".");
  // JSON-RPC lets an id be a text or a number, hence the untyped value. A message without one is a
  // notification, which gets no answer; as null reads as none, `"id": null` looks the same here.
  FIELD(std::optional<json::Value>, id, sparse, "Returned unchanged in the answer; null reads as none.");
  FIELD_OR(std::string, method, "");
  FIELD_OR(json::Value, params, nullptr, "Left to the method to read.");
};

// Read `enabled` together with the other two: true with a port is a working door, true with
// `error` is one that was wanted but did not open, and false needs no error.
struct AgentStatus {
  RECORD(
      AgentStatus,
      "The assistant door as the venue asked for it, beside what the machine managed: the loopback port it "
      "bound, or why it did not.");
  FIELD(
      bool, enabled,
      "Asked for: the assistant door switch. Absent means off: the door onto the venue's records opens only "
      "when somebody switched it on.");
  FIELD(
      std::optional<u16>, listening_on,
      "Managed: the loopback port that the assistant door bound, or null when it is not serving. This is the "
      "port that an assistant is pointed at, not the LAN port: an outside client cannot verify the venue's "
      "self-signed certificate, so the address that works is plain HTTP on 127.0.0.1 at this port, with the "
      "assistant running on this machine. The LAN's TLS port serves the same endpoint to a client that can "
      "pin the certificate.");
  FIELD(std::optional<std::string>, error,
        "Managed: why there is no door, in words, when the venue asked for one; null otherwise.");
  FIELD(
      std::string, endpoint_path,
      "The path on which the assistant endpoint answers, so that the screen never spells out a path that the "
      "router might have moved.");
  FIELD(std::string, protocol_version, "The protocol revision that this build implements.");
};

}  // namespace tessaron
