/*
 * Holds the data that passes while a device joins a venue, from finding a master to trading a
 * one-time code for a token. MasterIdentity and PairResponse both carry a master_device_id and an
 * optional cert_sha256, so the two answers can be compared, whereas a discovery carries only
 * claims.
 */
#pragma once

#include "json/record.h"

/// How a device finds its master and joins the venue.
namespace tessaron {

struct DiscoveredMaster {
  RECORD(DiscoveredMaster, "A master that announces itself on the network. Nothing in it is proven.");
  FIELD(std::string, venue);
  FIELD(std::string, host);
  FIELD(u16, port);
  FIELD(i64, epoch, "The higher, the more recently promoted.");
  FIELD(std::string, device_id);
  FIELD(std::string, version);
};

struct MasterIdentity {
  RECORD(MasterIdentity, "The answer of GET /v1/identity.");
  // Optional, so a reader has to handle an answer without a fingerprint.
  FIELD(std::optional<std::string>, cert_sha256);
  FIELD(std::string, master_device_id);
};

struct MintedPairingCode {
  RECORD(MintedPairingCode, "Six digits that let one device join, once.");
  // Text, not a number: 004217 would lose its leading zeros as an integer.
  FIELD(std::string, code);
  // A span, not a clock time, so it means the same on two devices whose clocks disagree.
  FIELD(u32, ttl_seconds);
};

struct PairRequest {
  RECORD(PairRequest, strict, sparse, "The body of POST /v1/pair.");
  FIELD(std::string, code);
  FIELD(std::string, device_name);
  // Text: the master refuses a role that it does not know in words of its own.
  FIELD(std::string, role);
  FIELD(std::string, app_version);
  FIELD(std::optional<std::string>, platform);
};

struct VenueInfo {
  RECORD(VenueInfo);
  FIELD(std::string, name);
  FIELD(i64, epoch);
};

struct PairResponse {
  RECORD(PairResponse, sparse, "The answer of POST /v1/pair.");
  FIELD(std::string, device_id);
  FIELD(std::string, device_token, "Sent this once; the master keeps only its hash.");
  FIELD(VenueInfo, venue);
  FIELD(std::string, master_device_id);
  FIELD(std::optional<std::string>, cert_sha256, "The fingerprint that the device pins.");
};

}  // namespace tessaron
