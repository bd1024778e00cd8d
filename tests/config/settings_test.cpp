/*
 * Checks how the texts stored in venue_config turn into typed settings. Most tests store a text
 * with set, call the reader that the program uses, and compare the answer. Text that does not read
 * gives a default, an empty list or no value, often with a log line, while a missing table has to
 * come back as an error. LogLines catches what is logged while it exists, so it is created before
 * the reads it is to judge. The tests of key classes, keyed settings and routing use no database.
 */
#include "config/setting.h"

#include <tuple>

#include "config/charges.h"
#include "config/fixture.h"
#include "config/network.h"
#include "config/payments.h"
#include "config/stations.h"
#include "config/tax.h"
#include "config/venue_settings.h"

namespace tessaron::config {
namespace {

using Settings = ConfigTest;

TEST_F(Settings, ASwitchIsOnOnlyForTheWordTrue) {
  const auto a_switch_setting = a_switch("a.switch", "");
  EXPECT_FALSE(must(read(db, a_switch_setting)));
  // Without a stored value each switch has its own default: this one is on, the one above is off.
  EXPECT_TRUE(must(lan_advertise_enabled(db)));
  set("a.switch", " true\n");
  EXPECT_TRUE(must(read(db, a_switch_setting)));
  for (const char* text : {"True", "1", "\"true\"", ""}) {
    set("lan.advertise", text);
    // A stored text other than true means off even here, where the default is on, so an empty text
    // is not the same as an unset key.
    EXPECT_FALSE(must(lan_advertise_enabled(db))) << text;
  }
}

TEST_F(Settings, AnUnusablePortReadsAsTheDefault) {
  // Spaces and a plus sign are accepted around a plain whole number, but JSON quotes and a
  // fraction are not. Both ends of the range, 1024 and 65535, are usable, and their outer
  // neighbours fall back to 7355.
  const std::pair<const char*, int> cases[] = {{" +8443 ", 8443}, {"1024", 1024},    {"65535", 65535},
                                               {"1023", 7355},    {"65536", 7355},   {"-8443", 7355},
                                               {"8443.0", 7355},  {"\"8443\"", 7355}};
  for (const auto& [text, port] : cases) {
    set("lan.port", text);
    EXPECT_EQ(must(lan_port(db)), port) << text;
  }
}

TEST_F(Settings, APortThatDoesNotReadIsLoggedOnceUntilItChanges) {
  const LogLines log;
  const auto read_as = [&](const char* text, int times) {
    set("lan.port", text);
    for (int read = 0; read < times; ++read) must(lan_port(db));
  };
  // Eight reads follow, seven of them of unusable texts, yet three lines are expected, one for
  // each new text. " 80 " and "80" are the same number but different texts, so each gets its own
  // line.
  read_as("eighty", 3);
  read_as(" 80 ", 2);
  read_as("8443", 1);
  read_as("80", 2);

  const auto told = [&](const char* quoted) {
    return log.count(fmt::format(
        "[warning] venue_config lan.port {} is not a port from 1024 to 65535; the venue network uses 7355",
        quoted));
  };
  EXPECT_EQ(told(R"("eighty")"), 1U) << log.text();
  EXPECT_EQ(told(R"(" 80 ")"), 1U);
  EXPECT_EQ(told(R"("80")"), 1U);
  // Counting by the key alone also shows that the good port in between logged nothing.
  EXPECT_EQ(log.count("lan.port"), 3U);
}

TEST_F(Settings, TheLanFollowsPairedDevicesUntilItIsSwitched) {
  must(db.run(
      "INSERT INTO device_registry (id, name, role) VALUES ('m', 'M', 'master'), ('a', 'A', 'agent')"));
  must(db.run("INSERT INTO device_registry (id, name, role, active) VALUES ('k', 'K', 'kds', 0)"));
  // There are paired devices by now, but the kds is inactive, and the master and the agent do not
  // turn the network on.
  EXPECT_FALSE(must(lan_enabled(db)));
  must(db.run("UPDATE device_registry SET active = 1"));
  EXPECT_TRUE(must(lan_enabled(db)));
  set("lan.enabled", "false");
  // The kds is active at this point, so this shows that the stored switch outranks the registry.
  EXPECT_FALSE(must(lan_enabled(db)));

  // Once it is switched, the registry is not asked, so it cannot fail the answer either.
  must(db.run("DROP TABLE device_registry"));
  set("lan.enabled", " true ");
  EXPECT_TRUE(must(lan_enabled(db)));
  must(db.run("DELETE FROM venue_config"));
  // With the switch deleted the answer depends on the registry again. Its table is gone, so the
  // call has to fail and not report the network as off.
  EXPECT_FALSE(lan_enabled(db));
}

TEST(KeyClasses, PrefixesIncludeTheirDot) {
  using enum KeyClass;
  // The word permissions is sealed with or without a dot after it, whereas approvals counts only
  // from its dot on. Within kiosk it is the one maintenance key that is sealed, not the family.
  const std::pair<const char*, KeyClass> cases[] = {{"permissions", Sealed},
                                                    {"permissions.preserved", Sealed},
                                                    {"kiosk.maintenanceCode", Sealed},
                                                    {"security.", ManagerOnly},
                                                    {"approvals.void", ManagerOnly},
                                                    {"approvals", Open},
                                                    {"permissionsX", Open},
                                                    {"kiosk.enabled", Open}};
  for (const auto& [key, key_class] : cases) EXPECT_EQ(config_key_class(key), key_class) << key;
}

// The rule that the writer went by before the declarations said it, which they have to keep.
KeyClass prefixed_key_class(std::string_view key) {
  // The bare key is compared apart because it has no dot for the prefix to match. Dropping the dot
  // from the prefix instead would seal permissionsX too.
  if (key == "permissions" || key.starts_with("permissions.") || key == "kiosk.maintenanceCode") {
    return KeyClass::Sealed;
  }
  if (key.starts_with("approvals.") || key.starts_with("security.")) return KeyClass::ManagerOnly;
  return KeyClass::Open;
}

TEST(KeyClasses, EveryDeclaredKeyKeepsWhoMayWriteIt) {
  // This walks the declarations themselves, so a setting added later is checked without a change
  // here. One that needs another class than its prefix gives fails until the rule above knows it.
  for (const auto& setting : settings::all()) {
    EXPECT_EQ(config_key_class(setting.key), prefixed_key_class(setting.key)) << setting.key;
  }
  for (const auto& family : settings::families) {
    // A key that nobody declared still has to get the class that its family's prefix calls for.
    const auto key = std::string(family.key) + ".undeclared";
    EXPECT_EQ(config_key_class(key), prefixed_key_class(key)) << key;
  }
}

TEST(KeyedSettings, EachKeyUnderTheDeclarationIsReadAndCheckedAsIt) {
  const auto* stock = settings::find("intake.stockSync.v1%2Fa.bolt");
  // The pointer is used below, so the test has to stop here if nothing was found.
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->name, "intake_stock_sync");
  // One more letter before the dot makes it a different family, so a match on the leading
  // characters alone would be wrong.
  EXPECT_EQ(settings::find("intake.stockSyncs.v1.bolt"), nullptr);
  // No value means that the text reads. A bare null does, and so does a full object, but a brand
  // without its baseUrl is a problem.
  EXPECT_EQ(stock->reading_problem("null"), std::nullopt);
  EXPECT_EQ(stock->reading_problem(R"({"brand": "pizza", "baseUrl": "https://bridge.example"})"),
            std::nullopt);
  EXPECT_NE(stock->reading_problem(R"({"brand": "pizza"})"), std::nullopt);
}

TEST_F(Settings, AnAutoAcceptDocumentKeepsWhatReadsOfIt) {
  set("intake.autoAccept",
      R"({"enabled": "yes", "prepTimeMinutes": 20, "listings": {"v1::wolt": {"enabled": true, "prepTimeMinutes": "x"}}})");
  const auto read_back = must(read(db, settings::intake_auto_accept));
  // Fields fail one by one in this document: "yes" is no boolean and is dropped, while the 20
  // beside it stays. The same holds inside a listing, where true survives next to a bad time.
  EXPECT_EQ(read_back.enabled, std::nullopt);
  EXPECT_EQ(read_back.prep_time_minutes, 20);
  ASSERT_TRUE(read_back.listings);
  const auto& listing = read_back.listings->at("v1::wolt");
  EXPECT_EQ(listing.enabled, true);
  EXPECT_EQ(listing.prep_time_minutes, std::nullopt);
}

TEST_F(Settings, OneBadEntryEmptiesADocumentButAStorageFailureReachesTheCaller) {
  set("routing", R"([{"match": {"brand": "b"}, "stationId": "bar"}])");
  EXPECT_EQ(must(routing_rules_config(db)).size(), 1U);
  set("routing", R"([{"match": {"brand": "b"}, "stationId": "bar"}, {"match": {}}])");
  // The second entry has no stationId, and the good first one is lost with it, so rules are never
  // applied in part.
  EXPECT_TRUE(must(routing_rules_config(db)).empty());
  must(db.run("DROP TABLE venue_config"));
  // Callers can tell the two apart: an empty list is a successful answer, a lost table is an
  // error.
  EXPECT_FALSE(routing_rules_config(db));
}

TEST_F(Settings, ADocumentThatDoesNotReadCountsAsUnsetAndIsLogged) {
  const std::string rule = R"({"match": {"brand": "b"}, "stationId": "bar", "colour": "red"})";
  const LogLines log;
  set("routing", "[" + rule + "]\n");
  EXPECT_EQ(must(routing_rules_config(db)).size(), 1U) << "a key that the document does not name is ignored";
  EXPECT_EQ(log.text(), "");

  // Text after the closing bracket, an empty text and a stray bracket each make the document
  // unreadable. The empty one is logged as an error as well, although no rules are stored in it.
  for (const std::string& text : {"[" + rule + "] x", std::string(""), std::string("[]]")}) {
    const LogLines unreadable;
    set("routing", text);
    EXPECT_TRUE(must(routing_rules_config(db)).empty()) << text;
    EXPECT_EQ(unreadable.count("[error] venue_config routing does not parse: "), 1U) << unreadable.text();
  }
  const LogLines trailing;
  set("routing", "[" + rule + "] x");
  // The loop has already reported this text, and it is reported again here after others have come
  // between.
  must(routing_rules_config(db));
  EXPECT_EQ(trailing.count("trailing characters"), 1U) << trailing.text();
}

TEST_F(Settings, TextAndJsonReadersAnswerWhatIsStoredAndAStorageFailureSurfaces) {
  const auto name_as_json = json_of<json::Value>("venue.name", "");
  const auto rates_as_json = json_of<json::Value>("tax.rates", "");
  set("venue.name", "Corner Café");
  set("tax.rates", "[1, 2");
  EXPECT_EQ(must(read(db, settings::venue_name)), "Corner Café");
  // The same key is declared twice, as text and as JSON. A plain name is not JSON, so the second
  // reader answers null while the first returns the name.
  EXPECT_EQ(must(read(db, name_as_json)), json::Value());
  EXPECT_EQ(must(read(db, rates_as_json)), json::Value());
  set("tax.rates", "[1, 2]");
  EXPECT_EQ(must(read(db, rates_as_json)), parsed("[1, 2]"));

  must(db.run("DROP TABLE venue_config"));
  EXPECT_FALSE(read(db, settings::venue_name));
  EXPECT_FALSE(read(db, rates_as_json));
}

TEST_F(Settings, CurrencyAndDigitsAreReadApart) {
  set("venue.currency", " eur ");
  set("venue.currencyDigits", "5");
  EXPECT_EQ(must(venue_currency(db)).currency, "EUR");
  // 5 is not an accepted number of digits, but that leaves the currency beside it usable.
  EXPECT_EQ(must(venue_currency(db)).digits, std::nullopt);
  for (const auto& [text, digits] : {std::pair{"+2", std::optional<i64>(2)},
                                     {"-1", std::nullopt},
                                     {"2.0", std::nullopt},
                                     {"\"2\"", std::nullopt},
                                     {"two", std::nullopt}}) {
    set("venue.currencyDigits", text);
    EXPECT_EQ(must(venue_currency(db)).digits, digits) << text;
  }
  set("venue.currency", "  ");
  set("venue.currencyDigits", "0");
  EXPECT_EQ(must(venue_currency(db)).currency, std::nullopt);
  // Zero digits is a real answer and has to stay apart from no answer, which is what the blank
  // currency gives.
  EXPECT_EQ(must(venue_currency(db)).digits, 0);
}

TEST_F(Settings, ALineIsTaxedAtItsOwnRateOrTheDefault) {
  set("tax.rates",
      R"([{"id": "food", "bp": 1800, "toGoBp": 1000}, ["drink", "Drink", 2000], {"id": "food", "bp": 1}])");
  // The id food is listed twice and the first entry counts, so the rate is 1800 and not 1. The
  // drink entry shows the other accepted shape, an array of id, label and rate.
  EXPECT_EQ(must(venue_tax_rates(db, "food", false)), 1800);
  EXPECT_EQ(must(venue_tax_rates(db, "food", true)), 1000);
  EXPECT_EQ(must(venue_tax_rates(db, std::nullopt, false)), std::nullopt);
  set("tax.defaultRateId", "drink");
  // The drink has no separate rate for orders to go, so its 2000 applies to them too.
  EXPECT_EQ(must(venue_tax_rates(db, std::nullopt, true)), 2000);
  const LogLines log;
  // Ids are compared exactly. The default is drink at this point, yet an item that names an
  // unknown rate gets none and does not fall back to it.
  EXPECT_EQ(must(venue_tax_rates(db, "Food", false)), std::nullopt);
  set("tax.defaultRateId", " drink");
  // The default id is not trimmed, so the space makes it unknown; the log line below therefore has
  // two spaces in a row.
  EXPECT_EQ(must(venue_tax_rates(db, std::nullopt, false)), std::nullopt);
  EXPECT_EQ(log.count("[error] catalog item asks for tax rate Food, which the venue does not define"), 1U);
  EXPECT_EQ(log.count("[error] catalog item asks for tax rate  drink, which the venue does not define"), 1U);

  set("venue.legalEntity", R"({"vatPayer": "false"})");
  // The quoted "false" is text and not a boolean, so the venue still counts as a payer of VAT.
  EXPECT_EQ(must(venue_tax_rates(db, "food", false)), 1800);
  set("venue.legalEntity", R"({"name": "Corner Café", "vatPayer": false})");
  // For a venue that does not pay VAT the answer is 0 before the rate id matters, even an
  // undefined one. That differs from no value, which means that no rate was found.
  EXPECT_EQ(must(venue_tax_rates(db, "undefined", false)), 0);
}

TEST_F(Settings, PaymentOptionsReadWholeOrNotAtAll) {
  set("payments.methods",
      R"([{"id": "cash"}, {"id": "card", "surcharge": {"basis": "fixed", "amountMinor": 50}}])");
  const auto options = must(payment_methods_config(db));
  ASSERT_EQ(options.size(), 2U);
  // A label and a kind may be missing and then read as empty text; an id may not.
  EXPECT_EQ(options[0].label, "");
  EXPECT_EQ(options[0].kind, "");
  EXPECT_EQ(options[1].surcharge->amount_minor, 50);

  const LogLines log;
  // An object without a required field empties the whole list, so cash is lost along with the
  // faulty card. Entries that are no objects, further down, are dropped singly.
  for (const char* text :
       {R"([{"id": "cash"}, {"label": "Card"}])", R"([{"id": "card", "surcharge": {}}])"}) {
    set("payments.methods", text);
    EXPECT_TRUE(must(payment_methods_config(db)).empty()) << text;
  }
  EXPECT_EQ(log.count("missing field `id`"), 1U) << log.text();
  EXPECT_EQ(log.count("missing field `basis`"), 1U) << log.text();

  set("payments.methods", R"([7, {"id": "cash"}, null, "card", {"id": "card"}])");
  EXPECT_THAT(must(payment_methods_config(db)),
              testing::ElementsAre(testing::Field(&PaymentMethodDef::id, "cash"),
                                   testing::Field(&PaymentMethodDef::id, "card")))
      << "what is no method at all is left out, as it always was";
}

TEST_F(Settings, MisconfiguredChargesAreLeftOut) {
  set("charges", R"([
    {"id": "whole", "label": "", "basis": "percent", "percentBp": 10000, "channels": ["dine_in"]},
    {"id": "over", "label": "", "basis": "percent", "percentBp": 10001, "channels": ["dine_in"]},
    {"id": "negative", "label": "", "basis": "percent", "percentBp": -1, "channels": ["dine_in"]},
    {"id": "free", "label": "", "kind": "discount", "basis": "fixed_per_guest", "amountMinor": 0, "channels": ["bar", "dine_in"]},
    {"id": "unsized", "label": "", "basis": "fixed_per_order", "channels": ["dine_in"]},
    {"id": "odd", "label": "", "kind": "tip", "basis": "percent", "percentBp": 1, "channels": ["dine_in"]},
    {"id": "nowhere", "label": "", "basis": "percent", "percentBp": 1}])");
  // 10000 basis points are the full 100 percent and still pass; 10001 and -1 do not. An amount of
  // 0 is a size, a missing amount is none. An unknown kind drops the charge, and without channels
  // it applies nowhere.
  EXPECT_THAT(
      must(charges_for_channel(db, "dine_in")),
      testing::ElementsAre(testing::Field(&ChargeDef::id, "whole"), testing::Field(&ChargeDef::id, "free")));
}

TEST_F(Settings, ReceiptNumberingAndTheFiscalPathNeedTheirExactWords) {
  set("receipt", R"({"header": [], "numbering": {"mode": "local"}})");
  // A missing start means that numbering begins at 1.
  EXPECT_EQ(must(receipt_config(db)).value().start, 1);
  set("receipt", R"({"numbering": {"mode": "Local", "start": 1000}})");
  EXPECT_FALSE(must(receipt_config(db)));

  // Unnumbered receipts are worth a warning; the other documents log an error.
  const LogLines log;
  set("receipt", R"({"numbering": {"mode": "local", "mode": "local"}})");
  // A key given twice makes the document unreadable, even when both values agree.
  EXPECT_FALSE(must(receipt_config(db)));
  EXPECT_EQ(log.count("[warning] venue_config receipt does not parse: "), 1U) << log.text();

  // Only a way that registers the sale counts: by hand, or on the device that the venue's country certifies.
  const std::vector<std::tuple<const char*, const char*, std::optional<std::string>>> paths{
      {R"("manual")", "", "manual"},        {R"("daisy")", "GE", "daisy"},
      {R"("daisy")", R"( "ge" )", "daisy"}, {R"("daisy")", "DE", std::nullopt},
      {R"("daisy")", "", std::nullopt},     {R"("bank_terminal")", "GE", std::nullopt},
      {"daisy", "GE", std::nullopt},        {R"("other")", "GE", std::nullopt},
  };
  for (const auto& [path, country, counted] : paths) {
    set("fiscal.path", path);
    set("venue.country", country);
    // The path has to be JSON text, so the bare word daisy gives nothing. The country is read more
    // freely: GE without quotes and "ge" with quotes and spaces both let daisy count. Manual needs
    // no country.
    EXPECT_EQ(must(fiscal_path_config(db)), counted) << path << " in " << country;
  }
}

TEST(Routing, TheMostSpecificRuleWinsAndTheLaterOfEquals) {
  const std::vector<RoutingRule> rules{{{.catalog_item_id = "steak", .section_id = "drinks"}, "pass"},
                                       {{.section_id = "mains"}, "fryer"},
                                       {{.section_id = "mains"}, "grill"},
                                       {{.brand = "b"}, "bar"},
                                       {{}, "never"}};
  const std::vector<Station> stations{{"hot"}, {"cold"}};
  // The first rule also names the section drinks, but the steak is in mains and still goes to the
  // pass: once the item matches, the section is not compared.
  EXPECT_EQ(route_item_to_station(rules, stations, "steak", "mains", "b"), "pass");
  // Two rules name mains and the later one wins, yet the brand rule after them does not, since a
  // section is more specific than a brand.
  EXPECT_EQ(route_item_to_station(rules, stations, "fish", "mains", "b"), "grill");
  // The steak rule names drinks too, but it is a rule for an item, so it does not catch the tea.
  EXPECT_EQ(route_item_to_station(rules, stations, "tea", "drinks", "b"), "bar");
  // The rule with nothing to match catches nothing, so the first station takes the item; with no
  // stations at all the name is kitchen.
  EXPECT_EQ(route_item_to_station(rules, stations, "tea", "drinks", ""), "hot");
  EXPECT_EQ(route_item_to_station(rules, {}, "tea", "drinks", "other"), "kitchen");
}

}  // namespace
}  // namespace tessaron::config
