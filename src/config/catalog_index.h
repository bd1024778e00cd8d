#pragma once

#include "db/connection.h"
#include "model/catalog.h"

/// The look-ups of the sale commands. A catalog is browsed as one document per brand, but sold item by item,
/// so it is indexed into `catalog_items` and `catalog_barcodes`: a line costs the same in any size of
/// catalog.
namespace tessaron::config {

/// Derives both tables afresh from every cached brand. What does not read is logged and left out.
Result<> rebuild_catalog_index(db::Connection& db);

/// Whether the index holds this brand's items and, if its document has any, its barcodes.
Result<bool> brand_is_indexed(db::Connection& db, std::string_view brand, const json::Value& document);

/// White space in a code never counts. Never picks among several items that share one.
Result<BarcodeHit> lookup_catalog_barcode(db::Connection& db, std::string_view scanned);

}  // namespace tessaron::config
