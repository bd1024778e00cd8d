/*
 * Opens a new venue database and checks the ledger records against its real tables, so a mismatch
 * shows up here rather than at a write.
 */
#include "engine/admin/ledgers.h"

#include "engine/core/venue_database.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

TEST(Ledgers, EachRecordFitsTheTableItWrites) {
  TempDir folder;
  auto db = must(engine::open_venue_database(folder / "venue.db"));
  using namespace engine::ledger;
  // A record left out of this list goes unchecked.
  for (const db::TableRecord& table : {db::TableRecord(close_queue), db::TableRecord(email_outbox),
                                       db::TableRecord(b2b_documents), db::TableRecord(b2b_document_history)})
    EXPECT_EQ(error_of(db::check_table(db, table)), "(no error)") << table.table;
}

}  // namespace
}  // namespace tessaron::test
