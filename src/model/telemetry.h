#pragma once

#include "json/record.h"

/// The raw figures of an anonymous usage report. The device answers them as they are; the front end buckets
/// the counts before anything leaves it.
namespace tessaron {

struct InstallIdentity {
  RECORD(InstallIdentity, "Who this install is, without saying who runs it.");
  FIELD(std::string, install_id, "A random UUID minted once per install, answered exactly as stored.");
  FIELD(std::string, created_at, "When the id was minted, in UTC to the second; the install's age.");
  FIELD(std::string, os, "The operating system that this build was made for: \"linux\".");
  FIELD(std::string, arch,
        "The processor architecture that this build was made for: \"x86_64\", \"aarch64\".");
};

struct Sizes {
  RECORD(Sizes, "How large the venue is, as raw counts.");
  FIELD(u32, catalog_items, "Rows of the catalog index, however the catalog arrived.");
  FIELD(u32, staff, "Staff who are active.");
};

enum class Activity { Active, Idle, Unused };
WIRE_NAMES(Activity, "active", "idle", "unused");
TYPE_DOC(Activity, "How much the venue trades, the most detailed measure of use that a report carries.");
WIRE_DOCS(Activity, {"active", "Closed a register in the last seven days."},
          {"idle", "Has closed one before, but not in the last seven days."},
          {"unused", "Has never closed a register."});

}  // namespace tessaron
