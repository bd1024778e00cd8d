#include "venue.h"

#include "base/crypto.h"
#include "base/ids.h"
#include "model/submit.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

constexpr i64 item_count = 5'000;
constexpr i64 items_per_section = 100;
constexpr i64 tracked_items = 500;
constexpr i64 sales_per_day = 274;
constexpr i64 events_per_sale = 10;

std::string item_id(i64 number) {
  return fmt::format("item-{}", number);
}

i64 price_minor(i64 number) {
  return 150 + number % 40 * 50;
}

json::Value catalog() {
  json::Array sections;
  for (i64 first = 0; first < item_count; first += items_per_section) {
    json::Array items;
    for (i64 number = first; number < first + items_per_section; ++number) {
      items.push_back(json::Object{{"id", item_id(number)},
                                   {"name", json::Object{{"en", fmt::format("Dish {}", number)}}},
                                   {"priceMinor", price_minor(number)}});
    }
    const auto title = fmt::format("Section {}", sections.size() + 1);
    sections.push_back(json::Object{{"id", title}, {"title", json::Object{{"en", title}}}, {"items", items}});
  }
  return json::Object{{"version", "1"},
                      {"brands", json::Array{json::Object{{"brand", "house"}, {"sections", sections}}}}};
}

void set_up(Device& device) {
  const auto menu = catalog().dump();
  const std::map<std::string, std::string> settings{
      {"venue.local",
       R"({"venueName":"Saturday Night","currency":"EUR","timezone":"UTC","brands":[{"slug":"house","name":"House"}]})"},
      {"catalog.local", menu},
      {"venue.name", "Saturday Night"},
      {"venue.currency", "EUR"},
      {"tax.rates", R"([{"id":"food","name":"Food","bp":1300}])"},
      {"tax.defaultRateId", "food"},
      {"inventory.enabled", "true"},
      {"costing.enabled", "true"}};
  json::Array entries;
  for (const auto& [key, value] : settings) entries.push_back(json::Array{key, value});

  device.invoke("setup_master");
  device.invoke("set_venue_config", {{"entries", entries}});
  device.invoke("set_catalog_cache", {{"brand", "house"}, {"etag", "1"}, {"payload", menu}});
  device.invoke("staff_create", {{"name", "Olga"}, {"role", "owner"}});
  device.invoke("set_staff_pin",
                {{"staffId", device.invoke("get_staff")[0]["id"]}, {"pinHash", sha256_hex("1234")}});
}

void stock_up(Till& till) {
  json::Array lines;
  for (i64 number = 0; number < tracked_items; ++number) {
    const auto tracked =
        till.submit("inventory.track", {{"brand", "house"}, {"catalogItemId", item_id(number)}});
    lines.push_back(json::Object{{"stockUnitId", tracked.front().payload["stockUnitId"]},
                                 {"qtyMilli", 100'000'000},
                                 {"unitCostMinor", 60}});
  }
  till.submit("inventory.receive", {{"lines", lines}});
}

}  // namespace

void build_venue(const fs::path& directory, i64 events) {
  const auto finished = directory / "finished";
  if (fs::exists(finished)) return;
  fs::remove_all(directory);
  fmt::print(stderr, "Building a venue of {} events in {}\n", events, directory.string());

  const std::chrono::days days(events / (sales_per_day * events_per_sale) + 1);
  auto morning = std::chrono::floor<std::chrono::days>(system_clock().now()) - days + 9h;
  ManualClock clock(morning);
  Device device(directory, clock);
  set_up(device);
  // Only while building: what is measured runs on a connection opened afresh.
  must(device.engine().write_unlogged(
      [](db::Connection& db) { return db.run_script("PRAGMA synchronous = OFF"); }));

  Till till(device);
  stock_up(till);
  for (; device.engine().head().seq < events; morning += 24h) {
    clock.set(morning);
    till.open_register();
    for (i64 sale = 0; sale < sales_per_day; ++sale) {
      clock.advance(3min);
      till.sell();
    }
    till.close_register();
    till.timings.clear();
  }
  must(write_file_atomically(finished, ""));
}

Till::Till(Device& device, Lane lane)
    : device_(device), lane_(lane), staff_id_(device.invoke("get_staff")[0]["id"].string_or()) {}

engine::Events Till::submit(const std::string& type, json::Object payload) {
  if (lane_ == Lane::ThroughMaster) return submit_through_master(type, std::move(payload));
  auto& engine = device_.engine();
  Command command{new_id(), type, "master", staff_id_, timestamp(engine.clock().now()), std::move(payload)};
  auto events = must(timings[type].time([&] { return engine.execute(std::move(command)); })).events;
  ++acknowledged;
  return events;
}

engine::Events Till::submit_through_master(const std::string& type, json::Object payload) {
  // The master puts the terminal's own id in its place.
  const Command command{new_id(),          type, "terminal", staff_id_, timestamp(system_clock().now()),
                        std::move(payload)};
  const auto answer = timings[type].time([&] {
    return device_.invoke("submit_command", {{"command", json::to_value(command)}});
  });
  auto outcome = must(json::from_value<SubmitOutcome>(answer));
  if (outcome.buffered_local_order_id || outcome.events.empty())
    throw std::runtime_error(fmt::format("{} was not done by the master: {}", type, answer.dump()));
  ++acknowledged;
  return std::move(outcome.events);
}

json::Value Till::read(const std::string& command, json::Object arguments) {
  return must(json::parse(
      timings[command].time([&] { return device_.answer(command, std::move(arguments)); })))["data"];
}

void Till::open_register() {
  if (read("get_register").is_null()) submit("register.open", {{"openingFloatMinor", 10'000}});
}

void Till::close_register() {
  submit("register.close", {{"countedMinor", read("get_register")["expectedMinor"].integer().value_or(0)}});
}

void Till::sell() {
  const json::Object order{{"orderType", "dine_in"},
                           {"channel", "dine_in"},
                           {"brand", "house"},
                           {"tableId", fmt::format("t{}", random_() % 30)}};
  const auto order_id = *submit("order.open", order).front().order_id;

  i64 total_minor = 0;
  for (int line = 0; line < 4; ++line) {
    // Most of what sells comes from the small, tracked part of the menu.
    const auto number = static_cast<i64>(random_() % (line == 3 ? item_count : tracked_items));
    total_minor += price_minor(number);
    submit("item.add", {{"orderId", order_id},
                        {"brand", "house"},
                        {"catalogItemId", item_id(number)},
                        {"qty", 1},
                        {"unitPriceMinor", price_minor(number)}});
  }

  const auto ticket_id = submit("order.send", {{"orderId", order_id}}).front().payload["ticketId"];
  for (const auto* state : {"ready", "served"})
    submit("ticket.bump", {{"ticketId", ticket_id}, {"to", state}});

  read("get_order", {{"orderId", order_id}});
  read("get_register");
  read("get_kds_tickets", {{"includeServed", false}});
  read("list_orders", {{"openOnly", true}});
  submit("tender.apply", {{"orderId", order_id},
                          {"method", random_() % 3 == 0 ? "cash" : "card"},
                          {"amountMinor", total_minor}});
}

}  // namespace tessaron::bench
