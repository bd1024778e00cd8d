/*
 * Holds the venue's identity and its formats as records whose fields are all optional, so a
 * document with gaps still reads. VenueIdentity gathers the brands, hours, legal entity and
 * addresses, and PreservedIdentity wraps that same record, so an identity set aside keeps its
 * form. VenueLocale stands apart from both, with the language, the formats and the holidays.
 * Defaults and the skipping of incomplete entries are rules for the code that uses the records,
 * which do not enforce them.
 */
#pragma once

#include "json/record.h"
#include "model/document_settings.h"
#include "model/price_settings.h"
#include "model/tax_settings.h"

/// What the venue is: its brands, addresses, week and formats, and the identity it publishes at every start
/// while no back office serves one. Older builds and back offices wrote these: a value that does not read
/// takes its default, and the rest stands.
namespace tessaron {

struct VenueAddress {
  RECORD(VenueAddress, "A postal address, as purchases print it.");
  FIELD(std::optional<std::string>, line1, lenient, omit_absent);
  FIELD(std::optional<std::string>, line2, lenient, omit_absent);
  FIELD(std::optional<std::string>, city, lenient, omit_absent);
  FIELD(std::optional<std::string>, postcode, lenient, omit_absent);
  FIELD(std::optional<std::string>, region, lenient, omit_absent);
  FIELD(std::optional<std::string>, instructions, lenient, omit_absent);
  FIELD(std::optional<std::string>, phone, lenient, omit_absent);
};

struct VenueAddresses {
  RECORD(VenueAddresses, "`venue.addresses`: where the venue trades, and where deliveries go.");
  FIELD(std::optional<VenueAddress>, trading, lenient, omit_absent);
  FIELD(std::optional<VenueAddress>, deliveries, lenient, omit_absent);
};

struct VenueBrand {
  RECORD(VenueBrand, "An entry of `brands`: a name the venue sells under. One without a slug is skipped.");
  FIELD(std::optional<std::string>, slug, lenient, omit_absent);
  FIELD(std::optional<std::string>, name, lenient, omit_absent, "The slug unless it says.");
  // A raw value because it comes in two shapes, an object by language or a string holding such an
  // object's JSON. Check which one it is before looking up a language.
  FIELD(std::optional<json::Value>, name_i18n, omit_absent, "The names by language, or their JSON text.");
  FIELD(std::optional<std::string>, name_ka, lenient, omit_absent);
  FIELD(std::optional<std::string>, logo_url, lenient, omit_absent);
  FIELD(std::optional<json::Map<std::string>>, logos, lenient, omit_absent, "The brand's marks by kind.");
  FIELD(std::optional<std::string>, color, lenient, omit_absent);
};

struct OpeningRange {
  RECORD(OpeningRange, "An entry of `openingHours`. One without a day, an opening and a closing is skipped.");
  // The count starts at Sunday here, but IntakeSentWeek holds the same type counted from Monday.
  // Going from this week to that one takes (day + 6) % 7: Sunday 0 becomes 6 and Monday 1 becomes
  // 0.
  FIELD(std::optional<double>, day, lenient, omit_absent, "0 for Sunday to 6 for Saturday.");
  FIELD(std::optional<std::string>, open, lenient, omit_absent, "HH:MM.");
  // With day 5, an opening of 18:00 and a closing of 02:00, the range starts on Friday evening and
  // ends on Saturday at two. Two-digit hours let the texts be compared as they stand to find such
  // a range.
  FIELD(std::optional<std::string>, close, lenient, omit_absent, "HH:MM; before the opening, past midnight.");
};

struct VenueIdentity {
  RECORD(VenueIdentity,
         "`venue.local`: the venue's own identity. Without a list of brands it counts as none.");
  FIELD(std::optional<std::string>, venue_name, lenient, omit_absent);
  FIELD(std::optional<std::string>, currency, lenient, omit_absent);
  FIELD(std::optional<std::string>, country, lenient, omit_absent);
  FIELD(std::optional<std::string>, timezone, lenient, omit_absent);
  // In basis points, so 1800 is 18%.
  FIELD(std::optional<double>, vat_rate_bp, lenient, omit_absent);
  // This list decides whether the identity counts at all: a name and a currency without it are
  // treated as no identity.
  FIELD(std::optional<std::vector<VenueBrand>>, brands, lenient, omit_absent);
  FIELD(std::optional<std::vector<std::string>>, channels, lenient, omit_absent);
  FIELD(std::optional<std::vector<Daypart>>, dayparts, lenient, omit_absent);
  FIELD(std::optional<double>, business_date_rollover_hour, lenient, omit_absent);
  FIELD(std::optional<std::vector<OpeningRange>>, opening_hours, lenient, omit_absent);
  FIELD(std::optional<Legal>, legal_entity, lenient, omit_absent);
  FIELD(std::optional<VenueAddresses>, addresses, lenient, omit_absent);
};

struct PreservedIdentity {
  RECORD(PreservedIdentity,
         "`venue.local.preserved`: the venue's identity, set aside while a back office serves one.");
  FIELD(std::optional<std::string>, saved_at, lenient, omit_absent);
  // Optional inside the wrapper, so a `saved_at` can stand without an identity. Test this field,
  // not only the wrapper, before putting anything back.
  FIELD(std::optional<VenueIdentity>, identity, lenient, omit_absent);
};

// Other days have no wire name: "tue" does not read, and the lenient field that holds it falls
// back to mon.
enum class WeekStart { Mon, Sat, Sun };
WIRE_NAMES(WeekStart, "mon", "sat", "sun");

enum class CurrencyStyle { Symbol, Code };
WIRE_NAMES(CurrencyStyle, "symbol", "code");

enum class SymbolPosition { Before, After };
WIRE_NAMES(SymbolPosition, "before", "after");

enum class DecimalSeparator { Dot, Comma };
WIRE_NAMES(DecimalSeparator, "dot", "comma");

// The order of the list matters: if a date is listed as closed and again further down as not
// closed, the later entry wins and the holiday does not close the venue.
struct Holiday {
  RECORD(Holiday, "A day on the venue's calendar. One without a date is skipped; the last of a date counts.");
  FIELD(std::optional<std::string>, date, lenient, omit_absent, "YYYY-MM-DD.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent);
  FIELD(std::optional<bool>, closed, lenient, omit_absent, "Only true closes the venue.");
};

// The choices are independent of each other. With Symbol, After and Comma, five and a half is
// written 5,50 with the sign behind it.
struct MoneyStyle {
  RECORD(MoneyStyle, "How money is written.");
  FIELD(std::optional<std::string>, mark, lenient, omit_absent, "The venue's own sign for its currency.");
  FIELD(std::optional<CurrencyStyle>, currency_style, lenient, omit_absent);
  FIELD(std::optional<SymbolPosition>, symbol_position, lenient, omit_absent);
  FIELD(std::optional<DecimalSeparator>, decimal_separator, lenient, omit_absent);
  FIELD(std::optional<bool>, digit_grouping, lenient, omit_absent);
};

struct VenueLocale {
  RECORD(VenueLocale, "`locale`: the venue's language, formats and holidays.");
  FIELD(std::optional<std::string>, holiday_country, lenient, omit_absent);
  FIELD(std::optional<std::string>, ui_language, lenient, omit_absent);
  FIELD(std::optional<WeekStart>, week_start, lenient, omit_absent, "mon unless it says.");
  // The types of this format and the next are not declared here but come from an included header,
  // so a new format has to be added there.
  FIELD(std::optional<PrintedDateFormat>, date_format, lenient, omit_absent, "DD.MM.YYYY unless it says.");
  FIELD(std::optional<PrintedTimeFormat>, time_format, lenient, omit_absent, "24h unless it says.");
  // Leniency reaches down to the entries, so a holiday that does not read costs itself and not the
  // whole calendar.
  FIELD(std::optional<std::vector<Holiday>>, holidays, lenient, lenient_entries, omit_absent);
  FIELD(std::optional<MoneyStyle>, currency, lenient, omit_absent);
};

}  // namespace tessaron
