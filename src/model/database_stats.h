/*
 * Measures this device's database and counts what would be lost with it. DatabaseStats gathers
 * file sizes, content lengths, row counts and age into one answer, while Outstanding names the
 * work that a wipe would cut short. Both hold the same UnfinishedWork, DatabaseStats by way of
 * DatabaseCounts, so a count added there shows up in both.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct StorageSize {
  RECORD(StorageSize, "Bytes on disk, and bytes that could be given back.");
  FIELD(i64, db_bytes);
  FIELD(i64, wal_bytes, "The write-ahead log, which can exceed the database after a heavy service.");
  FIELD(i64, total_bytes);
  FIELD(i64, reclaimable_bytes, "Free pages inside the file, which compacting hands back.");
};

struct ContentBytes {
  RECORD(ContentBytes,
         "Lengths of what is stored, without indexes or free pages: they do not add up to the file.");
  FIELD(i64, log_bytes, "The books.");
  FIELD(i64, images_bytes, "Both renditions of every picture.");
  FIELD(i64, catalog_bytes);
  FIELD(i64, close_queue_bytes);
};

/// Work that the venue has not finished with, which a reset counts and a wipe asks a reason for.
struct UnfinishedWork {
  RECORD(UnfinishedWork);
  FIELD(i64, pending_closes);
  FIELD(i64, pending_offline_commands);
  FIELD(i64, open_orders);
  FIELD(i64, open_register_sessions);

  // One count above zero is enough: a single open order makes this true though the other three are
  // 0. The counts are listed by hand, so one added to the struct has to be added here too, or it
  // goes unnoticed.
  bool any() const {
    return pending_closes > 0 || pending_offline_commands > 0 || open_orders > 0 ||
           open_register_sessions > 0;
  }
};

struct DatabaseCounts {
  RECORD(DatabaseCounts, "What a reset would destroy.");
  FIELD(i64, events);
  FIELD(i64, orders);
  FIELD(i64, tenders);
  FIELD(i64, register_sessions);
  FIELD(i64, staff, "Active or not.");
  FIELD(i64, active_devices);
  FIELD(i64, cached_images);
  FIELD(UnfinishedWork, unfinished, flatten);
};
// The key is the field's camel-case wire name, and the field itself comes in through the flattened
// UnfinishedWork.
WIRE_DOCS(DatabaseCounts,
          {"pendingCloses", "Closes that the back office has never accepted; they exist nowhere else."});

/// Whether "in use since" is the file's own creation stamp, its oldest event, or neither.
enum class AgeBasis { Created, FirstActivity, Unused };
WIRE_NAMES(AgeBasis, "created", "first_activity", "unused");

struct DatabaseStats {
  RECORD(DatabaseStats, "Facts about this device's database.");
  FIELD(std::string, db_file, "Which file answered; a promoted replica keeps serving from its own.");
  FIELD(StorageSize, size);
  FIELD(ContentBytes, content);
  FIELD(DatabaseCounts, counts);
  // Says how to read `since`: with `unused` there is no moment to give.
  FIELD(AgeBasis, age_basis);
  FIELD(std::optional<std::string>, since, "Null only when the database has never been used.");
  FIELD(std::optional<std::string>, last_event_at);
  FIELD(std::optional<std::string>, first_business_date);
  FIELD(std::optional<std::string>, last_business_date);
  FIELD(i64, epoch, "Raised by a promotion, a restore, a clearing and a reset.");
  FIELD(std::optional<std::string>, schema_app_version, "The version that last migrated this file.");
};

struct Outstanding {
  RECORD(Outstanding, "Work that a wipe would destroy before it was finished with.");
  FIELD(UnfinishedWork, unfinished, flatten);
  FIELD(std::vector<std::string>, pending_close_dates, "Oldest first.");
};

}  // namespace tessaron
