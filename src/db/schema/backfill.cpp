/*
 * Repairs rows whose newer columns or companion rows were never filled, in three passes that
 * `backfill` runs one after another on the caller's connection. Each pass finds its own work by a
 * query for what is still absent and shares nothing with the others but the database. The queries
 * name the new columns and the history table outright, so the schema has to be migrated before
 * they run.
 */
#include "db/schema/backfill.h"

#include "base/log.h"
#include "base/text.h"

namespace tessaron::db::schema {
namespace {

// The digits come from `digits_of_text`, a C++ function that SQL cannot call here, so the rows
// make a round trip through memory instead of one UPDATE.
Result<> backfill_phone_digits(Connection& db) {
  // The whole result is read before the first write, so the updates cannot disturb a query that is
  // still stepping over the same table.
  const auto customers = TRY(db.all<std::pair<std::string, std::string>>(
      "SELECT id, phone FROM customers WHERE phone IS NOT NULL AND phone_digits IS NULL"));
  for (const auto& [id, phone] : customers) {
    TRY(db.run("UPDATE customers SET phone_digits = ?2 WHERE id = ?1", id, digits_of_text(phone)));
  }
  return {};
}

/// A document from before histories were kept gets the two entries that its own row can vouch for.
Result<> backfill_document_history(Connection& db) {
  // NOT EXISTS keeps a document with even one history entry out, so a second run adds nothing. The
  // order matters because history ids are handed out as rows are inserted: the entries of older
  // requests get the lower ids.
  const auto documents = TRY(db.all<std::string>(R"(
      SELECT id FROM b2b_documents d
       WHERE NOT EXISTS (SELECT 1 FROM b2b_document_history WHERE document_id = d.id)
       ORDER BY requested_at, id)"));
  for (const auto& id : documents) {
    // A document still 'queued' gets one entry, since the second SELECT leaves it out. One whose
    // status is 'sent' gets two: 'requested' with the status 'queued' at `requested_at`, then
    // 'recorded' with the status 'sent' at `updated_at`. What happened between the two is not
    // known, so nothing is written for it. The second has a NULL actor, and `detail` stays NULL
    // where there is no corrected document or number to tell of.
    TRY(db.run(R"(
        INSERT INTO b2b_document_history (document_id, at, actor, act, status, detail)
        SELECT id, requested_at, requested_by, 'requested', 'queued',
               IIF(prev_document_id IS NULL, NULL, json_object('corrects', prev_document_id))
          FROM b2b_documents WHERE id = ?1
        UNION ALL
        SELECT id, updated_at, NULL, 'recorded', status,
               IIF(rsge_number IS NULL, NULL, json_object('number', rsge_number))
          FROM b2b_documents WHERE id = ?1 AND status != 'queued')",
               id));
  }
  return {};
}

/// Until some unit has a cost, each takes that of its latest priced delivery.
Result<> backfill_unit_costs(Connection& db) {
  // One unit with a cost source is enough to skip the whole pass, so costs set since then are
  // never overwritten by an old delivery. If no unit has a priced delivery, nothing is set and the
  // next call looks again.
  if (TRY(db.exists("SELECT 1 FROM stock_units WHERE cost_source IS NOT NULL"))) return {};
  // A delivery at a `unit_cost_minor` of 250 gives a `cost_milli` of 250000. Of two deliveries
  // with the same `created_at` the higher id wins. The outer EXISTS is needed because without it a
  // unit with no priced delivery would be marked 'receive' with a NULL cost, and that mark would
  // also stop later runs. NOT MATERIALIZED has SQLite look up the movements of each unit rather
  // than build the list of priced ones first.
  const auto changed = TRY(db.run_counting(R"(
      WITH priced AS NOT MATERIALIZED (
        SELECT * FROM stock_movements WHERE kind = 'receive' AND unit_cost_minor IS NOT NULL)
      UPDATE stock_units
         SET cost_source = 'receive',
             cost_milli = (SELECT unit_cost_minor * 1000 FROM priced WHERE stock_unit_id = stock_units.id
                            ORDER BY created_at DESC, id DESC LIMIT 1)
       WHERE EXISTS (SELECT 1 FROM priced WHERE stock_unit_id = stock_units.id))"));
  if (changed > 0) log::info("db: backfilled the current unit cost of {} stock units", changed);
  return {};
}

}  // namespace

// The passes write to different tables, so their order is free, but a failure in one keeps the
// later ones from running.
Result<> backfill(Connection& db) {
  TRY(backfill_phone_digits(db));
  TRY(backfill_document_history(db));
  return backfill_unit_costs(db);
}

}  // namespace tessaron::db::schema
