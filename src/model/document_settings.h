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
  RECORD(KitchenDocuments, lenient, omit_absent,
         "How kitchen tickets print. A value that does not read takes its default.");
  FIELD(std::optional<std::string>, locale);
  FIELD(std::optional<PrintedDateFormat>, date_format);
  FIELD(std::optional<PrintedTimeFormat>, time_format, "24h unless it says.");
  FIELD(std::optional<bool>, time_seconds);
  FIELD(std::optional<bool>, buzzer);
  FIELD(std::optional<double>, copies, "From 1 to 3; 1 unless it says.");
};

struct BagSlipDocument {
  RECORD(BagSlipDocument, lenient, omit_absent,
         "How the slip on a delivery's bag prints. A value that does not read takes its default.");
  FIELD(std::optional<bool>, enabled);
  FIELD(std::optional<std::string>, print_on, "auto; anything else prints by hand alone.");
  FIELD(std::optional<double>, copies, "From 1 to 3; 1 unless it says.");
  FIELD(std::optional<std::string>, locale);
  FIELD(std::optional<PrintedDateFormat>, date_format);
  FIELD(std::optional<PrintedTimeFormat>, time_format);
  FIELD(std::optional<std::string>, logo);
  FIELD(std::optional<std::vector<std::string>>, footer_lines);
  FIELD(std::optional<bool>, platform_line);
  FIELD(std::optional<bool>, venue_name_line);
  FIELD(std::optional<bool>, address_line);
  FIELD(std::optional<bool>, phone_line);
  FIELD(std::optional<bool>, prices);
};

struct ReportDocuments {
  RECORD(ReportDocuments, lenient, omit_absent,
         "How the register's reports print. A value that does not read takes its default.");
  FIELD(std::optional<std::string>, locale);
  FIELD(std::optional<std::string>, legal_entity_line, "never hides it; auto otherwise.");
  FIELD(std::optional<std::vector<std::string>>, signature_labels);
  FIELD(std::optional<double>, note_lines, "From 0 to 3 ruled blocks for a note by hand.");
};

struct CashDrawer {
  RECORD(CashDrawer, lenient, omit_absent, "The cash drawer, and what opens it.");
  FIELD(std::optional<std::string>, printer_id, "The printer whose port its cable plugs into.");
  FIELD(std::optional<std::vector<std::string>>, kick_on,
        "cash_tender, register_open, register_close; cash_tender alone unless it says.");
};

}  // namespace tessaron
