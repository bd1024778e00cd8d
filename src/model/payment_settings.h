#pragma once

#include "json/record.h"
#include "model/document_settings.h"

/// The settings that decide what an order costs and how it is paid. Kinds and bases are plain text, so that
/// a value from a newer release disables one entry instead of the whole document.
namespace tessaron {

struct ChargeDef {
  RECORD(ChargeDef, optional_tail, "An entry of `charges`: an automatic charge or discount.");
  FIELD(std::string, id);
  FIELD(std::string, label);
  // Text: a charge of a kind or basis that this build does not know is left out with a warning, where an
  // enumeration would fail the whole list.
  FIELD(std::optional<std::string>, kind, "charge (when absent) or discount.");
  FIELD(std::string, basis, "percent, fixed_per_order or fixed_per_guest.");
  FIELD(std::optional<i64>, percent_bp);
  FIELD(std::optional<i64>, amount_minor);
  FIELD(std::optional<bool>, applies_to_fixed_charges, "Of a percent charge; true when absent.");
  FIELD(std::vector<std::string>, channels, defaulted);
  FIELD(std::optional<bool>, removal_requires_approval, "Of a charge; true when absent.");
};

struct SurchargeGateDef {
  RECORD(SurchargeGateDef, "The order totals to which a fee applies.");
  // Text: a gate of another direction lets no order through, so its fee is never charged.
  FIELD(std::string, direction, "at_or_above or below.");
  FIELD(i64, total_minor);
};

struct SurchargeDef {
  RECORD(SurchargeDef, optional_tail, "The fee of a payment option.");
  // Text: a fee of a basis that this build does not know charges nothing, where an enumeration would fail the
  // whole list of methods.
  FIELD(std::string, basis, "percent or fixed.");
  FIELD(std::optional<i64>, percent_bp);
  FIELD(std::optional<i64>, amount_minor);
  FIELD(std::optional<std::string>, label);
  FIELD(std::optional<SurchargeGateDef>, gate);
};

struct PaymentMethodDef {
  RECORD(PaymentMethodDef, optional_tail, "An entry of `payments.methods`: a payment option.");
  FIELD(std::string, id);
  FIELD(std::string, label, defaulted);
  FIELD(std::string, kind, defaulted, "cash, card or other.");
  FIELD(std::optional<SurchargeDef>, surcharge);
};

struct CashRounding {
  RECORD(CashRounding, defaulted, "`payments.cashRounding`.");
  FIELD(bool, enabled);
  FIELD(i64, increment_minor);
};

struct ReceiptNumbering {
  RECORD(ReceiptNumbering, defaulted, "The gapless series of receipt numbers.");
  FIELD(std::string, mode, "local numbers every paid receipt; anything else none.");
  FIELD_OR(i64, start, 1, "Counts only until the series has begun.");
  FIELD(std::string, prefix);
};

struct ReceiptDocument {
  RECORD(ReceiptDocument, optional_tail,
         "The receipt's numbering, which closing an order reads, and its looks.");
  FIELD(std::optional<ReceiptNumbering>, numbering);
  FIELD(DocumentBranding, branding, flatten);
};

struct PaymentTerminalDef {
  RECORD(PaymentTerminalDef,
         "An entry of `payments.terminals`: a card reader. One without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<std::string>, label, lenient, omit_absent);
  FIELD(std::optional<std::string>, driver, lenient, omit_absent, "manual unless it says.");
  FIELD(std::optional<std::string>, owner_device_id, lenient, omit_absent,
        "The device that holds the reader; master unless it says.");
  FIELD(std::optional<json::Map<json::Value>>, settings, lenient, omit_absent,
        "What its driver needs to reach the reader: texts and numbers, which only the driver understands.");
};

struct PaymentTips {
  RECORD(PaymentTips, "Whether the pay screen takes tips.");
  FIELD(std::optional<bool>, enabled, lenient, omit_absent, "Anything but false is on.");
};

}  // namespace tessaron
