#pragma once

#include "json/record.h"

/// How orders from delivery platforms are taken in, as the kitchen's screen reads it.
namespace tessaron {

/// One listing's own answer, by listing key ("v1::wolt").
struct IntakeAutoAcceptListing {
  RECORD(IntakeAutoAcceptListing, "How one listing accepts its orders by itself.");
  FIELD(std::optional<bool>, enabled, lenient, omit_absent, "Only `true` accepts by itself.");
  FIELD(std::optional<i64>, prep_time_minutes, lenient, omit_absent,
        "The listing's own preparation time; the venue's when it is not above 0.");
};

struct IntakeAutoAccept {
  RECORD(IntakeAutoAccept, "Orders that accept themselves.");
  FIELD(std::optional<bool>, enabled, lenient, omit_absent,
        "Only `true` accepts by itself, for the listings that do not say.");
  FIELD(std::optional<i64>, prep_time_minutes, lenient, omit_absent,
        "The preparation time promised, which is also a pre-order's lead; 15 when it is not above 0.");
  FIELD(std::optional<json::Map<IntakeAutoAcceptListing>>, listings, lenient, omit_absent,
        "The listings that answer otherwise than the venue, by listing key.");
};

/// It holds no secret: the device's credential for the bridge stays in that device's own store.
struct IntakeBridge {
  RECORD(IntakeBridge, "The order bridge that platform orders come through.");
  FIELD(std::optional<std::string>, base_url, lenient, omit_absent,
        "Its address, trimmed and without a trailing \"/\"; empty once intake is forgotten.");
};

/// What a bridge venue's Bolt listing is sent stock from; none while its stock is not sent.
struct IntakeStockTarget {
  RECORD(IntakeStockTarget, "The brand whose stock a Bolt listing is sent, and the bridge it goes through.");
  FIELD(std::string, brand);
  FIELD(std::string, base_url, "The bridge's address when it was switched on; another bridge stops it.");
};

struct IntakeChimes {
  RECORD(IntakeChimes, lenient, omit_absent,
         "The sound of each moment of an order waiting for an answer, by chime name.");
  FIELD(std::optional<std::string>, new_order);
  FIELD(std::optional<std::string>, new_store_order);
  FIELD(std::optional<std::string>, pending_reminder);
  FIELD(std::optional<std::string>, overdue_reminder);
  FIELD(std::optional<std::string>, disconnected);
};

/// By listing key: the `receivedAt` of the newest platform deduction that staff marked as reviewed.
using IntakeReviewedMarks = json::Map<std::string>;

/// A row of older venues, one for each platform, has `platform`; of two rows for one bridge venue the first
/// stays, unless a later one is of the current form.
struct IntakeVenueRow {
  RECORD(IntakeVenueRow, lenient, omit_absent,
         "A storefront of the bridge and the brands that its orders book to.");
  FIELD(std::optional<std::string>, bridge_venue_id, "Trimmed; a row without one is left out.");
  FIELD(std::optional<std::vector<std::string>>, brands,
        "The brands, trimmed; a row without any is left out.");
  FIELD(std::optional<std::string>, brand, "An older row's one brand, where it has no `brands`.");
  FIELD(std::optional<std::string>, fallback_brand, "One of `brands`, or the first of them.");
  FIELD(std::optional<json::Value>, platform, "Only an older row has it, whatever it holds.");
};

/// Minutes, as a number or as the text of one.
struct AcceptWindowMinutes : std::variant<double, std::string> {
  UNTAGGED_UNION(AcceptWindowMinutes);
};
TYPE_DOC(AcceptWindowMinutes, "Minutes, as a number or as the text of one; below 0 it does not count.");

/// By platform: how long its orders wait for an answer, where it is not the venue's own window.
using IntakeAcceptWindows = json::Map<AcceptWindowMinutes>;

/// By the bridge's venue id, then by platform: `store` or `restaurant`.
using IntakeListingTypes = json::Map<json::Map<std::string>>;

}  // namespace tessaron
