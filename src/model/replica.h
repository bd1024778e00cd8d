#pragma once

#include "model/device_profile.h"

/// Finding a master, following it, and coming back under a new one.
namespace tessaron {

struct ProbedMaster {
  RECORD(ProbedMaster, "Who answers at an address.");
  FIELD(std::string, master_device_id);
  FIELD(std::optional<std::string>, cert_sha256,
        "The fingerprint of the certificate it presented, to compare with the master's own screen.");
};

/// `BehindMaster`: the master's build writes an event that this one cannot apply, and the device waits there
/// for its update.
enum class LinkState { Connecting, Live, Stale, VersionUnsupported, IdentityMismatch, Revoked, BehindMaster };
WIRE_NAMES(LinkState, "connecting", "live", "stale", "version_unsupported", "identity_mismatch", "revoked",
           "behind_master");

struct MasterInfo {
  RECORD(MasterInfo, "The master this replica follows, as its last stream hello described it.");
  FIELD(std::optional<std::string>, version, "Null from a master that sent none.");
  FIELD(bool, older_than_this, "The master's version is below this device's.");
  FIELD(std::vector<std::string>, commands, "The command types that the master accepts.");
};

struct RejoinResult {
  RECORD(RejoinResult, "What an old master lost by joining the one that took its place.");
  FIELD(DeviceProfile, profile);
  FIELD(std::string, report, "The lost writes, for people to key in again.");
  FIELD(std::string, report_path);
  FIELD(i64, lost_events);
};

}  // namespace tessaron
