/*
 * Tests two writers of the venue's stored state. Settings arrive as a list of keys and texts, are
 * checked together, and are stored together or not at all; one event then names the keys whose
 * value changed. The catalog writer stores a brand's menu and derives from it an index of items
 * and barcodes, which has to survive deleted rows, a restart and simultaneous stores. Checks read
 * the tables and the event log directly.
 */
#include "engine/admin/settings.h"

#include "engine/admin/catalog.h"
#include "json/json.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

class SettingsWriter : public EngineTest {
 protected:
  Result<engine::Events> write(const config::SettingEntries& entries) {
    return engine::write_venue_config_as_system(*engine, entries);
  }
};

TEST_F(SettingsWriter, TellsOnlyOfWhatChanged) {
  must(write({{"b", "1"}, {"a", "1"}}));
  must(write({{"b", "1"}, {"a", "1"}}));
  // The value of b is the same as before, so the event names security.lock alone.
  must(engine::write_venue_config_as_staff(*engine, "owner", {{"b", "1"}, {"security.lock", "60"}}));
  EXPECT_EQ(rows("SELECT actor_staff_id, device_id, payload FROM order_events"),
            "system|master|{\"keys\":[\"b\",\"a\"]}\n"
            "owner|master|{\"keys\":[\"security.lock\"]}");
}

TEST_F(SettingsWriter, AGuardedKeyRefusesTheWholeWrite) {
  EXPECT_EQ(refusal_of(write({{"a", "1"}, {"approvals.managerRoles", "[]"}})),
            "FORBIDDEN: approvals.managerRoles is changed by a signed-in manager, not by a pull or a script");
  // Signing in does not open these keys: even the owner is refused, and an empty value is no way
  // round it.
  for (const std::string key : {"permissions", "permissions.preserved", "kiosk.maintenanceCode"}) {
    EXPECT_EQ(refusal_of(engine::write_venue_config_as_staff(*engine, "owner", {{"a", "1"}, {key, ""}})),
              "FORBIDDEN: " + key + " is written through the roles editor, never as a config value");
  }
  // The one key left comes from the fixture; the harmless "a" beside each guarded key was not
  // stored.
  EXPECT_EQ(rows("SELECT key FROM venue_config"), "permissions");
}

TEST_F(SettingsWriter, ADocumentThatWouldNotReadRefusesTheWholeWrite) {
  const struct {
    // Each refusal names the key, the type expected and where reading stopped. In the first case
    // column 34 is the closing brace of the second entry, the point where its missing id becomes
    // certain; in the last, column 27 is the closing quote of "20%".
    const char *key, *text, *refusal;
  } cases[] = {
      {"payments.methods", R"([{"id": "cash"}, {"label": "Card"}])",
       "payments.methods is not a list of PaymentMethodDef: missing field `id` at line 1 column 34"},
      {"fiscal.path", "daisy", "fiscal.path is not a JSON string: expected value at line 1 column 1"},
      {"tax.rates", R"([{"id": "food", "bp": "20%"}])",
       R"(tax.rates is not a list of TaxRate: invalid type: string "20%", expected i64 at line 1 column 27)"},
  };
  for (const auto& [key, text, refusal] : cases) {
    // A valid venue name goes first in each write, so a writer that stored entries one by one
    // would leave it behind.
    EXPECT_EQ(refusal_of(write({{"venue.name", "Roma"}, {key, text}})), std::string("INVARIANT: ") + refusal);
  }
  EXPECT_EQ(rows("SELECT key FROM venue_config WHERE key <> 'permissions'"), "");

  // A blank text clears a document; what the front end alone reads, and any undeclared key, are its own.
  must(write({{"payments.methods", " "}, {"venue.local", "{broken"}, {"scan.idleMs", "soon"}, {"x", "["}}));
  EXPECT_EQ(rows("SELECT key FROM venue_config WHERE key <> 'permissions' ORDER BY key"),
            "payments.methods\nscan.idleMs\nvenue.local\nx");
}

TEST_F(SettingsWriter, CostingAndPurchasingNeedInventory) {
  EXPECT_EQ(refusal_of(write({{"costing.enabled", "true"}})),
            "INVARIANT: Turn Inventory on first — Costing prices what Inventory counts");
  // Inventory comes last in the list and the write still passes: the rule is applied to the
  // settings as they would be after the whole write.
  must(write({{"costing.enabled", "true"}, {"purchasing.enabled", "true"}, {"inventory.enabled", "true"}}));
  // A switch is on when its text is exactly "true", so "TRUE" counts as turning Inventory off.
  EXPECT_EQ(refusal_of(write({{"inventory.enabled", "TRUE"}})),
            "INVARIANT: Costing is on and prices what Inventory counts — turn Costing off first");
  // Turning Costing off in the same write satisfies its rule; Purchasing, still on, is what now
  // stands in the way.
  EXPECT_EQ(refusal_of(write({{"inventory.enabled", "false"}, {"costing.enabled", "false"}})),
            "INVARIANT: Purchasing requires Inventory — turn Purchasing off first");

  set("inventory.enabled", "false");
  // The direct set above left Purchasing on without Inventory. A write that touches none of these
  // switches must still pass, or the venue could change nothing else.
  EXPECT_EQ(refusal_of(write({{"venue.name", "Roma"}})), "(accepted)");
}

TEST_F(SettingsWriter, RefusesAVenueNameLongerThanItsBoxWhereverItIsWritten) {
  std::string longest;
  // A hundred letters of two bytes each in UTF-8: at the limit in characters, twice that in bytes.
  for (int n = 0; n < 100; ++n) longest += "é";
  // The name is also stored inside the venue.local document, and the limit holds there too.
  const auto identity = [](const std::string& name) {
    return json::to_text(json::Object{{"venueName", name}});
  };
  must(write({{"venue.name", longest}, {"venue.local", identity(longest)}}));

  const auto too_long = "INVARIANT: the venue's name is at most 100 characters";
  EXPECT_EQ(refusal_of(write({{"a", "1"}, {"venue.name", longest + "x"}})), too_long);
  EXPECT_EQ(refusal_of(write({{"venue.local", identity(std::string(10'000, 'x'))}})), too_long);
  // SQLite's length counts characters for text, hence 100. The missing row for "a" shows that the
  // refused write stored nothing.
  EXPECT_EQ(rows("SELECT key, length(value) FROM venue_config WHERE key IN ('a', 'venue.name')"),
            "venue.name|100");

  // A name stored before the limit does not stop a pull that writes it again.
  set("venue.name", longest + "x");
  // The overlong name equals the stored one, so it is no change and does not hold back the other
  // key.
  EXPECT_EQ(refusal_of(write({{"venue.name", longest + "x"}, {"b", "2"}})), "(accepted)");
}

using CatalogCache = EngineTest;

TEST_F(CatalogCache, OnlyARealChangeIsAnnouncedAndTheIndexMendsItself) {
  // Stores a menu with one item under the given etag and answers the types of the events it
  // caused, empty when there were none.
  const auto store = [&](const std::string& etag, std::string_view item) {
    const auto menu =
        fmt::format(R"({{"brands":[{{"brand":"roma","sections":[{{"id":"s","items":[{}]}}]}}]}})", item);
    return types_of(must(engine::store_catalog_cache(*engine, "roma", etag, menu)));
  };
  EXPECT_EQ(store("1", R"({"id":"tea","name":{"en":"Tea"},"priceTetri":300})"), "catalog.updated");
  must(db().run("DELETE FROM catalog_items"));
  // The same etag and the same item, though with other spacing, key order and name for the price,
  // is no change and causes no event. The index rows deleted just before are written again all the
  // same.
  EXPECT_EQ(store("1", R"({ "priceMinor": 300, "name": {"en": "Tea"}, "id": "tea" })"), "");
  // The payload is in normal form, without spaces and with its keys in order, whatever the menu
  // looked like.
  EXPECT_EQ(rows("SELECT payload FROM catalog_items"),
            R"({"id":"tea","name":{"en":"Tea"},"priceMinor":300})");
  // An identical item under a new etag does count as a change.
  EXPECT_EQ(store("2", R"({"id":"tea","name":{"en":"Tea"},"priceMinor":300})"), "catalog.updated");

  must(db().run("DELETE FROM catalog_items"));
  // Nothing is stored after this deletion, so the row can come back only from the cached menu when
  // the engine starts.
  restart();
  EXPECT_EQ(rows("SELECT catalog_item_id FROM catalog_items"), "tea");
}

TEST_F(CatalogCache, TwoBrandsStoredAtOnceLeaveTheIndexOfBoth) {
  // Each store reads the other brand's menu before it takes the lock; the other may be stored meanwhile.
  const auto keep_storing = [&](std::string brand) {
    for (int round = 0; round < 20; ++round) {
      // The round is part of both the id and the barcode, so an index row left over from an
      // earlier menu would show up in the final checks.
      const auto item = fmt::format(R"({{"id":"{}-{}","name":"","priceMinor":1,"barcodes":["{}{}"]}})", brand,
                                    round, brand, round);
      const auto menu =
          fmt::format(R"({{"brands":[{{"brand":"{}","sections":[{{"items":[{}]}}]}}]}})", brand, item);
      // A new etag per round makes each store a change.
      must(engine::store_catalog_cache(*engine, brand, std::to_string(round), menu));
    }
  };
  std::thread other(keep_storing, "deli");
  keep_storing("shop");
  // Joined before the tables are read, so both writers are done; a std::thread destroyed while
  // still joinable would end the program.
  other.join();
  // Round 19 is the last of twenty. One row per brand means a store replaced its own brand's
  // earlier rows and did not put back an outdated menu of the other.
  EXPECT_EQ(rows("SELECT catalog_item_id FROM catalog_items ORDER BY brand"), "deli-19\nshop-19");
  EXPECT_EQ(rows("SELECT barcode FROM catalog_barcodes ORDER BY brand"), "deli19\nshop19");
}

}  // namespace
}  // namespace tessaron::test
