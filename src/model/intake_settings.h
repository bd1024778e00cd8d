#pragma once

#include "json/record.h"
#include "model/identity_settings.h"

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

/// The week that this venue last sent a listing's platform, which stands for the platform's own while it
/// reports none.
struct IntakeSentWeek {
  RECORD(IntakeSentWeek, lenient, omit_absent, "The week last sent to one listing, and when.");
  FIELD(
      std::optional<std::vector<OpeningRange>>, ranges, lenient_entries,
      "Its ranges, each counted from 0 for Monday; one without a day, an opening and a closing is skipped.");
  FIELD(std::optional<i64>, sent_at, "When, in epoch milliseconds; an entry without it is left out.");
};

/// By listing key ("v1::wolt").
using IntakeSentWeeks = json::Map<IntakeSentWeek>;

/// By listing key: the labels of the catalog that the listing's platform is not sent.
using IntakeLabelsOff = json::Map<std::vector<std::string>>;

/// By listing key: the price list whose prices the listing's menu is published with.
using IntakePriceListBindings = json::Map<std::string>;

/// A fee as it was last published with an item, for a platform that does not read its fees back.
struct IntakePublishedFee {
  RECORD(IntakePublishedFee, lenient, omit_absent, "A fee sent with an item.");
  FIELD(std::optional<std::string>, sku);
  FIELD(std::optional<std::string>, name, "A fee without a name is left out.");
  FIELD(std::optional<i64>, amount_minor, "A fee without an amount is left out.");
  FIELD(std::optional<i64>, multiplier, "Only above 1.");
};

/// What a publish sent of an item that the platform may not report back.
struct IntakePublishedItem {
  RECORD(IntakePublishedItem, lenient, omit_absent, "What was last published of one item.");
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::vector<IntakePublishedFee>>, fees, lenient_entries);
  FIELD(std::optional<json::Value>, selling_hours,
        "As it was sent, to be compared whole with what would be sent now.");
  FIELD(std::optional<double>, promotion_percent);
  FIELD(std::optional<bool>, no_discounts);
};

/// By sku, a hash of each group of an item's fields ("text", "price", …), and one of the menu's order.
struct IntakeMenuFingerprint {
  RECORD(IntakeMenuFingerprint, lenient, omit_absent, "The hashes of a published menu.");
  FIELD(std::optional<json::Map<json::Map<std::string>>>, items,
        "By sku; an item that lacks a group's hash is left out.");
  FIELD(std::optional<std::string>, layout, "A fingerprint without it counts as none.");
};

struct IntakePublishRecord {
  RECORD(IntakePublishRecord, lenient, omit_absent,
         "A listing's last publish; one without a time or its items counts as none.");
  FIELD(std::optional<std::string>, at, "ISO time.");
  FIELD(std::optional<json::Map<IntakePublishedItem>>, items, "By sku.");
  FIELD(std::optional<IntakeMenuFingerprint>, fingerprint, "What the menu's drift is measured against.");
  FIELD(std::optional<std::vector<std::string>>, refused,
        "The skus that the listing could not carry, which are not counted as added.");
};

/// By slash key ("v1/wolt").
using IntakePublishRecords = json::Map<IntakePublishRecord>;

/// Terms that staff enter from a platform's contract. An entry that breaks a rule is left out.
struct IntakeCommissionTerms {
  RECORD(IntakeCommissionTerms, lenient, omit_absent, "A listing's commission from a business date on.");
  FIELD(std::optional<std::string>, from, "The first business date, YYYY-MM-DD.");
  FIELD(std::optional<i64>, rate_bp, "The commission, in basis points, at least 0.");
  FIELD(std::optional<std::string>, base,
        "basketBeforeCampaigns, basket or basketNetOfVat: what it is charged on.");
  FIELD(std::optional<i64>, vat_on_commission_bp, "At least 0.");
  FIELD(std::optional<i64>, per_order_minor, "A fee on each order, at least 0.");
  FIELD(std::optional<i64>, pickup_rate_bp, "The commission on pickup orders, where it differs; at least 0.");
  FIELD(std::optional<std::string>, note);
};

/// By listing key, in the order of `from`.
using IntakeCommissionTermsByListing = json::Map<std::vector<IntakeCommissionTerms>>;

/// A campaign that staff say they ran on a platform, to be measured against the weeks before it. One that
/// breaks a rule is left out.
struct IntakeCampaign {
  RECORD(IntakeCampaign, lenient, omit_absent, "A campaign the venue declared.");
  FIELD(std::optional<std::string>, id, "A UUID.");
  FIELD(std::optional<std::string>, listing_key, "The listing it ran on, \"v1::wolt\".");
  FIELD(std::optional<std::string>, from, "Its first business date, YYYY-MM-DD.");
  FIELD(std::optional<std::string>, to, "Its last, not before the first.");
  FIELD(std::optional<std::vector<i64>>, weekdays,
        "The days it ran, 0 for Monday to 6; none is every day, and any other number is skipped.");
  FIELD(std::optional<i64>, start_hour, "0 to 24; with `endHour` after it, else all day.");
  FIELD(std::optional<i64>, end_hour);
  FIELD(std::optional<std::string>, description);
};

}  // namespace tessaron
