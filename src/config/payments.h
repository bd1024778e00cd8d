#pragma once

#include "db/connection.h"
#include "model/payment_settings.h"

/// The settings that shape taking money: payment options and their fees, cash rounding, receipt numbers.
namespace tessaron::config {

Result<std::vector<PaymentMethodDef>> payment_methods_config(db::Connection& db);

/// The fee for paying `amount_minor` (the fee itself left out) of an order's total with this option.
i64 surcharge_fee(const PaymentMethodDef& method, i64 amount_minor, i64 order_total_minor);

/// What that fee is called on the receipt.
std::string surcharge_label(const PaymentMethodDef& method);

/// The step that cash is rounded to, in minor units; none when rounding is off.
Result<std::optional<i64>> cash_rounding_config(db::Connection& db);

/// To the nearest multiple of the step, halves away from zero; unchanged without a step.
i64 round_cash(i64 amount_minor, std::optional<i64> increment_minor);

/// What a guest hands over in cash for an outstanding amount: rounded, and never below zero.
i64 cash_due(i64 due_minor, std::optional<i64> increment_minor);

/// The receipt series, when the venue numbers its receipts itself.
Result<std::optional<ReceiptNumbering>> receipt_config(db::Connection& db);

/// How a sale reaches the fiscal record: "daisy", "manual" or "bank_terminal".
Result<std::optional<std::string>> fiscal_path_config(db::Connection& db);

}  // namespace tessaron::config
