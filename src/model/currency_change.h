#pragma once

#include "json/record.h"

/// A venue's changes of currency, which it keeps to explain the amounts of its older orders.
namespace tessaron {

struct CurrencyChange {
  RECORD(CurrencyChange, "One change of currency, as the venue's identity page recorded it.");
  FIELD(std::optional<std::string>, at, lenient, omit_absent, "UTC.");
  FIELD(std::optional<std::string>, from_currency, lenient, omit_absent);
  FIELD(std::optional<std::string>, to_currency, lenient, omit_absent);
  FIELD(std::optional<i64>, from_digits, lenient, omit_absent);
  FIELD(std::optional<i64>, to_digits, lenient, omit_absent);
  FIELD(std::optional<json::Value>, rate, omit_absent, "The exchange rate that amounts were converted at.");
};

struct CurrencyChanges {
  RECORD(CurrencyChanges, "The currency changes, oldest first.");
  FIELD(std::vector<CurrencyChange>, changes, defaulted);
};

}  // namespace tessaron
