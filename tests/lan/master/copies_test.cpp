#include "lan/master/copies.h"

#include "base/text.h"
#include "engine/admin/devices.h"
#include "engine/core/venue_database.h"
#include "lan/master/master_test.h"
#include "lan/master/route.h"
#include "lan/replica/replica_store.h"
#include "model/external_order.h"
#include "projection/projector.h"
#include "projection/read_model.h"
#include "projection/stored/tables.h"
#include "queries/withheld_fields.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Where a field that the declarations mark with `marks` holds more than nothing, in a value of `type`.
void find_marked(const json::Value& value, const json::Type& type, queries::Marks marks,
                 const std::string& path, std::set<std::string>& found) {
  using Kind = json::Type::Kind;
  switch (type.kind) {
    case Kind::Optional: return find_marked(value, type.element(), marks, path, found);
    case Kind::List:
      for (const auto& element : value.elements())
        find_marked(element, type.element(), marks, path + "[]", found);
      return;
    case Kind::Map:
      for (const auto& [key, member] : value.object() ? *value.object() : json::Object{})
        find_marked(member, type.element(), marks, path + "{}", found);
      return;
    case Kind::Union:
      // Any alternative, whatever the tag says.
      for (const auto& alternative : type.fields) {
        const auto* content = type.content_key.empty() ? &value : value.find(type.content_key);
        if (content) find_marked(*content, alternative.type(), marks, path, found);
      }
      return;
    case Kind::Record:
      for (const auto& field : type.fields) {
        const auto* member = value.find(field.key);
        if (!member) continue;
        const bool empty = member->is_null() || *member == "" || *member == 0 || *member == json::Array{} ||
                           *member == json::Object{};
        if (marks.cover(field.flags) && !empty) found.insert(path + "." + field.key);
        find_marked(*member, field.type(), marks, path + "." + field.key, found);
      }
      return;
    default: return;
  }
}

/// Every event that a value carries, at any depth.
void find_marked_in_events(const json::Value& value, queries::Marks marks, const std::string& road,
                           std::set<std::string>& found) {
  for (const auto& element : value.array() ? *value.array() : json::Array{})
    find_marked_in_events(element, marks, road, found);
  if (!value.object()) return;
  const auto* type = value.find("type");
  const auto* payload = value.find("payload");
  if (type && type->string() && payload && value.find("seq")) {
    const auto& projectors = projection::all_projectors();
    const auto projector = std::ranges::find(projectors, *type->string(), &projection::Projector::type);
    ASSERT_NE(projector, projectors.end()) << *type->string();
    find_marked(*payload, projector->payload(), marks, road + " " + *type->string(), found);
    return;
  }
  for (const auto& [key, member] : *value.object()) find_marked_in_events(member, marks, road, found);
}

/// The columns of a snapshot that a record of their table marks, where they hold a value.
void find_marked_in_snapshot(const json::Value& snapshot, queries::Marks marks,
                             std::set<std::string>& found) {
  for (const auto& stored : projection::stored_tables()) {
    for (const auto& row : snapshot["tables"][stored.table].elements()) {
      for (const auto& [column, value] : *row.object()) {
        const auto* field = db::field_for_column(stored, column);
        if (field && marks.cover(field->flags) && !value.is_null())
          found.insert(fmt::format("snapshot {}.{}", stored.table, column));
      }
    }
  }
}

using MasterCopies = MasterTest;

TEST_F(MasterCopies, ASnapshotHoldsEveryReadTableAndWhatJsonCanSayOfEachValue) {
  const auto till = pair("terminal");
  add(open_order(), "soup");
  tamper("UPDATE order_items SET note = CAST(x'61ff62' AS TEXT), name = x'00', vat_bp = 9e999");

  const auto snapshot = fetch(till, "/v1/snapshot");
  EXPECT_EQ(snapshot["seq"], head_seq());
  for (const auto table : projection::read_tables) {
    ASSERT_TRUE(snapshot["tables"][table].array()) << table;
    EXPECT_EQ(std::to_string(snapshot["tables"][table].elements().size()),
              rows(fmt::format("SELECT COUNT(*) FROM {}", table)));
  }
  const auto& line = snapshot["tables"]["order_items"][0];
  EXPECT_EQ(line["note"], "a\uFFFDb");
  EXPECT_TRUE(line["name"].is_null() && line["vat_bp"].is_null());
}

TEST_F(MasterCopies, ASnapshotsRowsComeInTheOrderOfTheirFirstTwoColumns) {
  const auto till = pair("terminal");
  for (const auto* name : {"Cy", "Ana", "Bea"}) add_customer(name);
  for (int round = 0; round < 3; ++round) {
    const auto order = open_order();
    add(order, "soup");
    add(order, "soup");
    send(order);
  }
  // Every table's rows laid down against that order, as a venue's may lie after years of trade.
  std::string script = "PRAGMA foreign_keys = OFF;";
  for (const auto table : projection::read_tables) {
    script += fmt::format(
        "CREATE TEMP TABLE laid AS SELECT * FROM {0} ORDER BY 1 DESC, 2 DESC; DELETE FROM {0}; "
        "INSERT INTO {0} SELECT * FROM laid; DROP TABLE laid;",
        table);
  }
  tamper(script + "PRAGMA foreign_keys = ON;");

  // As SQLite orders values: nothing, then numbers, then text.
  const auto key = [](const json::Value& value) {
    return std::tuple(value.is_null()  ? 0
                      : value.string() ? 2
                                       : 1,
                      value.number().value_or(0), value.string_or());
  };
  const auto snapshot = fetch(till, "/v1/snapshot");
  for (const auto table : {"customers", "orders", "order_items", "kds_tickets", "kds_ticket_items"})
    EXPECT_GE(snapshot["tables"][table].elements().size(), 3) << table;
  for (const auto table : projection::read_tables) {
    const auto columns = must(
        db().all<std::string>("SELECT name FROM pragma_table_info(?1) ORDER BY cid", std::string(table)));
    const auto& sent = snapshot["tables"][table].elements();
    for (std::size_t row = 1; row < sent.size(); ++row) {
      const auto& before = sent[row - 1];
      const auto& after = sent[row];
      EXPECT_LE(std::pair(key(before[columns[0]]), key(before[columns[1]])),
                std::pair(key(after[columns[0]]), key(after[columns[1]])))
          << table << " " << before.dump() << " then " << after.dump();
    }
  }
}

TEST_F(MasterCopies, SalesGoOnDuringASnapshotAndStayOutOfIt) {
  open_order();
  const auto seq_at_start = head_seq();
  std::string text;
  must(engine->readers().read([&](db::Connection& reader) {
    return lan::write_snapshot(reader, engine->epoch(), DeviceRole::Terminal,
                               [&](std::string_view piece) -> Result<> {
                                 if (text.empty()) add(open_order(), "soup");
                                 text += piece;
                                 return {};
                               });
  }));

  const auto snapshot = parsed(text);
  EXPECT_EQ(snapshot["seq"], seq_at_start);
  EXPECT_EQ(snapshot["tables"]["orders"].elements().size(), 1);
  EXPECT_EQ(snapshot["tables"]["order_items"].elements().size(), 0);
}

TEST_F(MasterCopies, ADatabaseThatCannotBeReadIsAnInternalError) {
  const auto till = pair("terminal");
  tamper("DROP TABLE voids; DROP TABLE catalog_cache");
  for (const auto* path : {"/v1/snapshot", "/v1/reference"}) {
    EXPECT_EQ(status_and_body(request("GET", path, till.device_token)),
              R"(500 {"error":{"code":"INTERNAL","message":"internal error"}})");
  }
}

TEST_F(MasterCopies, SecretsAndCostsGoToTerminalsAlone) {
  set("fiscal.device", R"({"password":"fiscal-secret"})");
  set("payments.terminals", R"([{"id":"t1","settings":{"apiKey":"card-secret"}}])");
  set("catalog.local", R"({"items":[{"priceMinor":300,"costMinor":120}]})");
  must(db().run("INSERT INTO image_cache VALUES ('u', 'image/png', x'0102', 't', NULL, NULL)"));
  must(db().run("INSERT INTO catalog_cache VALUES ('side', 'e', '{\"items\":[{\"costMinor\":77}]}', 't')"));
  const auto reference_of = [&](const char* role) {
    return request("GET", "/v1/reference", pair(role).device_token).body;
  };
  const auto terminal = reference_of("terminal");
  EXPECT_THAT(terminal, HasSubstr("costMinor"));
  for (const auto* role : {"kds", "display", "kiosk"}) {
    SCOPED_TRACE(role);
    const auto reference = reference_of(role);
    for (const auto* secret : {"fiscal-secret", "card-secret", R"("pinHash":")", R"("lanTokenHash":")"}) {
      EXPECT_THAT(terminal, HasSubstr(secret));
      EXPECT_THAT(reference, Not(HasSubstr(secret)));
    }
    EXPECT_THAT(reference, Not(HasSubstr("costMinor")));
    EXPECT_THAT(reference, HasSubstr("priceMinor"));
    EXPECT_EQ(
        json::to_text(must(json::from_text<ReferenceData>(reference)).images),
        R"([{"url":"u","contentType":"image/png","base64":"AQI=","fetchedAt":"t","thumbBase64":null,"thumbContentType":null}])");
  }
}

TEST_F(MasterCopies, ATerminalPromotedOnItsCopyLetsInEveryDeviceStillPairedAsWhatItWas) {
  const auto heir = pair("terminal", "Heir");
  std::vector<std::pair<PairResponse, std::string>> devices;
  for (const auto* role : {"terminal", "kds", "display", "kiosk"}) devices.emplace_back(pair(role), role);
  const PairRequest assistant_asked{.code = must(hub.pairing.mint_assistant_pairing_code("waiter")).code,
                                    .device_name = "Desk assistant",
                                    .role = "agent",
                                    .app_version = "1.0"};
  const auto assistant = must(
      json::from_text<PairResponse>(request("POST", "/v1/pair", "", json::to_text(assistant_asked)).body));
  const auto gone = pair("kds", "Gone");
  must(engine::revoke_device_record(*engine, gone.device_id));

  // What the heir holds of the registry once it has followed the master, and the master is gone.
  const auto copy_file = folder / "heir.db";
  {
    const auto store = must(lan::ReplicaStore::open(copy_file, must(engine::open_venue_database(copy_file))));
    const auto reference = request("GET", "/v1/reference", heir.device_token).body;
    must(store->apply_reference_data(
        *must(lan::SpooledDocument::receive(folder.path(), [&](auto sink) { return sink(reference); }))));
  }
  {
    auto copy = must(engine::open_venue_database(copy_file));
    must(lan::adopt_venue_epoch(copy, heir.device_id));
  }
  const auto promoted = must(engine::Engine::open(copy_file, clock));

  for (const auto& [device, role] : devices) {
    const auto caller = must(engine::device_for_token(*promoted, device.device_token));
    ASSERT_TRUE(caller) << role << " is refused by the promoted master";
    EXPECT_EQ(caller->device_id, device.device_id);
    EXPECT_EQ(caller->role, device_role(role));
  }
  const auto caller = must(engine::device_for_token(*promoted, assistant.device_token));
  ASSERT_TRUE(caller) << "the assistant is refused by the promoted master";
  EXPECT_EQ(must(engine::agent_device_staff(*promoted, assistant.device_id)), "waiter")
      << "the assistant no longer acts as the one who connected it";
  EXPECT_EQ(must(engine::device_for_token(*promoted, gone.device_token)), std::nullopt);
  for (const auto& [device, role] : devices | std::views::drop(1)) {
    EXPECT_THAT(request("GET", "/v1/reference", device.device_token).body,
                Not(HasSubstr(R"("actorStaffId":"waiter")")))
        << role;
  }
}

/// What each device that no person signs in on is not sent, by the marks of the declarations.
queries::Marks withheld_from(std::string_view role) {
  constexpr unsigned guests_and_costs = json::Personal | json::Contact | json::Cost;
  return role == "kds" ? queries::Marks(guests_and_costs, json::Kitchen) : queries::Marks(guests_and_costs);
}

constexpr const char* guest_screens[] = {"kds", "display", "kiosk"};

/// A sale to a named customer of goods whose cost is known, so that both show wherever they can.
class GuestScreenRedaction : public MasterTest {
 protected:
  GuestScreenRedaction() {
    for (const auto* module : {"inventory", "costing", "purchasing"})
      set(fmt::format("{}.enabled", module), "true");
    const auto unit =
        made(submit("inventory.track", R"({"brand":"house","catalogItemId":"soup"})"), "stockUnitId");
    submit("inventory.receive",
           fill(R"({"lines":[{"stockUnitId":"$","qtyMilli":9000,"unitCostMinor":987654}]})", unit));
    submit("costing.set_unit_cost", fill(R"({"stockUnitId":"$","unitCostMinor":987654})", unit));

    customer = add_customer("Secret Guest");
    submit("customer.update",
           fill(R"({"customerId":"$","fields":{"kind":"company","displayName":"Secret Guest",
        "phone":"555 0100","email":"guest@example.com","idNumber":"ID-4711","birthDate":"1970-01-02"}})",
                customer));
    const auto order = open_order();
    submit("order.assign_customer", fill(R"({"orderId":"$","customerId":"$"})", order, customer));
    add(order, "soup");
    const auto checks = split_into_checks(
        order, fill(R"([{"amountMinor":100,"customerId":"$"},{"amountMinor":200}])", customer));
    pay(order, 100, json::Object{{"checkId", checks[0]}});
    pay(order, 200, json::Object{{"checkId", checks[1]}});
  }

  json::Array streamed_frames(const PairResponse& device) {
    auto follower = follow_from(device, 0, 0);
    json::Array frames;
    for (auto frame = follower.next(); frame["type"] != "heartbeat"; frame = follower.next())
      frames.push_back(std::move(frame));
    return frames;
  }

  std::string streamed_backlog(const PairResponse& device) {
    std::string frames;
    for (const auto& frame : streamed_frames(device)) frames += frame.dump();
    return frames;
  }

  /// The answers to replaying the id of every command so far.
  json::Array replay_answers(const PairResponse& device) {
    json::Array answers;
    for (const auto& id : must(db().all<std::string>("SELECT DISTINCT command_id FROM order_events"))) {
      auto envelope = command("order.open");
      envelope.command_id = id;
      answers.push_back(parsed(post(device, "/v1/commands", json::to_text(envelope)).body));
    }
    return answers;
  }

  std::string replayed(const PairResponse& device) {
    std::string answers;
    for (const auto& answer : replay_answers(device)) answers += answer.dump();
    return answers;
  }

  std::vector<std::string> everything_readable_by(const PairResponse& device) {
    return {fetch(device, "/v1/snapshot").dump(), fetch(device, "/v1/events?afterSeq=0&epoch=0").dump(),
            streamed_backlog(device), replayed(device)};
  }

  /// Each marked field that holds something on a road to the device, by road and where it stands.
  std::set<std::string> marked_fields_readable_by(const PairResponse& device, queries::Marks marks) {
    std::set<std::string> found;
    find_marked_in_snapshot(fetch(device, "/v1/snapshot"), marks, found);
    find_marked(parsed(request("GET", "/v1/reference", device.device_token).body),
                json::type_of<ReferenceData>(), marks, "reference", found);
    find_marked_in_events(fetch(device, "/v1/events?afterSeq=0&epoch=0"), marks, "backlog", found);
    find_marked_in_events(streamed_frames(device), marks, "stream", found);
    find_marked_in_events(replay_answers(device), marks, "replay", found);
    return found;
  }

  std::string customer;
};

TEST_F(GuestScreenRedaction, NoRoadCarriesACustomerOrACost) {
  const auto terminal = everything_readable_by(pair("terminal"));
  const std::vector<std::string> withheld = {customer,        "Secret Guest", ":987654",   "555 0100",
                                             "guest@example", "ID-4711",      "1970-01-02"};
  for (const auto* role : guest_screens) {
    const auto screen = everything_readable_by(pair(role));
    for (std::size_t road = 0; road < screen.size(); ++road) {
      for (const auto& secret : withheld) {
        EXPECT_TRUE(terminal[road].contains(secret)) << road << " " << secret;
        EXPECT_FALSE(screen[road].contains(secret)) << role << " " << road << " " << secret;
      }
    }
  }
}

TEST_F(GuestScreenRedaction, NoFieldMarkedForATerminalAloneReachesAnotherDevice) {
  set("reservations.enabled", "true");
  submit("reservation.create", R"({"fields":{"partyName":"Secret Guest","phone":"555 0100",
                                           "startsAt":"2026-03-10T19:00","durationMin":90}})");
  constexpr unsigned marks = json::Personal | json::Contact | json::Cost;
  const auto terminal = marked_fields_readable_by(pair("terminal"), marks);
  for (const auto* road :
       {"snapshot customers.display_name", "snapshot customers.phone", "snapshot reservations.party_name",
        "snapshot reservations.phone", "snapshot orders.customer_id", "snapshot order_items.cost_minor",
        "snapshot stock_units.cost_milli", "snapshot stock_movements.unit_cost_minor",
        "backlog order.customer_assigned.displayName", "backlog customer.updated.fields.idNumber",
        "backlog order.split.checks[].customerId", "backlog order.closed.lineCosts",
        "stream inventory.received.lines[].unitCostMinor", "replay costing.unit_cost_set.unitCostMinor"}) {
    EXPECT_TRUE(terminal.contains(road)) << road;
  }
  for (const auto* role : guest_screens) {
    EXPECT_THAT(marked_fields_readable_by(pair(role), withheld_from(role)), testing::IsEmpty()) << role;
    EXPECT_THAT(marked_fields_readable_by(pair(role), json::Secret), testing::IsEmpty()) << role;
  }
  EXPECT_THAT(marked_fields_readable_by(pair("terminal"), json::Secret),
              testing::Contains("reference.staff[].pinHash"));
}

TEST_F(GuestScreenRedaction, AKitchenScreenGetsAPlatformOrdersNameAndNoteButNoWayToReachItsCustomer) {
  submit("external_order.receive", R"({"externalOrderId":"p1","platform":"bikes","brand":"house",
      "orderType":"delivery","channel":"delivery","paymentType":"prepaid","customerName":"Platform Nino",
      "customerPhone":"555 0199","customerNote":"No onions, please","deliveredBy":"venue",
      "deliveryAddress":{"street":"Hidden Street 9","instructions":"Ring twice"},"totalMinor":1300,
      "items":[{"externalId":"l1","catalogItemId":"soup","name":"Soup","qty":1,"unitPriceMinor":1300}]})");
  submit("external_order.accept", R"({"externalOrderId":"p1"})");
  const auto terminal = everything_readable_by(pair("terminal"));
  const auto kitchen = everything_readable_by(pair("kds"));
  const auto display = everything_readable_by(pair("display"));
  for (std::size_t road = 0; road < kitchen.size(); ++road) {
    SCOPED_TRACE(road);
    // A kitchen screen sends no command that a replay would answer with events.
    for (const auto* shown : {"Platform Nino", "No onions, please", "\"Soup\""}) {
      if (road == 3) break;
      EXPECT_TRUE(kitchen[road].contains(shown)) << shown;
      EXPECT_EQ(display[road].contains(shown), shown == std::string_view("\"Soup\"")) << shown;
    }
    for (const auto* contact : {"555 0199", "Hidden Street", "Ring twice"}) {
      EXPECT_TRUE(terminal[road].contains(contact)) << contact;
      EXPECT_FALSE(kitchen[road].contains(contact)) << contact;
    }
  }
  // What it keeps of the order as the platform sent it still reads as one.
  const auto row = fetch(pair("kds"), "/v1/snapshot")["tables"]["external_orders"][0];
  EXPECT_TRUE(row["customer_phone"].is_null());
  const auto received = must(json::from_text<ExternalOrderReceivePayload>(*row["payload"].string()));
  EXPECT_EQ(received.handover.customer_name, "Platform Nino");
  EXPECT_EQ(received.handover.delivered_by, "venue");
  EXPECT_FALSE(received.handover.customer_phone || received.handover.delivery_address);
}

TEST_F(GuestScreenRedaction, NoReadOfTheWireCarriesWhatItsDeviceIsNotSent) {
  set("fiscal.device", R"({"password":"fiscal-secret"})");
  set("payments.terminals", R"([{"id":"t1","settings":{"apiKey":"card-secret"}}])");
  const auto till = pair("terminal");
  const auto order = rows("SELECT id FROM orders WHERE customer_id IS NOT NULL");
  post(till, "/v1/display-focus", fill(R"({"orderId":"$"})", order));
  post(till, "/v1/display-showing", fill(R"({"orderId":"$"})", order));
  must(hub.frames.store_camera_frame("door", "image/jpeg", "picture"));
  const auto pin_hash = rows("SELECT pin_hash FROM staff WHERE id = 'manager'");
  const auto token_hash = rows("SELECT lan_token_hash FROM device_registry WHERE id = ?1", till.device_id);
  const std::vector<std::string> secrets = {"fiscal-secret", "card-secret", pin_hash, token_hash};
  const std::vector<std::string> guests_and_costs = {customer, "Secret Guest", ":987654"};

  // Every read that a device's route answers, with each id that one of its paths might name, and the query
  // of the backlog, which the other routes pass over.
  const auto everything_read_by = [&](const PairResponse& device) {
    std::string read = streamed_backlog(device) + replayed(device);
    for (const auto& route : lan::lan_routes()) {
      if (route.method != "GET" || route.admits != lan::Admits::Devices) continue;
      for (const auto& parameter : {till.device_id, order, customer, std::string("door")}) {
        const auto path = replace_all(route.path, "{}", parameter) + "?afterSeq=0&epoch=0";
        const auto response = request("GET", path, device.device_token);
        read += fmt::format("{} {}\n", route.path, response.body);
      }
    }
    return read;
  };
  const auto terminal = everything_read_by(till);
  for (const auto& withheld : secrets) EXPECT_THAT(terminal, HasSubstr(withheld));
  for (const auto& withheld : guests_and_costs) EXPECT_THAT(terminal, HasSubstr(withheld));
  for (const auto* role : guest_screens) {
    const auto read = everything_read_by(pair(role));
    for (const auto& withheld : secrets) EXPECT_THAT(read, Not(HasSubstr(withheld))) << role;
    for (const auto& withheld : guests_and_costs) EXPECT_THAT(read, Not(HasSubstr(withheld))) << role;
  }
}

TEST_F(GuestScreenRedaction, AnEventThatNoDeclarationDescribesReachesAKioskWithheldWhole) {
  const auto terminal = pair("terminal");
  const auto kiosk = pair("kiosk");
  tamper(fmt::format(
      R"(INSERT INTO order_events VALUES (0, {}, 'newer', 'command', '2026-03-10', 'from.a_newer_master',
                     1, 'o', 'owner', 'master', '{{"costMinor":5,"customerId":"c"}}', 'now'))",
      head_seq() + 1));
  const auto last_event = [&](const PairResponse& device) {
    return fetch(device, "/v1/events?afterSeq=0&epoch=0")["events"].elements().back();
  };
  EXPECT_EQ(last_event(terminal)["payload"], parsed(R"({"costMinor":5,"customerId":"c"})"));
  const auto withheld = last_event(kiosk);
  EXPECT_EQ(withheld["type"], "withheld");
  EXPECT_EQ(withheld["payload"], json::Object{});
  EXPECT_EQ(withheld.find("orderId"), nullptr);
}

TEST_F(GuestScreenRedaction, WhatIsLeftHasNoGapAndStillApplies) {
  for (const auto* role : guest_screens) {
    SCOPED_TRACE(role);
    const auto page = must(json::from_value<EventsPage>(fetch(pair(role), "/v1/events?afterSeq=0&epoch=0")));
    EXPECT_EQ(std::ssize(page.events), head_seq());
    std::map<std::string, int> looked_at;
    for (const auto& event : page.events) {
      SCOPED_TRACE(event.seq);
      const auto logged =
          rows("SELECT type, event_id, command_id FROM order_events WHERE seq = ?1", event.seq);
      if (event.type == "withheld") {
        ++looked_at[event.type];
        EXPECT_THAT(logged, testing::MatchesRegex("(customer|costing)\\..*"));
        EXPECT_THAT(logged, testing::EndsWith(fill("|$|$", event.event_id, event.command_id)));
        EXPECT_EQ(json::to_text(event),
                  fill(R"({"epoch":0,"seq":$,"eventId":"$","commandId":"$","type":"withheld",)"
                       R"("v":1,"businessDate":"$","payload":{},"createdAt":"$"})",
                       event.seq, event.event_id, event.command_id, event.business_date, event.created_at));
      } else if (event.type == "order.customer_assigned") {
        ++looked_at[event.type];
        EXPECT_EQ(event.payload["customerId"], "");
        EXPECT_EQ(event.payload["displayName"], "");
      }
    }
    EXPECT_EQ(json::to_text(looked_at), R"({"order.customer_assigned":1,"withheld":3})");

    auto copy = must(engine::open_venue_database(folder / fmt::format("{}.db", role)));
    for (const auto& event : page.events) must(projection::project_event(copy, event));
    constexpr std::string_view sale = "SELECT status, (SELECT on_hand_milli FROM stock_units) FROM orders";
    EXPECT_EQ(rows_of(copy, sale), rows(sale));
  }
}

}  // namespace
}  // namespace tessaron::test
