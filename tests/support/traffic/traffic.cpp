/*
 * Makes up commands by rolling dice: about half are plausible trade chosen from what the database
 * shows, the rest are drawn from the payload description of a random route. Values from events
 * given to learn are kept in seen_, and later payloads take their ids and revisions from there.
 * Until then they fall back on fixed words and small numbers. Choices go through the one dice, so
 * the same rolls, database answers and learned events lead to the same moves.
 */
#include "support/traffic/traffic.h"

#include <random>

#include "engine/core/handler.h"
#include "projection/drawer.h"
#include "projection/order_totals.h"
#include "queries/check.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;
using Kind = json::Type::Kind;

// Counted per key: a seventh distinct value pushes out the oldest.
constexpr std::size_t values_remembered = 6;
// The order matters: catalog() changes the third and fourth items by index, and add_line takes the
// last one to be sold by weight.
constexpr std::array<std::pair<const char*, i64>, 4> menu{
    {{"burger", 1200}, {"soup", 333}, {"wine", 995}, {"olives", 2400}}};

/// Keys under which a command wants what events give under another.
std::string_view source_of(std::string_view key) {
  // The key of a list is passed on to its elements, so each element of orderItemIds is looked up
  // as an orderItemId.
  if (key == "originalTenderId") return "tenderId";
  if (key == "orderItemIds") return "orderItemId";
  if (key == "orderIds") return "orderId";
  if (key == "toStaffId") return "appliedByStaffId";
  if (key == "unit") return "stockUnitId";
  if (key == "expectedRevision") return "revision";
  return key;
}

/// Words that a key takes but that no event need have shown yet.
const json::Map<Array> vocabulary{
    {"kind", {"individual", "company", "original", "copy"}},
    {"id", {"0198c0de-0000-7000-8000-000000000001", "0198c0de-0000-7000-8000-000000000002"}},
    {"action", {"accept", "reject"}},
    {"trigger", {"cash_tender", "register_close"}},
    {"vatTreatment", {"standard", "exempt"}}};

}  // namespace

Dice seeded_dice(u64 seed) {
  // The bound must not be zero, so pick needs a choice to pick from. The generator lives inside
  // the function object, and a copy of it repeats the same rolls from there on.
  return [random = std::mt19937_64(seed)](std::size_t bound) mutable { return random() % bound; };
}

json::Map<std::string> Traffic::settings() {
  json::Map<std::string> settings{
      {"venue.currency", "EUR"},
      {"tax.rates", R"([{"id":"food","bp":1300,"toGoBp":600},{"id":"drinks","bp":2300}])"},
      {"tax.defaultRateId", "food"},
      {"payments.cashRounding", R"({"enabled":true,"incrementMinor":5})"},
      {"charges",
       R"([{"id":"service","label":"Service","basis":"percent","percentBp":1250,"channels":["dine_in"]},
                      {"id":"cover","label":"Cover","basis":"fixed_per_guest","amountMinor":150,"channels":["dine_in"]}])"}};
  for (const auto* module : {"inventory", "costing", "purchasing", "customers", "reservations", "kiosk"}) {
    settings[fmt::format("{}.enabled", module)] = "true";
  }
  settings["inventory.recipes"] = "true";
  return settings;
}

std::string Traffic::catalog() {
  Array items;
  for (const auto& [id, price_minor] : menu)
    items.push_back(Object{{"id", id}, {"name", Object{{"en", id}}}, {"priceMinor", price_minor}});
  // Wine leaves the default tax rate and olives are sold by the kg, so that traffic meets a second
  // rate and weighed lines.
  items[2].set("taxRate", "drinks");
  items[3].set("soldBy", "kg");
  const Object brand{{"brand", "house"}, {"sections", Array{Object{{"id", "all"}, {"items", items}}}}};
  return json::Value(Object{{"brands", Array{brand}}}).dump();
}

Move Traffic::next(db::Connection& db) {
  if (one_in(2)) return ordinary_trade(db);
  const auto route = pick(engine::all_routes());
  // A route without a payload description gets an empty object. The empty key stands for the
  // payload itself, which has no name to look values up by.
  return {std::string(route.type), route.payload ? any(route.payload(), "", 0) : Object()};
}

void Traffic::learn(const std::vector<Event>& events) {
  for (const Event& event : events) {
    // The order's id is a field of the event beside its payload, so walking the payload alone
    // could miss it.
    remember("orderId", event.order_id);
    remember("", event.payload);
  }
}

void Traffic::remember(const std::string& key, const json::Value& value) {
  // Elements are stored under their list's key and members under their own name, whatever they are
  // nested in: {"a": {"tenderId": "x"}} is remembered as tenderId.
  for (const auto& element : value.elements()) remember(key, element);
  if (const auto* members = value.object()) {
    for (const auto& [name, member] : *members) remember(name, member);
  }
  if (!value.string() && !value.integer()) return;
  auto& values = seen_[key];
  // A value seen again moves to the end, so repeats take no second place and push nothing out.
  // Every entry in seen_ receives a value as soon as it is created, which is why its readers can
  // pick without checking for an empty one.
  std::erase(values, value);
  if (values.size() == values_remembered) values.erase(values.begin());
  values.push_back(value);
}

Move Traffic::open_order() {
  const bool dines_in = !one_in(3);
  return {"order.open", Object{{"orderType", dines_in ? "dine_in" : "take_away"},
                               {"channel", dines_in ? "dine_in" : "takeaway"},
                               {"brand", "house"},
                               {"tableId", fmt::format("t{}", dice_(50))},
                               {"guestCount", 1 + dice_(5)}}};
}

Move Traffic::add_line(const std::string& order_id) {
  const auto [id, price_minor] = pick(menu);
  const bool weighed = id == menu.back().first;
  json::Value line = Object{{"orderId", order_id},
                            {"brand", "house"},
                            {"catalogItemId", id},
                            {"unitPriceMinor", price_minor},
                            {"qty", weighed ? 1 : 1 + dice_(4)}};
  // A weighed line keeps a quantity of 1 and states its weight, from 1 to 900, in qtyMilli.
  if (weighed) line.set("qtyMilli", 1 + dice_(900));
  return {"item.add", line};
}

Move Traffic::ordinary_trade(db::Connection& db) {
  // Nothing else is ordinary trade while no register session is open.
  if (!must(projection::query_open_register_session(db)))
    return {"register.open", Object{{"openingFloatMinor", 50'000}}};
  // Keeping to the four newest open orders lets lines, splits and payments gather on the same few.
  const auto open =
      must(db.all<std::string>("SELECT id FROM orders WHERE status = 'open' ORDER BY rowid DESC LIMIT 4"));
  if (open.empty() || one_in(8)) return open_order();

  const auto order_id = pick(open);
  // Of the 18 faces, three pay and the seven without a case of their own add a line, so that
  // orders grow before they are settled.
  switch (dice_(18)) {
    case 0: return {"order.send", Object{{"orderId", order_id}}};
    case 1: return split(db, order_id);
    case 2:
      return {
          "discount.apply",
          Object{
              {"orderId", order_id}, {"kind", "amount"}, {"value", 1 + dice_(300)}, {"reason", "regular"}}};
    case 3:
      return one_in(3)
                 ? platform_order()
                 : Move{"inventory.track", Object{{"brand", "house"}, {"catalogItemId", pick(menu).first}}};
    case 4:
    case 5:
    case 6: return pay(db, order_id);
    case 7: return {one_in(2) ? "order.unsplit" : "order.unsplit_orders", Object{{"orderId", order_id}}};
    case 8: return take_back(db);
    case 9: return fiscalize(db);
    case 10: return accept_platform_order(db);
    default: return add_line(order_id);
  }
}

Move Traffic::split(db::Connection& db, const std::string& order_id) {
  Array parts;
  if (one_in(2)) {
    // Two to four equal shares. When the query gives an error the command still goes out, with no
    // parts.
    const auto amounts = queries::even_split_amounts(db, order_id, static_cast<i64>(2 + dice_(3)));
    for (const i64 amount_minor : amounts.value_or(std::vector<i64>()))
      parts.push_back(Object{{"amountMinor", amount_minor}});
  } else {
    std::array<Array, 2> lines;
    const auto live =
        "SELECT id, qty FROM order_items WHERE order_id = ?1 AND status NOT IN ('voided', 'comped') ORDER BY rowid";
    for (const auto& [id, qty] : must(db.all<std::pair<std::string, i64>>(live, order_id))) {
      // The bound is one above the quantity, so that the first part can take anything from none to
      // all of it. Of 3, a roll of 1 gives parts of 1 and 2. A share of zero is left out, and so
      // one part may end up with no lines.
      const auto first = static_cast<i64>(dice_(static_cast<std::size_t>(qty) + 1));
      if (first > 0) lines[0].push_back(Object{{"orderItemId", id}, {"qty", first}});
      if (first < qty) lines[1].push_back(Object{{"orderItemId", id}, {"qty", qty - first}});
    }
    for (const auto& part : lines) parts.push_back(Object{{"lines", part}});
  }
  if (one_in(2)) return {"order.split", Object{{"orderId", order_id}, {"checks", parts}}};
  return {"order.split_orders", Object{{"orderId", order_id}, {"children", parts}}};
}

Move Traffic::pay(db::Connection& db, const std::string& order_id) {
  json::Value tender = Object{{"orderId", order_id}};
  i64 due_minor =
      must(projection::order_total(db, order_id)) - must(projection::order_paid_minor(db, order_id));
  // The last check not fully paid replaces the order's balance: with 700 of 700 and 200 of 500
  // paid, the second check is chosen and 300 is due. Without such a check the tender names none
  // and the whole balance stands.
  for (const auto& check : must(queries::order_checks_view(db, order_id))) {
    if (check.paid_minor >= check.amount_minor) continue;
    tender.set("checkId", check.id);
    due_minor = check.amount_minor - check.paid_minor;
  }
  const bool cash = one_in(2);
  tender.set("method", cash ? "cash" : "card");
  // One time in four only half is paid, which leaves the rest for a later move. Otherwise a card
  // pays exactly what is due, and cash may exceed it by up to 699, so that change arises.
  tender.set("amountMinor",
             one_in(4) ? due_minor / 2 : due_minor + (cash ? static_cast<i64>(dice_(700)) : 0));
  if (one_in(4)) tender.set("tipMinor", dice_(300));
  return {"tender.apply", tender};
}

Move Traffic::take_back(db::Connection& db) {
  // Sorted so that the newest payment of a closed order comes first, with the earliest line of
  // that order.
  const auto sale = must(db.maybe<std::tuple<std::string, std::string, std::string, i64>>(R"(
      SELECT o.id, i.id, t.id, i.line_total_minor
      FROM tenders t JOIN orders o ON o.id = t.order_id JOIN order_items i ON i.order_id = o.id
      WHERE o.status = 'closed' ORDER BY t.rowid DESC, i.rowid)"));
  if (!sale) return open_order();
  const auto& [order_id, line_id, tender_id, total_minor] = *sale;
  const Object line{{"orderItemId", line_id}, {"qtyMilli", 1000}, {"restock", one_in(2)}};
  // A line total of 1200 asks for 1200, 600, 400 or 300 back.
  const Object refund{{"originalTenderId", tender_id},
                      {"amountMinor", total_minor / static_cast<i64>(1 + dice_(4))}};
  return {
      "return.apply",
      Object{{"orderId", order_id}, {"lines", Array{line}}, {"refunds", Array{refund}}, {"reason", "cold"}}};
}

Move Traffic::fiscalize(db::Connection& db) {
  // The latest payments, those already fiscalized among them: a second reference must be refused.
  const auto tenders = must(db.all<std::string>("SELECT id FROM tenders ORDER BY rowid DESC LIMIT 3"));
  if (tenders.empty()) return open_order();
  return {"tender.fiscalize",
          Object{{"tenderId", pick(tenders)}, {"fiscalReceiptRef", fmt::format("Z{}", dice_(100'000))}}};
}

Move Traffic::accept_platform_order(db::Connection& db) {
  // Accepted ones too: a platform order is accepted once, however often it is asked.
  const auto received =
      must(db.all<std::string>("SELECT id FROM external_orders ORDER BY rowid DESC LIMIT 3"));
  if (received.empty()) return platform_order();
  return {"external_order.accept", Object{{"externalOrderId", pick(received)}, {"prepTimeMinutes", 15}}};
}

Move Traffic::platform_order() {
  const Object line{{"externalId", "line"},
                    {"catalogItemId", "burger"},
                    {"name", "Burger"},
                    {"qty", 2},
                    {"unitPriceMinor", 1300}};
  // With only a thousand possible ids the same platform order turns up again in a long run, which
  // is what the check for orders received twice needs. The total matches two burgers at 1300.
  return {"external_order.receive", Object{{"externalOrderId", fmt::format("p{}", dice_(1000))},
                                           {"platform", "wolt"},
                                           {"brand", "house"},
                                           {"orderType", "delivery"},
                                           {"channel", "delivery"},
                                           {"paymentType", "online"},
                                           {"customerName", "Ana"},
                                           {"items", Array{line}},
                                           {"totalMinor", 2600}}};
}

json::Value Traffic::any(const json::Type& type, const std::string& key, int depth) {
  // Rolled afresh at each level, so that a value of any JSON type can stand in for a single field,
  // a whole record or the payload itself.
  if (one_in(200)) return pick(Array{nullptr, true, 1.5, "text", Array(), Object()});
  switch (type.kind) {
    case Kind::Boolean: return one_in(2);
    case Kind::Integer: return any_integer(key);
    case Kind::Real: return 41.7;
    case Kind::String: return any_text(key);
    case Kind::Enum: return pick(type.wire_names);
    case Kind::Optional: return any(type.element(), key, depth);
    case Kind::List: {
      // Below the third nested level lists stay empty, which ends the descent into a type that
      // holds lists of itself.
      Array elements(depth > 3 || one_in(8) ? 0 : 1 + dice_(2));
      for (auto& element : elements) element = any(type.element(), key, depth + 1);
      return elements;
    }
    case Kind::Record: {
      Object members;
      for (const auto& field : type.fields) {
        // Required fields are always given and optional ones one time in three, except approval,
        // which is left out whenever it may be.
        if (!field.may_be_missing() || (field.key != "approval" && one_in(3)))
          members[field.key] = any(field.type(), field.key, depth + 1);
      }
      return members;
    }
    default: return Object();
  }
}

json::Value Traffic::any_text(const std::string& key) {
  if (const auto words = vocabulary.find(key); words != vocabulary.end() && !one_in(4))
    return pick(words->second);
  // Vocabulary is looked up by the key itself, remembered values by the name that events use. A
  // remembered value comes back as it was stored, so a key seen with integers can yield one here.
  const auto seen = seen_.find(source_of(key));
  if (seen != seen_.end() && !one_in(12)) return pick(seen->second);
  if (key.ends_with("At") || key.ends_with("For")) return "2031-03-10T19:00:00.000Z";
  // Blank, empty, quoted and non-ASCII texts are among these, and one time in twelve they are used
  // even for a key with remembered values.
  return pick(std::array{"because", "person", "kg", "ready", " ", "", "'; DROP TABLE orders; -- ხ"});
}

json::Value Traffic::any_integer(const std::string& key) {
  constexpr i64 largest = std::numeric_limits<i64>::max();
  // Edges of the range: 2 to the power 53 is where a double stops holding every integer exactly,
  // and the smallest i64 is written as a subtraction because its positive counterpart does not
  // fit.
  if (one_in(12))
    return pick(std::array<i64, 7>{0, -1, 9'999, 1'000'000'000'000, i64{1} << 53, largest, -largest - 1});
  const auto seen = seen_.find(source_of(key));
  if (seen != seen_.end() && !one_in(3)) return pick(seen->second);
  // Amounts and weights run from 1 to 2000, other numbers from 1 to 4, so that counts stay small.
  return 1 + dice_(key.ends_with("Minor") || key.ends_with("Milli") ? 2000 : 4);
}

}  // namespace tessaron::test
