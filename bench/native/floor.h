#pragma once

#include "base/ids.h"
#include "device.h"
#include "engine/core/venue_database.h"
#include "samples.h"

namespace tessaron::bench {

/// One durable row in the event log and nothing else, on the same disk.
class Floor {
 public:
  explicit Floor(const fs::path& directory) : db_(bare(directory / "floor.db")) {}

  void measure() {
    must(timings.time([&] {
      return db_.transaction([&] {
        return db_.run(R"(
            INSERT INTO order_events (epoch, seq, event_id, command_id, type, v, business_date, actor_staff_id,
                                      device_id, payload, created_at)
            VALUES (0, ?1, ?2, ?2, 'item.added', 1, '2026-01-01', 's', 'd', '{}', '2026-01-01T00:00:00.000Z'))",
                       ++seq_, new_id());
      });
    }));
  }

  Samples timings;

  db::Connection& connection() { return db_; }

 private:
  /// The venue's schema, on a connection that writes the log as SQLite does, or with
  /// TESSARON_BENCH_FLOOR_GATHERED=1 as the engine's does.
  static db::Connection bare(const fs::path& file) {
    must(engine::open_venue_database(file));
    const auto writes = std::getenv("TESSARON_BENCH_FLOOR_GATHERED") != nullptr ? db::LogWrites::Gathered
                                                                                : db::LogWrites::Apart;
    auto db = must(db::Connection::open(file, db::Access::ReadWrite, writes));
    must(db.run_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;"));
    return db;
  }

  db::Connection db_;
  i64 seq_ = 0;
};

}  // namespace tessaron::bench
