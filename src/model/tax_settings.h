/*
 * Holds the tax configuration that selling reads: the rates, each with an optional second one for
 * to-go sales, and whether the venue pays VAT.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct TaxRate {
  RECORD(TaxRate, optional_tail, "An entry of `tax.rates`.");
  FIELD(std::string, id);
  FIELD(std::string, name, defaulted);
  FIELD(i64, bp);
  FIELD(std::optional<i64>, to_go_bp, "For sales off the premises, where it differs.");
};

struct Legal {
  RECORD(Legal, optional_tail, "What selling needs to know of `venue.legalEntity`.");
  FIELD(std::optional<bool>, vat_payer, "True unless it is false.");
};

}  // namespace tessaron
