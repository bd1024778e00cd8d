/*
 * Holds the print settings of the venue's papers, from kitchen tickets to an order's bills and
 * receipts. Kitchen, bag slip and report settings stand alone, while DocumentBranding is shared: a
 * DocumentProfile flattens it beside an id and a name. A DocumentRule then leads from an order to
 * a profile, by its match and that id. The values are optional, and numbers and several choices
 * stay plain doubles and text, so the bounds and fallbacks named at the fields are for the reader
 * of the settings to apply.
 */
#pragma once

#include "json/record.h"

/// How the venue's working papers print: kitchen tickets, bag slips, register reports, the cash drawer that a
/// receipt printer opens, and the brandings of an order's documents. The documents page writes them whole,
/// keeping what it does not know.
namespace tessaron {

enum class PrintedDateFormat { YearFirst, DayFirst, MonthFirst };
// The fifth of April ends in 04-05 for YearFirst, and starts with 05.04 for DayFirst and with
// 04/05 for MonthFirst.
WIRE_NAMES(PrintedDateFormat, "YYYY-MM-DD", "DD.MM.YYYY", "MM/DD/YYYY");

enum class PrintedTimeFormat { Hours24, Hours12 };
// Half past one in the afternoon is 13:30 under the first and 1:30 under the second.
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
  // Text and not an enum, so a word that this build does not know still reads, and counts as
  // printing by hand.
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
  // `never` is the one word that hides the line; an absent value or an unknown word acts as
  // `auto`.
  FIELD(std::optional<std::string>, legal_entity_line, "never hides it; auto otherwise.");
  FIELD(std::optional<std::vector<std::string>>, signature_labels);
  FIELD(std::optional<double>, note_lines, "From 0 to 3 ruled blocks for a note by hand.");
};

struct CashDrawer {
  RECORD(CashDrawer, lenient, omit_absent, "The cash drawer, and what opens it.");
  FIELD(std::optional<std::string>, printer_id, "The printer whose port its cable plugs into.");
  // A given list replaces the default and does not add to it: with register_open alone, a cash
  // payment no longer opens the drawer.
  FIELD(std::optional<std::vector<std::string>>, kick_on,
        "cash_tender, register_open, register_close; cash_tender alone unless it says.");
};

struct PageLayout {
  RECORD(PageLayout, "How a page is laid out, as far as a bill's payment block needs to know.");
  // An absent list names every account, so one added to the entity later appears on bills by
  // itself; a given list has to be extended.
  FIELD(std::optional<std::vector<std::string>>, payment_account_ids, lenient, omit_absent,
        "The legal entity's accounts that a bill names; all of them when absent.");
  // With 14, a bill printed on the 3rd is due on the 17th.
  FIELD(std::optional<double>, due_days, lenient, omit_absent,
        "A bill is due this many whole days after it was printed, from 1 to 3650.");
};

/// The looks of an order's documents, which the receipt and every profile hold, flattened. A value that does
/// not read takes its default.
struct DocumentBranding {
  RECORD(DocumentBranding);
  FIELD(std::optional<std::vector<std::string>>, header_lines, lenient, omit_absent);
  FIELD(std::optional<std::vector<std::string>>, footer_lines, lenient, omit_absent);
  FIELD(std::optional<std::string>, logo, lenient, omit_absent, "An image of the venue's image cache.");
  FIELD(std::optional<std::string>, locale, lenient, omit_absent);
  FIELD(std::optional<PrintedDateFormat>, date_format, lenient, omit_absent);
  FIELD(std::optional<PrintedTimeFormat>, time_format, lenient, omit_absent);
  FIELD(std::optional<std::string>, currency_style, lenient, omit_absent,
        "code, symbol, or anything else for the amount alone.");
  FIELD(std::optional<std::string>, legal_entity_line, lenient, omit_absent, "never hides it.");
  FIELD(std::optional<std::string>, pickup_number, lenient, omit_absent, "never hides it.");
  FIELD(std::optional<std::string>, page, lenient, omit_absent,
        "page, a4 or letter print bills and receipts as pages.");
  FIELD(std::optional<PageLayout>, page_layout, lenient, omit_absent);
  FIELD(std::optional<bool>, print_on_close, lenient, omit_absent, "Anything but false is on.");
  FIELD(std::optional<bool>, print_refund, lenient, omit_absent, "Anything but false is on.");
};

struct DocumentProfile {
  RECORD(DocumentProfile, "An entry of `documents.profiles`: another branding of an order's documents.");
  // DocumentRule::profile_id refers to it, so changing an id cuts off the rules that name it.
  FIELD(std::optional<std::string>, id, lenient, omit_absent, "A profile without one is skipped.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent, "What the bill dialog's picker shows.");
  FIELD(DocumentBranding, branding, flatten);
};

struct DocumentRuleMatch {
  // With platform and channel filled in and the rest blank, an order has to fit those two. Each
  // filled value narrows the rule, and a match with every value blank excludes no order.
  RECORD(DocumentRuleMatch, "What an order has to have for a rule to fit it; a blank value is not asked.");
  FIELD(std::optional<std::string>, platform_venue_id, lenient, omit_absent);
  FIELD(std::optional<std::string>, platform, lenient, omit_absent);
  FIELD(std::optional<std::string>, brand, lenient, omit_absent);
  FIELD(std::optional<std::string>, channel, lenient, omit_absent);
};

struct DocumentRule {
  RECORD(DocumentRule, "An entry of `documents.assign`: which orders print with which profile.");
  FIELD(std::optional<DocumentRuleMatch>, match, lenient, omit_absent);
  FIELD(std::optional<std::string>, profile_id, lenient, omit_absent, "A rule without one is skipped.");
};

}  // namespace tessaron
