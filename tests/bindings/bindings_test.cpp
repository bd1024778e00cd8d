/*
 * Checks the text that is generated from the registered commands, events, settings and records:
 * the TypeScript modules for the front end and the JSON contract. A few commands defined here add
 * known signatures to the catalogue, and the tests look for the exact lines that come out of them.
 * Other tests walk the whole catalogue, so a command or setting added elsewhere is checked without
 * a change here. Most comparisons are on raw text, spaces and line ends included, so a change of
 * layout in the generator shows up as a failure.
 */
#include <regex>

#include "app/command.h"
#include "bindings_module.h"
#include "config/venue_settings.h"
#include "contract.h"
#include "json/json.h"
#include "model/text_limits.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The body does not matter; the signature does. A Result makes the call wrapped, the optional
// inside it becomes string | null, and the optional parameter may be left out by the caller.
Result<std::optional<std::string>> test_strip_attachments(Call&, const std::string&, std::optional<i64>) {
  return std::nullopt;
}
// The keys are given as text, in the order of the parameters after the Call. The last argument
// becomes the documentation comment of the generated function, and its long dash checks that text
// beyond ASCII comes through whole.
COMMAND(test_strip_attachments, "orderId, olderThanDays", "Reads — and says so.");

// Returns a bare value instead of a Result, so the generated function promises a plain boolean and
// is not wrapped.
bool test_is_plain(Call&) {
  return true;
}
COMMAND(test_is_plain, "", "");

void test_says_nothing(Call&, std::optional<double>) {}
COMMAND(test_says_nothing, "viewportW", "");

// The digit inside the name checks the change to camel case: test_b2b_unit has to become
// testB2bUnit. An empty Result is answered with null.
Result<> test_b2b_unit(Call&) {
  return {};
}
COMMAND(test_b2b_unit, "", "");

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Bindings, WrapOnlyWhatCanFailAndSendTheArgumentsByTheirKeys) {
  const auto module = bindings::bindings_module();

  // Two arguments are taken as one object with named keys, where the single argument of
  // test_says_nothing further down stands on its own. The optional one gets both a question mark
  // and a default of null, so the key is sent even when the caller leaves it out.
  EXPECT_THAT(module,
              HasSubstr("  /** Reads — and says so. */\n"
                        "  testStripAttachments: ({ orderId, olderThanDays = null }: "
                        "{ orderId: string; olderThanDays?: number | null }): "
                        "Promise<Answer<string | null, CommandFailure>> =>\n"
                        "    wrap(invoke(\"test_strip_attachments\", { orderId, olderThanDays })),\n"));
  EXPECT_THAT(module, HasSubstr("  testIsPlain: (): Promise<boolean> =>\n    invoke(\"test_is_plain\"),\n"));
  EXPECT_THAT(module, HasSubstr("  testSaysNothing: (viewportW: number | null): Promise<void> =>\n"
                                "    invoke(\"test_says_nothing\", { viewportW }),\n"));
  EXPECT_THAT(module, HasSubstr("  testB2bUnit: (): Promise<Answer<null, CommandFailure>> =>\n"
                                "    wrap(invoke(\"test_b2b_unit\")),\n"));
}

TEST(Bindings, DescribeEveryCommandOnceAndEachTypeOnce) {
  const auto module = bindings::bindings_module();
  for (const auto& [name, command] : command_catalogue()) {
    // The closing quote belongs to the pattern; without it a command whose name begins with
    // another's would be counted for both. The commands defined above are in the catalogue too and
    // are checked along with the rest.
    EXPECT_EQ(occurrences(module, fmt::format("invoke(\"{}\"", name)), 1) << name;
  }
  for (const auto* type : {"CommandFailure", "Rejection", "Event", "Command", "SerialScanEvent"}) {
    // The space and equals sign after the name keep Command from also matching the declaration of
    // CommandFailure.
    EXPECT_EQ(occurrences(module, fmt::format("export type {} =", type)), 1) << type;
  }
  // Submitting a command is checked against its payload, and an event is read by its type.
  EXPECT_THAT(module, HasSubstr("export interface CommandPayloads {\n"));
  EXPECT_THAT(module, HasSubstr("  \"item.add\": ItemAddPayload;\n"));
  EXPECT_THAT(module, HasSubstr("  \"item.added\": ItemAddedPayload;\n"));
}

TEST(Bindings, DescribeARecordThatSeveralNameOnceAndReferToItByName) {
  const auto module = bindings::bindings_module();
  for (const auto* type :
       {"ExternalOrderView", "ExternalOrderPickingView", "ExternalPickCount", "ExternalPickReplacement",
        "ExternalDecisionRequest", "ExternalItem", "ExternalOrderPromotionState", "KioskPauseView"}) {
    EXPECT_EQ(occurrences(module, fmt::format("export type {} =", type)), 1) << type;
  }
  // A request is left out when there is none; the picking is always there, as null until somebody starts.
  EXPECT_THAT(module, HasSubstr("  decisionRequest?: ExternalDecisionRequest | null;\n"));
  EXPECT_THAT(module, HasSubstr("  picking: ExternalOrderPickingView | null;\n"));
  EXPECT_THAT(module, HasSubstr("  packed: ExternalPickCount[];\n"));
  EXPECT_THAT(module, HasSubstr("  qtyMilli?: number | null;\n"));
}

TEST(Bindings, InlineTheKeysOfAFlattenedGroupWithTheDocumentationOfTheRecordThatHasThem) {
  const auto module = bindings::bindings_module();
  EXPECT_THAT(module, HasSubstr("export type InventoryTrackedPayload = {\n"
                                "  stockUnitId: string;\n"
                                "  brand?: string | null;\n"
                                "  catalogItemId?: string | null;\n"
                                "  name?: string | null;\n"
                                "  unit?: string | null;\n"
                                "  trackedByStaffId: string;\n"
                                "};\n"));
  EXPECT_THAT(module,
              HasSubstr("  /** The unit of measure, in any letter case. */\n  unit?: string | null;\n"));
  // These groups exist as records in C++, but their keys are written into the records that hold
  // them, so no type of their own may appear.
  for (const auto* group : {"StockUnitNaming", "ExternalHandover", "OrderSeating"}) {
    EXPECT_THAT(module, Not(HasSubstr(fmt::format("type {} =", group)))) << group;
  }
}

TEST(Bindings, TellAnEventsPayloadByItsTypeAndAClosedSetByItsNames) {
  const auto module = bindings::bindings_module();
  // One form for each type of the log, so that a test of `type` gives the payload its record.
  EXPECT_THAT(module, HasSubstr("export type Event = {\n  [Type in keyof EventPayloads]: {\n"));
  EXPECT_THAT(module, HasSubstr("    type: Type;\n"));
  EXPECT_THAT(module, HasSubstr("    payload: EventPayloads[Type];\n    createdAt: string;\n  };\n"
                                "}[keyof EventPayloads];\n"));
  const auto payloads_at = module.find("export interface EventPayloads {");
  ASSERT_NE(payloads_at, std::string::npos);
  // Cuts out the body of this one interface, up to the first closing brace that ends a line.
  // Searched over the whole module, the word unknown could turn up in places that have nothing to
  // do with payloads.
  const auto payloads = module.substr(payloads_at, module.find("}\n", payloads_at) - payloads_at);
  EXPECT_THAT(payloads, Not(HasSubstr("unknown")));
  EXPECT_THAT(payloads, HasSubstr("  \"withheld\": WithheldPayload;\n"));

  const auto tender_at = module.find("export type TenderView = {");
  ASSERT_NE(tender_at, std::string::npos);
  // Limited to TenderView for the same reason: another record with a method key must not satisfy
  // the check. The key has to refer to the named set, not to a plain string.
  EXPECT_THAT(module.substr(tender_at, module.find("};\n", tender_at) - tender_at),
              HasSubstr("  method: TenderMethod;\n"));
}

TEST(Bindings, GiveEverySettingItsDeclarationAndEveryDocumentItsType) {
  // Both names now stand for the generated texts. The calls through bindings:: and settings::
  // still reach the namespaces, because the lookup of a name before :: passes over variables.
  const auto [bindings, settings] = bindings::front_end_modules();
  for (const auto& setting : settings::all()) {
    // Doubled braces are fmt's way to write one, so the text looked for starts with { key:
    // "lan.port", form: for that setting. The quotes around the key keep it from matching a longer
    // one.
    EXPECT_EQ(occurrences(settings, fmt::format("{{ key: \"{}\", form: ", setting.key)), 1) << setting.key;
  }
  EXPECT_THAT(settings,
              HasSubstr(R"(  lanPort: { key: "lan.port", form: "integer", trimmed: true, least: 1024, )"
                        R"(most: 65535, fallback: 7355, audience: "everyone" },)"));
  EXPECT_THAT(settings,
              HasSubstr(R"(  paymentMethods: { key: "payments.methods", form: "document", )"
                        R"(shape: { kind: "list", of: { kind: "ref", name: "PaymentMethodDef" } }, )"
                        R"(fallback: [] as SettingTypes["paymentMethods"], unreadable: "error", )"));
  EXPECT_THAT(settings,
              HasSubstr(R"(key: "payments.terminals", form: "document", )"
                        R"(shape: { kind: "list", of: { kind: "ref", name: "PaymentTerminalDef" } }, )"
                        R"(fallback: [] as SettingTypes["paymentTerminals"], unreadable: "error", )"
                        R"(audience: "terminals" })"));
  // The shape of a record used by a stored document is written out once under its name, and lists
  // refer to it by a ref of that name.
  EXPECT_THAT(settings, HasSubstr(R"(  Station: { kind: "record", name: "Station", strict: false, fields: [)"
                                  R"({ key: "id", shape: { kind: "string" } }] },)"));
  // A stored document may lack what its reader does without, so its type says so.
  EXPECT_THAT(bindings, HasSubstr("  paymentMethods: PaymentMethodDef[];\n"));
  EXPECT_THAT(bindings, HasSubstr("export type PaymentMethodDef = {\n  id: string;\n  label?: string;\n"));
}

TEST(Bindings, NameCommandsInSnakeCaseAndTheirArgumentsInCamelCase) {
  // Each underscore has to be followed by a letter or digit, so a doubled or trailing one does not
  // match, while b2b as a part of its own does.
  const std::regex command_name("[a-z][a-z0-9]*(_[a-z0-9]+)*");
  const std::regex key("[a-z][a-zA-Z0-9]*");
  for (const auto& [name, command] : command_catalogue()) {
    EXPECT_TRUE(std::regex_match(std::string(name), command_name)) << name;
    std::set<std::string> keys;
    for (const auto& parameter : command.parameters) {
      EXPECT_TRUE(std::regex_match(parameter.key, key)) << name << " " << parameter.key;
      // The insertion reports false when the key was already there. Arguments are sent as one
      // object, where a second use of a key would replace the first.
      EXPECT_TRUE(keys.insert(parameter.key).second) << name << " takes " << parameter.key << " twice";
    }
  }
}

TEST(Bindings, HandTheFrontEndTheLimitsThatTheEngineRefusesBeyond) {
  const auto module = bindings::bindings_module();
  EXPECT_THAT(module, HasSubstr("export const textLimits = {\n"));
  for (const auto& limit : text_limits) {
    // The comma and line end belong to the pattern, so a limit of 400 cannot be found inside one
    // of 4000.
    EXPECT_EQ(occurrences(module, fmt::format("  {}: {},\n", limit.name, limit.max_chars)), 1) << limit.name;
  }
  // The loop above compares the module with the same table that the engine reads, so it would
  // accept any number. This line holds one limit to a fixed value.
  EXPECT_THAT(module, HasSubstr("  commandText: 4000,\n"));
}

}  // namespace
}  // namespace tessaron::app

namespace tessaron::app {
namespace {

TEST(WireContract, GiveEachRecordItsKeysInOrderWithTheirTypesAndSayWhatCrossesBetweenDevices) {
  // The text is kept beside its parsed form: the order and layout of keys are checked on the text,
  // single values on the parsed document.
  const auto text = bindings::contract_document();
  const auto contract = json::parse(text);
  ASSERT_TRUE(contract);
  const auto& records = (*contract)["records"];
  // A supplier is saved by an event that every terminal applies, and its reader refuses what it does not
  // know. Its keys stay in their declared order, which is their place in the array form.
  EXPECT_NE(text.find(R"("Supplier": {
      "keys": {
        "id": "text",
        "revision": "integer",
        "name": "text",
        "email": "text",
        "phone": "text",
        "address": "text",
        "identifiers": "SupplierIdentifier[]",
        "archived": "boolean"
      },
      "optional": ["identifiers"],
      "omitted": [],
      "refusesUnknown": true,
      "travels": true
    })"),
            std::string::npos);
  // Only the front end of its own device sends a command's arguments.
  EXPECT_EQ(records["DeviceView"]["travels"], json::Value(false));
  EXPECT_EQ(records["MasterHello"]["travels"], json::Value(true));
  EXPECT_EQ((*contract)["events"]["purchasing.supplier_saved"], json::Value("Supplier"));
  EXPECT_EQ((*contract)["commands"]["item.add"], json::Value("ItemAddPayload"));
  EXPECT_EQ((*contract)["messages"]["pairing.request"], json::Value("PairRequest"));
  EXPECT_EQ((*contract)["settings"]["lan.port"], json::Value("integer"));
  EXPECT_EQ((*contract)["settings"]["payments.methods"], json::Value("document PaymentMethodDef[]"));

  const auto& reasons = (*contract)["enumerations"]["AdjustReason"];
  // Written back to text, so that the order of the words is compared as well as the words.
  EXPECT_EQ(json::to_text(reasons["words"]),
            R"(["waste","breakage","theft","expired","correction","other"])");
  EXPECT_EQ(reasons["travels"], json::Value(true));
  // A union names the key that tells its alternatives apart, and then the record for each value of
  // that key: a frame whose type is heartbeat is read as Heartbeat.
  const auto& frame = (*contract)["unions"]["MasterFrame"];
  EXPECT_EQ(frame["tag"], json::Value("type"));
  EXPECT_EQ(frame["alternatives"]["heartbeat"], json::Value("Heartbeat"));
}

TEST(WireContract, NameRecordsThatShareANameByThePlaceWhereEachIsFirstMet) {
  const auto contract = json::parse(bindings::contract_document());
  ASSERT_TRUE(contract);
  // Two records of the kiosk are both called KioskPauseChangedPayload in C++.
  EXPECT_EQ((*contract)["events"]["kiosk.paused"],
            json::Value("KioskPauseChangedPayload@event:kiosk.paused"));
  EXPECT_EQ((*contract)["events"]["kiosk.resumed"],
            json::Value("KioskPauseChangedPayload@event:kiosk.resumed"));
  // Goes over all records, not just the two above: whatever name an entry was given, it must not
  // end in an underscore, and it must list its keys.
  for (const auto& [name, record] : *(*contract)["records"].object()) {
    EXPECT_FALSE(name.ends_with('_')) << name;
    EXPECT_TRUE(record.find("keys")) << name;
  }
}

}  // namespace
}  // namespace tessaron::app

namespace tessaron::app {
namespace {}  // namespace
}  // namespace tessaron::app
