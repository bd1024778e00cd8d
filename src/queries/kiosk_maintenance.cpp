/*
 * Ranks the log's maintenance events within each device and keeps the newest.
 */
#include "queries/kiosk_maintenance.h"

namespace tessaron::queries {

Result<std::vector<KioskMaintenanceLatest>> latest_kiosk_maintenance(db::Connection& db) {
  // An empty device_id gives way to the payload's deviceId, and a record with neither is dropped.
  // Epoch outranks seq: epoch 2, seq 1 beats epoch 1, seq 90.
  return db.all<KioskMaintenanceLatest>(R"sql(
    WITH records AS (
           SELECT COALESCE(NULLIF(device_id, ''), json_extract(payload, '$.deviceId')) AS device_id,
                  epoch, seq, payload
             FROM order_events WHERE type = 'kiosk.maintenance'),
         ranked AS (
           SELECT *, ROW_NUMBER() OVER (PARTITION BY device_id ORDER BY epoch DESC, seq DESC) AS age
             FROM records WHERE device_id IS NOT NULL)
    SELECT device_id, json_extract(payload, '$.action') AS action,
           json_extract(payload, '$.occurredAt') AS occurred_at
      FROM ranked WHERE age = 1 ORDER BY device_id)sql");
}

}  // namespace tessaron::queries
