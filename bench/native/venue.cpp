#include "venue.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/device_profile.h"
#include "base/calendar.h"
#include "base/crypto.h"
#include "base/ids.h"
#include "engine/admin/b2b_outbox.h"
#include "engine/admin/email_outbox.h"
#include "media/film_store.h"
#include "model/submit.h"
#include "projection/order_tally.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

constexpr i64 item_count = 5'000;
constexpr i64 items_per_section = 100;
constexpr i64 tracked_items = 500;
constexpr i64 sales_per_day = 274;
constexpr i64 events_per_sale = 10;
constexpr i64 sales_per_platform_order = 21;
constexpr i64 events_per_platform_order = 11;
constexpr i64 sales_per_receipt_mailed = 25;
constexpr i64 sales_per_invoice = 100;
constexpr i64 units_delivered_per_day = 20;
constexpr int film_count = 3;
constexpr std::size_t film_bytes = 4 * 1024 * 1024;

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
      {"costing.enabled", "true"},
      {"email.enabled", "true"}};
  json::Array entries;
  for (const auto& [key, value] : settings) entries.push_back(json::Array{key, value});

  device.invoke("setup_master");
  device.invoke("set_venue_config", {{"entries", entries}});
  device.invoke("set_catalog_cache", {{"brand", "house"}, {"etag", "1"}, {"payload", menu}});
  device.invoke("staff_create", {{"name", "Olga"}, {"role", "owner"}});
  device.invoke("set_staff_pin",
                {{"staffId", device.invoke("get_staff")[0]["id"]}, {"pinHash", sha256_hex("1234")}});
}

template <class T>
void must_store(const media::FilmResult<T>& stored) {
  if (!stored) throw std::runtime_error(stored.error().message());
}

/// The films of a kiosk skin, held in the film store as a kiosk's copy of them would be.
void store_films(const fs::path& directory) {
  const auto folder = media::film_folder(directory);
  must(make_directories(folder));
  std::mt19937_64 random{3};
  for (int number = 0; number < film_count; ++number) {
    std::string film(film_bytes, '\0');
    for (auto& byte : film) byte = static_cast<char>(random());
    const auto name = sha256_hex(film);
    must_store(media::begin_film(folder, name));
    must_store(media::append_film_piece(folder, name, 0, film));
    must_store(media::finish_film(folder, name));
  }
}

/// An order that a delivery platform sent through the bridge: taken, cooked, handed to the courier and paid
/// by the platform, as the master's intake service does it.
void take_platform_order(Till& till, const std::string& id, i64 item) {
  const std::string intake(json::wire_name(DeviceActor::Intake));
  const auto total_minor = 2 * price_minor(item);
  till.submit_as(intake, "external_order.receive",
                 {{"externalOrderId", id},
                  {"platform", "bikes"},
                  {"displayCode", id.substr(id.size() - 4)},
                  {"brand", "house"},
                  {"orderType", "delivery"},
                  {"channel", "delivery"},
                  {"paymentType", "prepaid"},
                  {"customerName", "Nino"},
                  {"totalMinor", total_minor},
                  {"items", json::Array{json::Object{{"externalId", "l1"},
                                                     {"catalogItemId", item_id(item)},
                                                     {"name", fmt::format("Dish {}", item)},
                                                     {"qty", 2},
                                                     {"unitPriceMinor", price_minor(item)}}}}});
  std::optional<std::string> order_id;
  json::Value ticket_id;
  for (const auto& event : till.submit_as(intake, "external_order.accept", {{"externalOrderId", id}})) {
    if (event.type == "ticket.fired") ticket_id = event.payload["ticketId"];
    if (event.order_id) order_id = event.order_id;
  }
  for (const auto* state : {"ready", "served"})
    till.submit("ticket.bump", {{"ticketId", ticket_id}, {"to", state}});
  for (const auto* state : {"picked_up", "completed"})
    till.submit_as(intake, "external_order.status_sync", {{"externalOrderId", id}, {"state", state}});
  till.submit_as(
      intake, "tender.apply",
      {{"orderId", *order_id}, {"method", "platform"}, {"platform", "bikes"}, {"amountMinor", total_minor}});
}

/// A receipt mailed to a guest, as the drain sends it.
void mail_receipt(Device& device, const Till& till, const Sale& sale) {
  auto& engine = device.engine();
  const auto row = must(
      engine::enqueue_email(engine, {.kind = "receipt",
                                     .subject_id = sale.order_id,
                                     .order_id = sale.order_id,
                                     .recipient = fmt::format("guest{}@example.com", sale.total_minor % 997),
                                     .language = "en",
                                     .variant = "original-roll",
                                     .message = R"({"subject":"Your receipt","text":"Thank you."})",
                                     .requested_by = till.staff_id()}));
  must(engine::mark_email_sent(engine, row.id, "smtp", new_id()));
}

/// A tax invoice for a business guest, as the revenue service issues it.
void invoice(Device& device, const Till& till, const Sale& sale, const std::string& business_date) {
  auto& engine = device.engine();
  const auto row = must(engine::enqueue_b2b_document(
      engine, {.kind = "invoice",
               .order_id = sale.order_id,
               .customer_id = fmt::format("c{:04}", sale.total_minor % 50),
               .buyer_verified = false,
               .business_date = business_date,
               .draft = fmt::format(R"({{"lines":[{{"amount":{}}}]}})", sale.total_minor),
               .gross_total = sale.total_minor,
               .requested_by = till.staff_id()}));
  must(engine::issue_b2b_document(engine, row.id, fmt::format("INV-{}", row.id)));
}

/// The day's delivery of some of the tracked goods.
void receive_goods(Till& till, const std::vector<std::string>& units, i64 day) {
  json::Array lines;
  for (i64 number = 0; number < units_delivered_per_day; ++number) {
    lines.push_back(
        json::Object{{"stockUnitId", units[static_cast<std::size_t>((day * units_delivered_per_day + number) %
                                                                    static_cast<i64>(units.size()))]},
                     {"qtyMilli", 50'000},
                     {"unitCostMinor", 60}});
  }
  till.submit("inventory.receive", {{"lines", lines}, {"reference", fmt::format("DN-{}", day)}});
}

std::vector<std::string> stock_up(Till& till) {
  std::vector<std::string> units;
  json::Array lines;
  for (i64 number = 0; number < tracked_items; ++number) {
    const auto tracked =
        till.submit("inventory.track", {{"brand", "house"}, {"catalogItemId", item_id(number)}});
    units.push_back(tracked.front().payload["stockUnitId"].string_or());
    lines.push_back(
        json::Object{{"stockUnitId", units.back()}, {"qtyMilli", 100'000'000}, {"unitCostMinor", 60}});
  }
  till.submit("inventory.receive", {{"lines", lines}});
  return units;
}

/// Runs a day's commands through the engine in one transaction, each in a savepoint of its own as it would be
/// in a transaction of its own: nothing waits on a venue being built, so nothing needs each command durable
/// before the next. `before_commit` runs last inside it.
void in_one_transaction(Device& device, auto&& work, auto&& before_commit) {
  auto& engine = device.engine();
  must(engine.write_unlogged([](db::Connection& db) { return db.run_script("BEGIN IMMEDIATE"); }));
  work();
  before_commit();
  must(engine.write_unlogged([](db::Connection& db) { return db.run_script("COMMIT"); }));
}

/// Reads what the orders of the days already built add to the tallies, on a connection and a thread of its
/// own, while the builder goes on with the next day, and leaves the builder only their rows to write.
///
/// The builder takes the orders off the list of those waiting at the beginning of a day's transaction, before
/// the day's first command, and hands them over: whatever the reader's snapshot begins from before that
/// transaction commits is the state that the day began from, in which those orders stand as they did when
/// they were taken off. The builder waits for that snapshot before it commits. Their rows are added at the
/// beginning of a later day. An event that changed one of them meanwhile (a return of goods would) would find
/// it held by the tallies, take it out of them before they hold it, and list it again: the builder looks for
/// that when it adds the rows, and then adds every order at the end instead. The days that it builds change
/// no order of the days before.
class TallyReader {
 public:
  explicit TallyReader(const fs::path& file)
      : db_(must(db::Connection::open(file, db::Access::ReadOnly))), thread_([this] { run(); }) {}

  TallyReader(const TallyReader&) = delete;
  TallyReader& operator=(const TallyReader&) = delete;

  ~TallyReader() {
    {
      const std::lock_guard guard(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  /// Hands over the orders of a list, JSON, taken off the list inside the builder's open transaction. One at
  /// a time: what was read of the last ones is taken first.
  void read(std::string order_ids) {
    {
      const std::lock_guard guard(mutex_);
      if (job_ || done_) throw std::runtime_error("the orders handed over before were not taken");
      job_ = std::move(order_ids);
      snapshot_held_ = false;
    }
    changed_.notify_all();
  }

  /// Until the reader holds its snapshot of the orders last handed over, if it is reading them, so that the
  /// builder may commit.
  void wait_for_snapshot() {
    std::unique_lock guard(mutex_);
    const auto began = std::chrono::steady_clock::now();
    changed_.wait(guard, [&] { return !job_ || snapshot_held_ || failure_; });
    waited_ += std::chrono::steady_clock::now() - began;
    if (failure_) throw std::runtime_error(*failure_);
  }

  /// What was read of the orders last handed over, waiting for it; none if none are being read.
  std::optional<std::pair<std::string, projection::TalliedOrders>> take() {
    std::unique_lock guard(mutex_);
    const auto began = std::chrono::steady_clock::now();
    changed_.wait(guard, [&] { return !job_ || failure_; });
    waited_ += std::chrono::steady_clock::now() - began;
    if (failure_) throw std::runtime_error(*failure_);
    return std::exchange(done_, std::nullopt);
  }

  /// How long the reader spent reading, and how long the builder waited for it.
  std::chrono::duration<double> reading() const {
    const std::lock_guard guard(mutex_);
    return reading_;
  }
  std::chrono::duration<double> waited() const {
    const std::lock_guard guard(mutex_);
    return waited_;
  }

 private:
  void run() {
    for (;;) {
      std::string order_ids;
      {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [&] { return stopping_ || (job_ && !done_); });
        if (stopping_) return;
        order_ids = *job_;
      }
      const auto began = std::chrono::steady_clock::now();
      auto tallied = db_.snapshot([&]() -> Result<projection::TalliedOrders> {
        // The snapshot begins with the first read.
        TRY(db_.exists("SELECT 1 FROM orders_to_tally"));
        {
          const std::lock_guard guard(mutex_);
          snapshot_held_ = true;
        }
        changed_.notify_all();
        return projection::tally_orders(db_, order_ids);
      });
      const std::lock_guard guard(mutex_);
      reading_ += std::chrono::steady_clock::now() - began;
      if (!tallied) {
        failure_ =
            fmt::format("the tallies of the days built could not be read: {}", tallied.error().message);
      } else {
        done_.emplace(std::move(*job_), std::move(*tallied));
      }
      job_.reset();
      changed_.notify_all();
      if (failure_) return;
    }
  }

  db::Connection db_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> job_;
  std::optional<std::pair<std::string, projection::TalliedOrders>> done_;
  std::optional<std::string> failure_;
  bool snapshot_held_ = false;
  bool stopping_ = false;
  std::chrono::duration<double> reading_{};
  std::chrono::duration<double> waited_{};
  std::thread thread_;
};

/// Adds what the reader read of the orders it was last handed, if any. Where one of them changed meanwhile,
/// the tallies are emptied and every order that is no longer open is listed again, to be added at the end,
/// and the reader is handed nothing more. Whether it goes on.
Result<bool> add_what_was_read(db::Connection& db, TallyReader& reader) {
  const auto read = reader.take();
  if (!read) return true;
  const auto& [order_ids, tallied] = *read;
  if (TRY(db.exists("SELECT 1 FROM orders_to_tally WHERE order_id IN (SELECT value FROM json_each(?1))",
                    order_ids))) {
    fmt::print(stderr,
               "An order of a day built before changed while its tallies were being read: they are "
               "all added at the end\n");
    TRY(
        db.run_script("DELETE FROM item_tallies; DELETE FROM day_tallies; DELETE FROM staff_tallies; "
                      "DELETE FROM revenue_tallies; DELETE FROM platform_item_tallies"));
    TRY(
        db.run("INSERT INTO orders_to_tally (order_id, business_date) SELECT id, business_date FROM orders "
               "WHERE status != 'open' ON CONFLICT DO NOTHING"));
    return false;
  }
  TRY(projection::add_tallied_orders(db, tallied));
  return true;
}

/// Adds what the reader read, and hands it the orders that wait now: inside the day's transaction, before
/// its first command. Nothing once it has stopped.
void hand_over_tallies(Device& device, TallyReader& reader, bool& beside) {
  if (!beside) return;
  must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
    beside = TRY(add_what_was_read(db, reader));
    if (!beside) return {};
    const auto waiting = TRY(db.all<std::string>("SELECT order_id FROM orders_to_tally"));
    if (waiting.empty()) return {};
    TRY(db.run("DELETE FROM orders_to_tally"));
    json::Array listed;
    for (const auto& order_id : waiting) listed.emplace_back(order_id);
    reader.read(json::Value(std::move(listed)).dump());
    return {};
  }));
}

}  // namespace

void build_venue(const fs::path& directory, i64 events) {
  const auto finished = directory / "finished";
  if (fs::exists(finished)) return;
  const auto start = std::chrono::steady_clock::now();
  fs::remove_all(directory);
  fmt::print(stderr, "Building a venue of {} events in {}\n", events, directory.string());

  // Its last day is the day before yesterday: before the business date turns in the morning, yesterday is
  // still the current one, and a venue that had traded on it would hold more of the current day than a new
  // one, which is not what its history costs.
  constexpr i64 events_per_day =
      sales_per_day * events_per_sale +
      (sales_per_day + sales_per_platform_order - 1) / sales_per_platform_order * events_per_platform_order +
      3;
  const std::chrono::days days(events / events_per_day + 2);
  auto morning = std::chrono::floor<std::chrono::days>(system_clock().now()) - days + 9h;
  ManualClock clock(morning);
  // The orders that a day closes are only listed while it is built, rather than added a few at each turn of
  // the engine's lock between its commands: a reader of its own works out what they add beside the next day,
  // and those of the last day are added at the end.
  Device device(directory, clock, nullptr, engine::Engine::Tallying::ByCaller);
  set_up(device);
  // Only while building: what is measured runs on a connection opened afresh.
  must(device.engine().write_unlogged([](db::Connection& db) {
    // A day's transaction fits in memory, and is written to the log once, at its end. The cache holds the
    // trees that a day writes into across the whole file, which at ten million events is 12 GB. Each
    // command's savepoint keeps the pages it changes as they were, and past its limit the process's SQLite
    // moves that journal into a file, which then takes every later command's pages of the same transaction:
    // with a day in one transaction, a quarter of the build at ten million events went into writing them
    // out. Kept in memory, the journal holds one command's pages at a time.
    return db.run_script(
        "PRAGMA synchronous = OFF; PRAGMA cache_size = -1048576; PRAGMA temp_store = MEMORY");
  }));

  store_films(directory);
  Till till(device);
  const auto units = stock_up(till);
  TallyReader reader(app::database_file_name(directory));
  bool beside = true;
  std::chrono::steady_clock::duration adding{};
  for (i64 day = 0; device.engine().head().seq < events; morning += 24h, ++day) {
    clock.set(morning);
    till.open_register();
    const auto business_date = format_date(Date(Zone().local(morning)));
    in_one_transaction(
        device,
        [&] {
          const auto handing = std::chrono::steady_clock::now();
          hand_over_tallies(device, reader, beside);
          adding += std::chrono::steady_clock::now() - handing;
          receive_goods(till, units, day);
          for (i64 sale = 0; sale < sales_per_day; ++sale) {
            clock.advance(3min);
            const auto sold = till.sell(false);
            if (sale % sales_per_receipt_mailed == 0) mail_receipt(device, till, sold);
            if (sale % sales_per_invoice == 0) invoice(device, till, sold, business_date);
            if (sale % sales_per_platform_order == 0)
              take_platform_order(till, fmt::format("bikes-{}-{:03}", day, sale), sale % tracked_items);
          }
        },
        [&] { reader.wait_for_snapshot(); });
    till.close_register();
    till.timings.clear();
  }
  const auto tallying = std::chrono::steady_clock::now();
  must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
    if (beside) TRY(db.transaction([&] { return add_what_was_read(db, reader); }));
    while (TRY(db.transaction([&] { return projection::fold_orders(db, 1024); }))) {
    }
    return {};
  }));
  fmt::print(
      stderr,
      "Added the orders to the tallies: {:.1f} s at the end, {:.2f} s in the days' transactions, {:.3f} s "
      "waiting for the reader, which read them beside the days in {:.1f} s\n",
      std::chrono::duration<double>(std::chrono::steady_clock::now() - tallying).count(),
      std::chrono::duration<double>(adding).count(), reader.waited().count(), reader.reading().count());
  // How long it took, in seconds, for the table.
  must(write_file_atomically(
      finished,
      fmt::format("{:.0f}\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count())));
}

Till::Till(Device& device, Lane lane)
    : device_(&device), lane_(lane), staff_id_(device.invoke("get_staff")[0]["id"].string_or()) {}

Till::Till(Post post, std::string staff_id) : post_(std::move(post)), staff_id_(std::move(staff_id)) {}

Till::Till(Device& device, Post post) : Till(device, Lane::ThroughMaster) {
  post_ = std::move(post);
}

engine::Events Till::submit(const std::string& type, json::Object payload) {
  if (lane_ == Lane::ThroughMaster) return submit_through_master(type, std::move(payload));
  return submit_as(staff_id_, type, std::move(payload));
}

engine::Events Till::submit_as(const std::string& actor, const std::string& type, json::Object payload) {
  auto& engine = device_->engine();
  Command command{new_id(), type, "master", actor, timestamp(engine.clock().now()), std::move(payload)};
  auto events = must(timings[type].time([&] { return engine.execute(std::move(command)); })).events;
  if (executed) executed(type);
  ++acknowledged;
  return events;
}

engine::Events Till::submit_through_master(const std::string& type, json::Object payload) {
  // The master puts the terminal's own id in its place.
  const Command command{new_id(),          type, "terminal", staff_id_, timestamp(system_clock().now()),
                        std::move(payload)};
  if (post_) {
    auto events = timings[type].time([&] { return post_(command); });
    ++acknowledged;
    return events;
  }
  const auto answer = timings[type].time([&] {
    return device_->invoke("submit_command", {{"command", json::to_value(command)}});
  });
  auto outcome = must(json::from_value<SubmitOutcome>(answer));
  if (outcome.buffered_local_order_id || outcome.events.empty())
    throw std::runtime_error(fmt::format("{} was not done by the master: {}", type, answer.dump()));
  ++acknowledged;
  return std::move(outcome.events);
}

json::Value Till::read(const std::string& command, json::Object arguments) {
  return must(json::parse(
      timings[command].time([&] { return device_->answer(command, std::move(arguments)); })))["data"];
}

void Till::open_register() {
  if (read("get_register").is_null()) submit("register.open", {{"openingFloatMinor", 10'000}});
}

void Till::close_register() {
  submit("register.close", {{"countedMinor", read("get_register")["expectedMinor"].integer().value_or(0)}});
}

Sale Till::sell(bool read_back) {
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

  if (read_back) {
    read("get_order", {{"orderId", order_id}});
    read("get_register");
    read("get_kds_tickets", {{"includeServed", false}});
    read("list_orders", {{"openOnly", true}});
  }
  submit("tender.apply", {{"orderId", order_id},
                          {"method", random_() % 3 == 0 ? "cash" : "card"},
                          {"amountMinor", total_minor}});
  return {order_id, total_minor};
}

}  // namespace tessaron::bench
