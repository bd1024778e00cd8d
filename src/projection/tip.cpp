/*
 * Keeps the tip on a tender's existing row up to date.
 */
#include "model/tip.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

// Adds to the tip, so applying the same event twice counts it twice.
Result<> tip_added(db::Connection& db, const Event&, const TenderTipAddedPayload& payload) {
  return db.run("UPDATE tenders SET tip_minor = tip_minor + ?2 WHERE id = ?1", payload.tender_id,
                payload.amount_minor);
}

// Replaces whatever earlier events had summed up.
Result<> tip_set(db::Connection& db, const Event&, const TenderTipSetPayload& payload) {
  return db.run("UPDATE tenders SET tip_minor = ?2 WHERE id = ?1", payload.tender_id, payload.amount_minor);
}

}  // namespace

Projectors tip_projectors() {
  return {on(tip_added), on(tip_set)};
}

}  // namespace tessaron::projection
