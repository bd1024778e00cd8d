/*
 * Models the basket as the delivery platform describes it, and the outcome of picking it. A line
 * carries its price in minor units and may have modifiers and a measure. Pick counts and
 * replacements point back to their line by its external id.
 */
#pragma once

#include "json/record.h"

/// The basket of an order from a delivery platform, and what was picked of it.
namespace tessaron {

struct ExternalItemMeasure {
  RECORD(ExternalItemMeasure, "The amount ordered of a product sold by measure, in the platform's unit.");
  // In thousandths of `unit`, which keeps fractions in an integer: 750 with a unit of kilograms is
  // 0.75 kg.
  FIELD(i64, quantity_milli);
  FIELD(std::string, unit);
};

struct ExternalItemModifier {
  RECORD(ExternalItemModifier, sparse);
  FIELD(std::string, name);
  FIELD(i64, price_delta_minor, defaulted);
  FIELD(std::optional<i64>, price_delta_original_minor, "Before the platform's discount; shown only.");
  FIELD(std::optional<i64>, price_delta_expected_minor,
        "The venue's own price, where it differs; shown only.");
};

struct ExternalItem {
  RECORD(ExternalItem, sparse);
  // The key by which pick counts and replacements find this line, so it has to be unique within an
  // order.
  FIELD(std::string, external_id);
  FIELD(std::optional<std::string>, catalog_item_id, "An unmatched line keeps its name and price as sent.");
  FIELD(std::optional<std::string>, brand, "Absent: the order's own.");
  FIELD(std::string, name);
  FIELD(i64, qty);
  // The price that counts. With 900 here, 1000 as the original and 1100 as the expected price, the
  // line is sold at 900.
  FIELD(i64, unit_price_minor);
  FIELD(std::optional<i64>, unit_price_original_minor, "Before the platform's discount; shown only.");
  FIELD(std::optional<i64>, unit_price_expected_minor,
        "The venue's own price, where it differs; shown only.");
  FIELD(std::optional<ExternalItemMeasure>, measure);
  FIELD(std::vector<ExternalItemModifier>, modifiers, defaulted);
  FIELD(std::optional<std::string>, note);
};

struct ExternalOrderPromotion {
  RECORD(ExternalOrderPromotion, sparse, "A campaign applied to a platform order.");
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, type, "The platform's own word.");
  // Absent is not zero: 0 would claim that the campaign took nothing off, so a sum of discounts is
  // incomplete once one is absent.
  FIELD(std::optional<i64>, discount_minor, "Absent where the platform named a campaign without pricing it.");
  FIELD(std::optional<i64>, venue_sponsored_minor);
};

struct ExternalOrderStateStamp {
  RECORD(ExternalOrderStateStamp, "A state that a platform order entered, and when.");
  // Text: the bridge's own word for the platform's state.
  FIELD(std::string, state);
  FIELD(std::string, at);
};

struct ExternalPickCount {
  RECORD(ExternalPickCount, sparse, "How much of a platform line is in the bag.");
  FIELD(std::string, external_id);
  FIELD(i64, count);
  // In thousandths, like `quantity_milli`: one piece weighed at 0.98 kg can have a `count` of 1
  // and 980 here.
  FIELD(std::optional<i64>, qty_milli, "What the picker weighed.");
};

struct ExternalPickReplacement {
  RECORD(ExternalPickReplacement, sparse, "An article packed in place of an unavailable line.");
  // Names the line that is replaced, while the other fields describe the new article, so it can be
  // priced without looking that line up.
  FIELD(std::string, for_external_id);
  FIELD(std::string, sku);
  FIELD(std::string, name);
  FIELD(i64, qty);
  FIELD(i64, unit_price_minor);
  FIELD(std::optional<std::string>, catalog_item_id);
};

}  // namespace tessaron
