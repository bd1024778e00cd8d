#pragma once

#include "json/record.h"

/// How the venue's working papers print: kitchen tickets, bag slips, register reports, and the cash drawer
/// that a receipt printer opens. The documents page writes them whole, keeping what it does not know.
namespace tessaron {

enum class PrintedDateFormat { YearFirst, DayFirst, MonthFirst };
WIRE_NAMES(PrintedDateFormat, "YYYY-MM-DD", "DD.MM.YYYY", "MM/DD/YYYY");

enum class PrintedTimeFormat { Hours24, Hours12 };
WIRE_NAMES(PrintedTimeFormat, "24h", "12h");

struct KitchenDocuments {
  RECORD(KitchenDocuments, "How kitchen tickets print. A value that does not read takes its default.");
  FIELD(std::optional<std::string>, locale, lenient, omit_absent);
  FIELD(std::optional<PrintedDateFormat>, date_format, lenient, omit_absent);
  FIELD(std::optional<PrintedTimeFormat>, time_format, lenient, omit_absent, "24h unless it says.");
  FIELD(std::optional<bool>, time_seconds, lenient, omit_absent);
  FIELD(std::optional<bool>, buzzer, lenient, omit_absent);
  FIELD(std::optional<double>, copies, lenient, omit_absent, "From 1 to 3; 1 unless it says.");
};

struct BagSlipDocument {
  RECORD(BagSlipDocument,
         "How the slip on a delivery's bag prints. A value that does not read takes its default.");
  FIELD(std::optional<bool>, enabled, lenient, omit_absent);
  FIELD(std::optional<std::string>, print_on, lenient, omit_absent,
        "auto; anything else prints by hand alone.");
  FIELD(std::optional<double>, copies, lenient, omit_absent, "From 1 to 3; 1 unless it says.");
  FIELD(std::optional<std::string>, locale, lenient, omit_absent);
  FIELD(std::optional<PrintedDateFormat>, date_format, lenient, omit_absent);
  FIELD(std::optional<PrintedTimeFormat>, time_format, lenient, omit_absent);
  FIELD(std::optional<std::string>, logo, lenient, omit_absent);
  FIELD(std::optional<std::vector<std::string>>, footer_lines, lenient, omit_absent);
  FIELD(std::optional<bool>, platform_line, lenient, omit_absent);
  FIELD(std::optional<bool>, venue_name_line, lenient, omit_absent);
  FIELD(std::optional<bool>, address_line, lenient, omit_absent);
  FIELD(std::optional<bool>, phone_line, lenient, omit_absent);
  FIELD(std::optional<bool>, prices, lenient, omit_absent);
};

struct ReportDocuments {
  RECORD(ReportDocuments, "How the register's reports print. A value that does not read takes its default.");
  FIELD(std::optional<std::string>, locale, lenient, omit_absent);
  FIELD(std::optional<std::string>, legal_entity_line, lenient, omit_absent,
        "never hides it; auto otherwise.");
  FIELD(std::optional<std::vector<std::string>>, signature_labels, lenient, omit_absent);
  FIELD(std::optional<double>, note_lines, lenient, omit_absent,
        "From 0 to 3 ruled blocks for a note by hand.");
};

struct CashDrawer {
  RECORD(CashDrawer, "The cash drawer, and what opens it.");
  FIELD(std::optional<std::string>, printer_id, lenient, omit_absent,
        "The printer whose port its cable plugs into.");
  FIELD(std::optional<std::vector<std::string>>, kick_on, lenient, omit_absent,
        "cash_tender, register_open, register_close; cash_tender alone unless it says.");
};

}  // namespace tessaron
