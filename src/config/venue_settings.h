/*
 * Builds a table of settings at compile time: each declaration becomes a named constant for a
 * typed read to take, and a numbered Entry that all() lists and find() searches by key. The
 * numbers run from 0 without a gap, which is how venue_settings.cpp knows where the table ends.
 * Beside the table stand a few families, matched on how a key begins, so they also reach keys that
 * have no declaration. config_key_class combines the two, and the stricter answer decides who may
 * write a key.
 */
#pragma once

#include "config/network.h"
#include "config/setting.h"
#include "model/camera_settings.h"
#include "model/catalog_settings.h"
#include "model/currency_change.h"
#include "model/customer_settings.h"
#include "model/display_settings.h"
#include "model/document_settings.h"
#include "model/email_settings.h"
#include "model/floor_settings.h"
#include "model/identity_settings.h"
#include "model/intake_settings.h"
#include "model/kiosk_settings.h"
#include "model/offsite.h"
#include "model/order_settings.h"
#include "model/payment_settings.h"
#include "model/price_settings.h"
#include "model/printer_settings.h"
#include "model/scan_settings.h"
#include "model/staff_role.h"
#include "model/station_settings.h"
#include "model/stock_settings.h"
#include "model/tax_settings.h"
#include "model/text_limits.h"

/// Every key of `venue_config`, declared once: its kind, its value when unset, and who receives it.
///
///     SETTING(returns_window_days, integer("returns.windowDays", "Days in which goods may come back.")
///                                      .within(1, INT64_MAX)
///                                      .or_else(30));
///
///     const i64 days = TRY(config::read(db, settings::returns_window_days));
///     entries.push_back(config::entry(settings::returns_window_days, days));
///
/// The front end reads the same table from its bindings (`venueSettings.returnsWindowDays`). A key that is
/// not declared here can still be stored, as text that nothing reads.
namespace tessaron::settings {

using namespace config;

/// One declaration each, in the order of this file. Only the SETTING lines below may use `__COUNTER__`.
template <int N>
struct Entry;

// __COUNTER__ grows by one at each use in a translation unit, and included headers may have used
// it already, so the numbering is anchored here. If this line takes 7, first_setting is 8, the
// first SETTING also takes 8, and 8 - 8 gives Entry<0>. Another use between two declarations would
// leave a number without an Entry: declared_count stops at that gap and the settings after it drop
// out of all() and find(), although their constants still compile.
inline constexpr int first_setting = __COUNTER__ + 1;

// One use makes both halves of a setting: the constant that callers pass to read, and the Entry
// specialization behind the table. The counter may be used once per expansion, or the numbers
// would skip. The identifier is stringized into info.name, so renaming the constant renames the
// setting for readers of the table, while the dotted key decides under which row the value is
// stored: a changed key leaves the old row behind, unread. The declaration is variadic because the
// preprocessor splits arguments at commas that no parentheses enclose. The semicolon after each
// use ends the struct.
#define SETTING(identifier, ...)                              \
  inline constexpr auto identifier = __VA_ARGS__;             \
  template <>                                                 \
  struct Entry<__COUNTER__ - first_setting> {                 \
    static constexpr ::tessaron::config::SettingInfo info() { \
      auto info = identifier.info();                          \
      info.name = #identifier;                                \
      return info;                                            \
    }                                                         \
  }

// The venue itself. These are published from the back office, or from `venue.local` without one.
SETTING(venue_name,
        text("venue.name", "What the venue is called.").at_most(max_venue_name_chars, "the venue's name"));
// venue_zone hands this text to the zone lookup untouched, so "europe/paris", or a name with a
// space after it, is not found and the venue's clocks fall back to UTC.
SETTING(venue_timezone,
        text("venue.timezone", "An IANA zone name, used exactly as stored; UTC when unknown."));
SETTING(venue_country, text("venue.country", "An ISO 3166 code."));
// venue_currency() upper-cases what it reads, so its callers see "GEL" for a stored "gel", while a
// reader of this setting itself gets "gel". Comparing one with the other needs the same case on
// both sides.
SETTING(venue_currency, text("venue.currency", "An ISO 4217 code. Orders compare it as stored."));
// Has no default: unset stays none, and the caller of venue_currency() decides. The digits give
// amounts in minor units their meaning: 1250 is 12.50 with 2 digits and 1250 with 0.
SETTING(venue_currency_digits,
        integer("venue.currencyDigits", "The currency's minor-unit digits.").within(0, 4));
// In basis points, so 1800 is 18%. venue_tax_rates does not consult it: with no listed rates that
// function returns none rather than this figure. An unset key reads as 0.
SETTING(venue_vat_rate_bp,
        integer("venue.vatRateBp", "The headline VAT rate, while no rates are listed.").or_else(0));
// venue_vat_payer takes a venue for a payer when this is unset, blank or silent about VAT. Only a
// document that says otherwise brings the rate of every line to 0.
SETTING(venue_legal_entity,
        document<Legal>("venue.legalEntity", "Who sells. The till asks only whether it pays VAT."));
SETTING(venue_addresses,
        document<VenueAddresses>("venue.addresses",
                                 "The trading and delivery addresses, printed on purchases."));
SETTING(venue_local,
        document<VenueIdentity>("venue.local", "The venue's own identity, published at every start.")
            .at_most(max_venue_name_chars, "the venue's name", "venueName")
            .stored_unchecked());
SETTING(venue_local_preserved,
        document<PreservedIdentity>("venue.local.preserved",
                                    "The venue's identity, set aside while a back office serves one."));
SETTING(venue_currency_changes,
        document<CurrencyChanges>("venue.currencyChanges", "When the currency changed."));
// Local midnight is that of venue.timezone. With the default of 6, a sale at 02:30 on Saturday
// belongs to Friday's business date, and one at 06:00 to Saturday's.
SETTING(business_date_rollover_hour,
        integer("businessDate.rolloverHour", "Hours after local midnight at which the business date turns.")
            .untrimmed()
            .or_else(6));
SETTING(opening_hours,
        document<std::vector<OpeningRange>>("openingHours", "The venue's week; empty while it has not said.")
            .lenient_entries());
SETTING(brands,
        document<std::vector<VenueBrand>>("brands", "The brands the venue trades under.").lenient_entries());
SETTING(channels, document<std::vector<std::string>>("channels", "The channels the venue sells through."));
SETTING(locale, document<VenueLocale>("locale", "Language, number and money format."));

// Tax.
SETTING(tax_rates, document<std::vector<TaxRate>>("tax.rates", "The VAT rates that catalog items name.")
                       .lenient_entries());
// Consulted only for an item that names no rate. The text has to equal the id of an entry in
// tax.rates; when it does not, venue_tax_rates logs an error and returns none. An item that names
// an unknown rate gets none as well and never falls back to this one.
SETTING(tax_default_rate_id,
        text("tax.defaultRateId", "The rate of an item that names none, used exactly as stored."));

// Prices.
SETTING(dayparts,
        document<std::vector<Daypart>>("dayparts", "Named parts of the trading day.").lenient_entries());
SETTING(price_lists, document<PriceListsDoc>("catalog.priceLists", "Other prices for the same catalog."));
SETTING(pricing_bindings,
        document<PricingBindingsDoc>("pricing.bindings", "Which list prices which orders."));
SETTING(customer_groups, document<CustomerGroupsDoc>("customers.groups", "Groups that a binding may name."));
SETTING(charges,
        document<std::vector<ChargeDef>>("charges", "Charges and discounts put on orders by themselves.")
            .lenient_entries());

// Payments.
SETTING(payment_methods,
        document<std::vector<PaymentMethodDef>>("payments.methods",
                                                "The ways of paying, in the pay screen's order.")
            .lenient_entries());
SETTING(cash_rounding, document<CashRounding>("payments.cashRounding", "How cash payments are rounded."));
SETTING(payment_terminals,
        document<std::vector<PaymentTerminalDef>>("payments.terminals",
                                                  "The card terminals, each with its driver's settings.")
            .only_to(Audience::Terminals, Withheld::DriverSettings));
SETTING(payment_tips, document<PaymentTips>("payments.tips", "Whether tips are taken."));
SETTING(receipt, document<ReceiptDocument>("receipt", "The receipt's layout and its numbering.")
                     .logged_as(Unreadable::Warn));
// Stored as JSON, so the quotes belong to the text: "manual" with its quotes is a value, while the
// bare word manual is not valid JSON. Keys declared with text() hold the bare word.
SETTING(fiscal_path,
        document<std::string>("fiscal.path", "daisy, manual or bank_terminal, as a JSON string."));
SETTING(fiscal_device,
        text("fiscal.device", "The fiscal device's port and settings.").only_to(Audience::Terminals));

// Approvals, which a signed-in manager changes.
SETTING(void_threshold_minor,
        integer("approvals.voidThresholdMinor", "From this amount a void needs a manager; never without one.")
            .untrimmed());
// In minor units, and the threshold itself counts: with 5000 and two currency digits, a comp of
// 50.00 needs a manager and one of 49.99 does not. Unset means no threshold, so no default is
// given. A change of venue.currencyDigits changes what the stored number is worth.
SETTING(comp_threshold_minor,
        integer("approvals.compThresholdMinor", "From this amount a comp needs a manager; never without one.")
            .untrimmed());
SETTING(
    discount_threshold_minor,
    integer("approvals.discountThresholdMinor", "From this amount a discount needs a manager.").untrimmed());
// Independent of the amount: a void below approvals.voidThresholdMinor still needs a manager once
// the kitchen has seen the line.
SETTING(void_fired_always,
        a_switch("approvals.voidFiredAlways", "Voiding what the kitchen has seen always needs a manager.")
            .off_only_for_false());
SETTING(manager_roles, document<std::vector<std::string>>("approvals.managerRoles",
                                                          "The roles that approve, without a role map.")
                           .logged_as(Unreadable::Silent));
SETTING(camera_view_roles,
        document<std::vector<std::string>>("cameras.viewRoles",
                                           "The roles that watch the cameras; empty for all.")
            .logged_as(Unreadable::Silent));

// The role map, which only the roles editor writes.
SETTING(role_map,
        document<PermissionsDoc>("permissions", "The venue's roles and what each may do.").sealed());
// Carries no sealed() of its own. Its key begins with permissions, so the family of that name
// seals it when config_key_class takes the stricter answer; under a key outside the family it
// would need its own.
SETTING(preserved_role_map,
        document<PermissionsDoc>("permissions.preserved",
                                 "The venue's own role map while the back office serves one.")
            .logged_as(Unreadable::Silent));

// Ordering.
SETTING(manual_order_types,
        json_of<std::vector<std::string>>("service.manualOrderTypes",
                                          "The order types taken by hand; none for all."));
// 0 lies outside the range, so this key cannot say that goods never come back. INT64_MAX as the
// upper end means that no practical limit is set, here and in the other integers below that use
// it.
SETTING(returns_window_days, integer("returns.windowDays", "How many days after a sale goods may come back.")
                                 .within(1, INT64_MAX)
                                 .or_else(30));
SETTING(label_price_wins,
        a_switch("scan.labelPriceWins", "A price in a scanned label counts instead of the catalog's."));

// Stations and the kitchen.
SETTING(stations, document<std::vector<Station>>("stations", "Where the things that are sold get made.")
                      .lenient_entries());
// Every rule names its station by id, and route_item_to_station returns that id without looking it
// up in stations, so the two keys have to agree. The order of the list has meaning: of two rules
// that match equally closely the later one wins. Order matters in stations too, where the first
// entry takes the lines that no rule claims.
SETTING(routing,
        document<std::vector<RoutingRule>>("routing", "Which station makes which lines.").lenient_entries());
SETTING(stations_enabled,
        a_switch("stations.enabled", "Station screens.").on_when_unset().off_only_for_false());
// Declared with the same default as stations.enabled, so a venue that set neither gets one answer
// under either name. Change the two together.
SETTING(
    kds_enabled,
    a_switch("kds.enabled", "The older name of `stations.enabled`.").on_when_unset().off_only_for_false());
SETTING(stations_accept_intake, a_switch("stations.acceptIntake", "The expo decides online orders."));
SETTING(kds_accept_intake, a_switch("kds.acceptIntake", "The older name of `stations.acceptIntake`."));
// Text rather than a fixed choice, because the third form carries an id: station:bar hands the
// decision to the station whose id is bar. That id has to exist in stations.
SETTING(intake_decision_point,
        text("stations.intakeDecisionPoint",
             "front, expo, or station: and a station's id, who decides online orders."));
// With the default, a ticket bumped at 12:00:00 can be brought back until 12:00:10.
// kds.bumpGraceSeconds repeats the default of 10, and the two have to stay equal for a venue that
// set neither.
SETTING(bump_grace_seconds,
        integer("stations.bumpGraceSeconds", "How long a bump can be undone.").untrimmed().or_else(10));
SETTING(kds_bump_grace_seconds,
        integer("kds.bumpGraceSeconds", "The older name of `stations.bumpGraceSeconds`.")
            .untrimmed()
            .or_else(10));
SETTING(age_thresholds,
        document<AgeThresholds>("stations.ageThresholds", "When a ticket turns amber and red."));
SETTING(kds_age_thresholds,
        document<AgeThresholds>("kds.ageThresholds", "The older name of `stations.ageThresholds`."));

// Modules, each switched on by its key.
SETTING(inventory_enabled, a_switch("inventory.enabled", "Stock is counted."));
SETTING(recipes_enabled, a_switch("inventory.recipes", "Units made in house from others."));
SETTING(purchasing_enabled, a_switch("purchasing.enabled", "Suppliers and purchase orders."));
SETTING(costing_enabled, a_switch("costing.enabled", "What stock costs."));
SETTING(customers_enabled, a_switch("customers.enabled", "The customer registry."));
SETTING(reservations_enabled, a_switch("reservations.enabled", "Bookings."));
SETTING(email_enabled, a_switch("email.enabled", "Receipts and purchase orders by e-mail."));
SETTING(email_sender, document<EmailSender>("email.sender", "Who the venue's mail comes from."));
SETTING(email_transport,
        document<EmailTransport>("email.transport", "How mail leaves; none until one is chosen."));
SETTING(email_templates,
        document<EmailTemplates>("email.templates", "The venue's own wording by kind and language."));
SETTING(email_documents, document<EmailDocuments>("email.documents", "Which documents offer Email."));
SETTING(email_attachment, text("email.attachment", "roll or page: how a document is attached by default."));
SETTING(purchasing_authority,
        text("purchasing.authority", "backoffice when the back office approves purchases."));
SETTING(costing_policy, choice<CostingPolicy>("costing.policy", "How a receipt moves a unit's cost.")
                            .or_else(CostingPolicy::Last));

// The venue network.
SETTING(lan_enabled,
        a_switch("lan.enabled", "Multi-device mode; until it is set, on once another device is paired."));
SETTING(lan_port, integer("lan.port", "The port of the venue network.")
                      .within(lowest_lan_port, UINT16_MAX)
                      .or_else(default_lan_port));
SETTING(lan_advertise, a_switch("lan.advertise", "The master announces itself by mDNS.").on_when_unset());
SETTING(lan_min_client_version,
        text("lan.minClientVersion", "The oldest version that may follow this master."));
SETTING(agent_enabled, a_switch("agent.enabled", "The door for an assistant on this machine."));
// Has to differ from lan.port on a machine that opens both doors, because an address and port take
// one listener at a time. The two ranges overlap, so the choice is the venue's.
SETTING(
    agent_port,
    integer("agent.port", "The assistant door's port.").within(lowest_lan_port, UINT16_MAX).or_else(7356));
SETTING(agent_max_range_days_in_service,
        integer("agent.maxRangeDaysInService", "The most days an assistant's range may cover while trading.")
            .within(1, INT64_MAX)
            .or_else(92));

// Backups.
SETTING(backup_destination, document<OffsiteDestination>("backup.destination", "Where offsite archives go.")
                                .logged_as(Unreadable::Silent));
// On when unset, so a venue that never chose gets sealed archives. Opening one then takes the
// passphrase, whose keeper is recorded in backup.custody.
SETTING(backup_encrypted,
        a_switch("backup.encrypted", "Offsite archives are sealed.").on_when_unset().off_only_for_false());

// The catalog.
SETTING(catalog_languages,
        document<std::vector<std::string>>("catalog.languages", "The catalog's languages, the first its own.")
            .logged_as(Unreadable::Silent));
SETTING(local_catalog, document<OwnCatalog>("catalog.local", "The venue's own catalog.")
                           .only_to(Audience::Terminals, Withheld::Costs)
                           .stored_unchecked());
SETTING(preserved_catalog,
        document<PreservedCatalog>("catalog.local.preserved",
                                   "The venue's own catalog, set aside while a back office serves one.")
            .only_to(Audience::Terminals, Withheld::Costs)
            .stored_unchecked());

// The kiosk.
SETTING(kiosk_enabled,
        a_switch("kiosk.enabled", "While off, kiosks stay paired but their commands are refused."));
SETTING(kiosk_payment, choice<KioskPayment>("kiosk.payment", "Where a kiosk order is paid."));
SETTING(kiosk_order_types, json_of<std::vector<std::string>>("kiosk.orderTypes", "What a kiosk may open."));
SETTING(kiosk_send_at_confirm,
        a_switch("kiosk.sendAtConfirm", "Send an order to the kitchen before it is paid at the counter."));
// Counted for each kiosk by itself, so with the default two kiosks may have ten such orders
// between them. 0 is outside the range, since a kiosk allowed none could not open an order to be
// paid.
SETTING(kiosk_max_open_unpaid,
        integer("kiosk.maxOpenUnpaid", "The cap on one kiosk's open orders without a tender.")
            .within(1, INT64_MAX)
            .or_else(5));
// Only a cart that is not yet confirmed is cleared; a confirmed order is beyond this timer. The
// countdown in kiosk.idleWarning comes before the clearing, so a change to one has to be weighed
// against the other.
SETTING(kiosk_idle_seconds,
        integer("kiosk.idleSeconds", "After this long without a touch, an unconfirmed cart is cleared.")
            .within(10, INT64_MAX)
            .or_else(90));
SETTING(kiosk_idle_warning,
        json_of<KioskIdleWarning>("kiosk.idleWarning", "The countdown before a cart is cleared."));
// Empty means always open here, while an empty openingHours means that the venue has not said.
// Code that reads both weeks cannot treat the two empties alike.
SETTING(kiosk_hours,
        json_of<std::vector<KioskHours>>("kiosk.hours", "The kiosk's own week; empty for always open."));
SETTING(kiosk_hidden, json_of<KioskHidden>("kiosk.hidden", "What the kiosk does not offer."));
SETTING(kiosk_featured, json_of<std::vector<std::string>>("kiosk.featured", "The items of the first row."));
SETTING(kiosk_suggestions,
        json_of<std::vector<KioskSuggestion>>("kiosk.suggestions", "What is offered beside a cart."));
SETTING(kiosk_attract_text, json_of<LanguageTexts>("kiosk.attractText", "The idle screen's line."));
SETTING(kiosk_collections,
        json_of<std::vector<KioskCollection>>("kiosk.collections", "Collections shown before the sections."));
SETTING(kiosk_collections_only, a_switch("kiosk.collectionsOnly", "The kiosk shows its collections alone."));
SETTING(kiosk_display_scale,
        json_of<KioskDisplayScale>("kiosk.displayScale", "How large the kiosk screen draws."));
SETTING(kiosk_screensaver,
        json_of<KioskScreensaverSettings>("kiosk.screensaver",
                                          "The venue's overrides of the skin's playback."));
SETTING(kiosk_idle_image, text("kiosk.idleImage", "A gallery image behind the idle screen.").trimmed());
SETTING(kiosk_tile_size, choice<KioskTileSize>("kiosk.tileSize", "How large the guest's tiles are."));
SETTING(
    kiosk_first_language,
    text("kiosk.firstLanguage", "The language a guest starts in; unset for the catalog's own.").trimmed());
SETTING(kiosk_skins, document<std::vector<InstalledKioskSkin>>(
                         "kiosk.skins", "The installed kiosk skins: each package's hash, manifest and files.")
                         .lenient_entries());
SETTING(kiosk_skin,
        text("kiosk.skin", "The hash of the everyday kiosk skin; unset for the built-in one.").trimmed());
SETTING(kiosk_skin_schedule,
        document<std::vector<KioskSkinRule>>("kiosk.skinSchedule",
                                             "Rules that wear other skins on given days and hours.")
            .lenient_entries());
SETTING(kiosk_skin_served,
        document<std::optional<KioskSkinServed>>("kiosk.skinServed",
                                                 "The skin a back office serves, and whether it was worn."));
// No family covers keys that begin with kiosk, so this sealed() alone keeps the general settings
// writer from changing the code.
SETTING(
    kiosk_maintenance_code,
    text("kiosk.maintenanceCode", "The hash of the code that opens a kiosk's maintenance door.").sealed());

// How the till takes orders.
SETTING(default_order_type,
        text("orders.defaultType", "The order type a new order starts on, while it is offered."));
SETTING(ask_customer_name, a_switch("service.askCustomerName", "Ask a name for a take-away order.")
                               .on_when_unset()
                               .off_only_for_false());
SETTING(
    ask_guest_count,
    a_switch("orders.askGuestCount", "Ask how many guests sit down.").on_when_unset().off_only_for_false());
SETTING(catalog_view, choice<CatalogView>("orders.catalogView", "How the till lays out the catalog."));
SETTING(item_sort, choice<ItemSort>("orders.itemSort", "The order of the catalog's items at the till."));
SETTING(show_item_photos,
        a_switch("orders.showItemPhotos", "Items show their pictures.").on_when_unset().off_only_for_false());
SETTING(
    show_allergen_chips,
    a_switch("orders.showAllergenChips", "Items show their allergens.").on_when_unset().off_only_for_false());
SETTING(show_item_code,
        a_switch("orders.showItemCode", "Items show their codes.").on_when_unset().off_only_for_false());
SETTING(details_allergens, a_switch("orders.detailsAllergens", "An item's details list its allergens.")
                               .on_when_unset()
                               .off_only_for_false());
SETTING(details_stock, a_switch("orders.detailsStock", "An item's details show its stock.")
                           .on_when_unset()
                           .off_only_for_false());
SETTING(
    details_product,
    a_switch("orders.detailsProduct", "An item's details describe it.").on_when_unset().off_only_for_false());
SETTING(order_note,
        a_switch("orders.orderNote", "An order takes a note.").on_when_unset().off_only_for_false());
// Removing the key brings the built-in notes back; a stored list takes their place.
SETTING(note_blocks,
        document<std::vector<NoteBlockDef>>("orders.noteBlocks",
                                            "The ready-made notes of a line; unset for the built-in ones.")
            .lenient_entries());
SETTING(require_customer,
        a_switch("customers.requireOnOrder", "An order needs a customer before it is sent."));

// Printing.
SETTING(printers, document<std::vector<PrinterDef>>("printers", "The venue's printers.").lenient_entries());
SETTING(drawer, document<CashDrawer>("drawer", "The cash drawer and what opens it."));
SETTING(document_profiles, document<std::vector<DocumentProfile>>("documents.profiles",
                                                                  "Other brandings of an order's documents.")
                               .lenient_entries());
SETTING(document_rules,
        document<std::vector<DocumentRule>>("documents.assign", "Which orders print with which profile.")
            .lenient_entries());
SETTING(kitchen_documents, document<KitchenDocuments>("documents.kitchen", "How kitchen tickets print."));
SETTING(report_documents, document<ReportDocuments>("documents.reports", "How reports print."));
SETTING(bag_slip, document<BagSlipDocument>("documents.bagSlip", "How a bag's slip prints."));

// The floor.
SETTING(floor_enabled,
        a_switch("floor.enabled", "The floor plan; until it is set, on while there are tables."));
SETTING(zones, document<std::vector<FloorZone>>("zones", "The floor's zones.").lenient_entries());
// While floor.enabled is unset, the first table added here also switches the floor plan on, and
// removing the last one switches it off.
SETTING(tables, document<std::vector<FloorTable>>("tables", "The floor's tables.").lenient_entries());
SETTING(floor_decor,
        document<std::vector<FloorDecor>>("floorDecor", "What the floor plan draws besides tables."));
SETTING(camera_placements,
        document<std::vector<CameraPlacement>>("cameras", "The cameras placed on the floor plan.")
            .lenient_entries());
// JSON rather than a switch, because there are three answers: true, false and unset. With this key
// and floor.enabled both unset, adding a first table turns on the floor plan and with it table
// service.
SETTING(table_service, json_of<bool>("floor.tableService",
                                     "Dine-in orders open at tables; unset, they follow the floor plan."));

// Guests and their displays.
SETTING(customer_second_name, a_switch("customers.secondName", "Customers have a second name."));
SETTING(customer_default_kind, choice<CustomerKind>("customers.defaultKind", "What a new customer is.")
                                   .or_else(CustomerKind::Individual));
SETTING(customer_id_check,
        choice<IdNumberCheck>("customers.idCheck", "How an id number that does not fit its shape is taken.")
            .or_else(IdNumberCheck::Warn));
SETTING(customer_id_shape, document<IdShapes>("customers.idShape", "The shape of an id number, by kind."));
SETTING(scans_identity_documents, a_switch("customers.scanIds", "A scanner reads identity documents.")
                                      .on_when_unset()
                                      .off_only_for_false());
SETTING(reservation_deposits, a_switch("reservations.deposits", "Bookings note a deposit."));
SETTING(bookable_kinds, document<std::vector<std::string>>("reservations.bookableKinds",
                                                           "What may be booked: table, staff."));
// A booking at 19:00 that gives no length runs to 20:30 by default. 0 is excluded, so such a
// booking takes up some time.
SETTING(reservation_duration_minutes,
        integer("reservations.defaultDurationMin", "How long a booking lasts unless it says.")
            .within(1, INT64_MAX)
            .or_else(90));
// At 15, bookings start at 19:00, 19:15, 19:30 and so on. The lower bound of 1 matters to anything
// that steps through a day, as a step of 0 would never advance.
SETTING(
    reservation_slot_minutes,
    integer("reservations.slotMin", "The steps in which bookings start.").within(1, INT64_MAX).or_else(15));
SETTING(order_display,
        document<OrderDisplayDoc>("displays.orderDisplay", "The screen that shows guests their orders."));
SETTING(pickup_board,
        document<PickupBoardDoc>("displays.pickupBoard", "The screen that calls orders for pick-up."));
SETTING(camera_wall_display,
        document<CameraWallDoc>("displays.cameraWall", "The monitor that shows the venue's cameras."));

// Orders from delivery platforms.
SETTING(intake_enabled, a_switch("intake.enabled", "Orders from delivery platforms."));
SETTING(intake_bridge, document<IntakeBridge>("intake.bridge", "The order bridge that they come through."));
// The stored rows have longer keys than the one declared, a row for each bridge venue, and keyed()
// lets find() return this declaration for them. find() takes the first match in declaration order,
// so a setting with a longer key under the same beginning would have to stand above this line to
// be found as itself.
SETTING(intake_stock_sync,
        document<std::optional<IntakeStockTarget>>(
            "intake.stockSync",
            "Each bridge venue's Bolt stock, keyed by the venue's encoded id and \".bolt\".")
            .keyed());
SETTING(intake_chimes, document<IntakeChimes>("intake.chimes", "The sound of a new order."));
SETTING(intake_listing_types,
        document<IntakeListingTypes>("intake.listingTypes", "What each platform listing sells."));
SETTING(intake_auto_accept,
        document<IntakeAutoAccept>("intake.autoAccept",
                                   "The preparation minutes of an order accepted by itself."));
// Minutes kept as plain text, with neither range nor default declared, so the reader has to handle
// an unset key and text that is no number. intake.notCollectedAfterMinutes,
// security.lockAfterMinutes and sync.catalogPollMinutes are declared the same way.
SETTING(intake_accept_window_minutes,
        text("intake.acceptWindowMinutes", "How long an order waits for a decision."));
// Goes before the general window: with 10 there and 5 here for one platform, that platform's
// orders wait 5 minutes and the others 10.
SETTING(intake_accept_window_by_platform,
        document<IntakeAcceptWindows>("intake.acceptWindowByPlatform",
                                      "The same, where a platform differs."));
SETTING(intake_venue_map,
        document<std::vector<IntakeVenueRow>>("intake.venueMap", "Which platform venue is which brand.")
            .lenient_entries());
SETTING(intake_platform_hours,
        document<IntakeSentWeeks>("intake.platformHours",
                                  "The week last sent to each listing, by listing key."));
SETTING(intake_listing_timezone,
        text("intake.listingTimezone",
             "A listing's own zone, keyed by the bridge venue's encoded id and the platform.")
            .keyed());
SETTING(intake_platform_labels,
        document<IntakeLabelsOff>("intake.platformLabels",
                                  "The labels each listing is not sent, by listing key."));
SETTING(intake_price_list_bindings,
        document<IntakePriceListBindings>("intake.priceListBindings",
                                          "The price list each listing publishes."));
SETTING(intake_last_published,
        document<IntakePublishRecords>("intake.lastPublished",
                                       "What each listing was last published, by slash key."));
SETTING(intake_commission_terms,
        document<IntakeCommissionTermsByListing>("intake.commissionTerms",
                                                 "Each listing's commission terms, by listing key."));
SETTING(intake_campaigns,
        document<std::vector<IntakeCampaign>>("intake.campaigns", "The campaigns the venue declared.")
            .lenient_entries());
SETTING(intake_not_collected_after_minutes,
        text("intake.notCollectedAfterMinutes", "How long a ready pickup order waits before Not collected."));
SETTING(intake_adjustments_reviewed,
        document<IntakeReviewedMarks>("intake.adjustmentsReviewed",
                                      "The newest platform deduction reviewed, by listing key."));

// The sign-in and the lock.
SETTING(idle_mode, text("security.idleMode", "none, screensaver or lock: what an idle till does."));
SETTING(lock_after_minutes, text("security.lockAfterMinutes", "How long a till waits before it is idle."));
SETTING(cover_before_roster, a_switch("security.coverBeforeRoster", "The cover shows before the roster."));
SETTING(cover_image,
        text("security.coverImage", "The cover's picture; empty for the application's own mark."));

// Scanners and scales.
SETTING(scan_enabled, a_switch("scan.enabled", "Barcode scanners."));
SETTING(scan_recognizers, text("scan.recognizers", "The codes that a scan is read as, in order."));
SETTING(scan_sources, text("scan.sources", "Where scans come from."));
SETTING(scan_handoff_host, text("scan.handoffHost", "The device that passes its scans on.").trimmed());
SETTING(scan_transport, choice<ScanTransport>("scan.transport", "How a scanner's codes reach the till."));
SETTING(scan_confirm_on_add,
        a_switch("scan.confirmOnAdd", "A scanned item is confirmed before it is added."));
SETTING(scan_terminator, choice<ScanEndKey>("scan.terminator", "What ends a scan."));
// Characters less than this far apart belong to one scan. At 60, digits that arrive 5 ms apart
// stay together and a gap of 60 ms closes the code. A value near 10 risks splitting a slow
// scanner's code; one near 1000 makes each scan wait about a second.
SETTING(
    scan_idle_ms,
    integer("scan.idleMs", "The pause that ends a scan without a terminator.").within(10, 1000).or_else(60));
SETTING(scan_serial_port, text("scan.serialPort", "The serial scanner's port.").trimmed());
// Both ends of a serial line have to use the same speed, or the bytes arrive garbled. At 9600 baud
// with the usual ten bits to a byte, 960 characters pass in a second.
SETTING(scan_serial_baud, integer("scan.serialBaud", "The serial scanner's speed.").or_else(9600));
SETTING(scan_label_layout,
        text("scan.labelLayout", "How a scale's label spells price and weight.").trimmed());
SETTING(scan_label_weight_decimals,
        integer("scan.labelWeightDecimals", "The decimals of a label's weight.").within(0, 3).or_else(3));
SETTING(scale_enabled, a_switch("scale.enabled", "A scale weighs what is sold by weight."));
SETTING(scale_device, text("scale.device", "The scale's kind.").trimmed());
SETTING(scale_device_serial, text("scale.deviceSerial", "The scale's serial port.").trimmed());

// The catalog and stock, as the front end edits them.
SETTING(catalog_fields, document<CatalogFields>("catalog.fields", "The fields that catalog items have."));
SETTING(catalog_measures,
        document<std::vector<std::string>>("catalog.measures", "The units that items may be sold by."));
// The bare word is not JSON, so text that fails to decode is expected at older venues and is not
// logged. Readers have to keep accepting both shapes.
SETTING(catalog_item_noun,
        document<ItemNouns>(
            "catalog.itemNoun",
            "What an item is called, for every brand or for each; older venues stored the bare word.")
            .logged_as(Unreadable::Silent)
            .stored_unchecked());
SETTING(packaging_enabled, a_switch("packaging.enabled", "Packaging."));
SETTING(supply_enabled, a_switch("supply.enabled", "Supply through the revenue service's waybills."));
SETTING(delivery_fields, document<std::vector<std::string>>("inventory.fields",
                                                            "What a delivery records: cost, lot, expiry."));
SETTING(locations_enabled,
        a_switch("inventory.locations", "Stock units carry the place where they are kept."));
SETTING(location_list,
        document<std::vector<std::string>>("inventory.locationList", "The places that stock may be kept."));
SETTING(supply_city, text("supply.city", "The city where suppliers would deliver.").trimmed());
SETTING(gallery_assets,
        document<std::vector<std::string>>("gallery.assets",
                                           "The addresses of the pictures uploaded to the gallery."));

// Appearance, devices and the back office.
SETTING(skin, text("appearance.skin", "The skin of guest screens."));
SETTING(skin_document,
        text("appearance.skinDocument", "The document of a skin that the back office serves."));
// The word is off, not the false of a switch, so this cannot be turned into a_switch without
// rewriting stored values.
SETTING(signature, text("appearance.signature", "off hides the \"Powered by\" line."));
SETTING(cameras_enabled, a_switch("cameras.enabled", "Cameras."));
SETTING(cameras_wall, a_switch("cameras.wall", "The Cameras screen is offered in the navigation."));
SETTING(cameras_overlay, a_switch("cameras.overlay", "Resolution and capability marks over the pictures.")
                             .on_when_unset()
                             .off_only_for_false());
SETTING(cameras_prefer_live,
        a_switch("cameras.preferLive", "A camera opened full screen starts as live video.")
            .on_when_unset()
            .off_only_for_false());
SETTING(camera_providers,
        document<std::vector<CameraProvider>>("cameras.providers", "Where the cameras' pictures come from.")
            .lenient_entries());
SETTING(camera_registry,
        document<std::vector<CameraEntry>>("cameras.registry", "The venue's cameras, in the order shown.")
            .lenient_entries());
SETTING(camera_host_device,
        text("cameras.hostDeviceId", "The device that produces live video; empty for the master.").trimmed());
SETTING(camera_restreamer_url,
        text("cameras.restreamerUrl", "A restreamer that the venue already runs; empty for none.").trimmed());
SETTING(b2b_enabled, a_switch("b2b.enabled", "Invoices and waybills for the revenue service."));
SETTING(b2b_delivery_trans_type,
        text("b2b.deliveryTransType",
             "The transport type of a delivered order's tax invoice; empty is the counter's, 8.")
            .trimmed());
// Merged field by field: {"transId": 1} gives waybillType 3, transId 1 and an empty startAddress.
// A venue stores only what differs.
SETTING(b2b_waybill_defaults,
        text("b2b.waybillDefaults",
             "A JSON object of `waybillType`, `transId` and `startAddress` laid over 3, 3 and \"\"."));
SETTING(telemetry_enabled,
        a_switch("telemetry.enabled", "Usage figures.").on_when_unset().off_only_for_false());
SETTING(update_auto_check,
        a_switch("updates.autoCheck", "Look for updates by itself.").on_when_unset().off_only_for_false());
SETTING(update_auto_install,
        a_switch("updates.autoInstall",
                 "Install a found update by itself, once nothing is open on the device."));
// Stored as JSON like fiscal.path, so the address needs its quotes; written bare it is not valid
// JSON.
SETTING(update_endpoint,
        json_of<std::string>(
            "updates.endpoint",
            "The address of the version file to check, as a JSON text; empty for the built-in one."));
SETTING(backup_custody,
        document<BackupCustody>("backup.custody", "Who keeps the offsite archives' passphrase."));
SETTING(catalog_poll_minutes,
        text("sync.catalogPollMinutes", "How often the back office's catalog is fetched."));

#undef SETTING

// Keys named by what they start with, declared above or not.
inline constexpr auto permission_keys =
    family("permissions", "The role map and what it keeps beside it, which only the roles editor writes.")
        .sealed();
// Covers any key that begins with approvals, declared or not. As config_key_class takes the
// stricter answer, a declaration can tighten this to sealed but cannot loosen it to open.
inline constexpr auto approval_keys =
    family("approvals", "What needs a manager's approval, which a signed-in manager changes.").manager_only();
inline constexpr auto security_keys =
    family("security", "The sign-in and the lock, which a signed-in manager changes.").manager_only();
// Sets no writer class, unlike the families above: it groups the keys so that a training copy can
// tell which to leave out. A new backup key joins the group by its name alone.
inline constexpr auto backup_keys =
    family("backup", "Where offsite archives go and who keeps their key; a training copy drops them.");

// family_of searches this array and nothing else, so a family left out of it has no effect. The
// first match wins, so a narrower beginning would have to stand before a wider one.
inline constexpr std::array families{permission_keys, approval_keys, security_keys, backup_keys};

/// None for a key of no family.
const Family* family_of(std::string_view key);

/// Every declaration above, in order.
std::span<const SettingInfo> all();

/// None for a key that is not declared. A key of a `keyed()` declaration finds that declaration.
const SettingInfo* find(std::string_view key);

}  // namespace tessaron::settings
