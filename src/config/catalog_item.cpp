#include "config/catalog_item.h"

#include <algorithm>
#include <unordered_map>

#include "base/log.h"
#include "base/money.h"
#include "base/text.h"
#include "config/units.h"
#include "config/venue_settings.h"
#include "json/json.h"
#include "model/catalog.h"

namespace tessaron::config {
namespace {

/// "en" of "EN_us".
std::string primary_subtag(std::string_view language) {
  return ascii_lower(language.substr(0, language.find_first_of("-_")));
}

/// The first translation that is not blank: of one language, or of any.
std::optional<std::string> translation(const json::Object& texts, std::optional<std::string_view> language) {
  for (const auto& [tag, text] : texts) {
    const bool wanted = !language || primary_subtag(tag) == primary_subtag(*language);
    if (wanted && !is_blank(text.string_or())) return text.string_or();
  }
  return std::nullopt;
}

Result<std::string> localised_name(db::Connection& db, const CatalogItem& item) {
  const json::Object* texts = item.name.object();
  if (!texts) return item.name.string_or(item.id);

  const auto languages = TRY(read_shared(db, settings::catalog_languages));
  const std::string preferred = languages && !languages->empty() ? languages->front() : "en";
  if (const auto text = translation(*texts, preferred)) return *text;
  if (const auto text = translation(*texts, "en")) return *text;
  return translation(*texts, std::nullopt).value_or(item.id);
}

std::vector<StampedStockComponent> stock_components(const std::vector<StockComponentSpec>& specs) {
  std::vector<StampedStockComponent> components;
  for (const auto& spec : specs) {
    const i64 from_whole_units = saturate(i128{spec.per.value_or(1)} * milli_per_whole);
    components.push_back({spec.unit, spec.per_milli.value_or(from_whole_units)});
  }
  return components;
}

std::vector<ItemOption> options_of(const CatalogItem& item) {
  std::vector<ItemOption> options;
  for (const auto& group : item.modifications) {
    for (const auto& option : group.options) {
      const bool is_default = std::ranges::count(group.defaults, option.slug) > 0;
      options.push_back({.group_slug = group.slug,
                         .option_slug = option.slug,
                         .price_delta_minor = option.price_delta_minor,
                         .preselected = is_default && group.type != "choose-one",
                         .stock_components = stock_components(option.stock_components)});
    }
  }
  return options;
}

std::optional<std::string> measure_of(const CatalogItem& item, std::string_view brand) {
  if (!non_blank(item.sold_by)) return std::nullopt;
  const auto unit = parse_unit_of_measure(*item.sold_by);
  if (!unit) {
    log::warn("catalog item {}/{}: soldBy {} is not a known measure; sold by the piece", brand, item.id,
              *item.sold_by);
  }
  if (!unit || !is_measured_unit(*unit)) return std::nullopt;
  return std::string(*unit);
}

/// In doubt the till asks: only the plain ways of saying "no age" switch the check off.
bool asks_for_age(const json::Value& minimum_age) {
  if (const auto flag = minimum_age.boolean()) return *flag;
  if (const auto years = minimum_age.number()) return *years != 0;
  if (const auto* text = minimum_age.string()) return non_blank(*text).value_or("0") != "0";
  return !minimum_age.is_null();
}

Result<ResolvedCatalogItem> resolve(db::Connection& db, std::string_view brand, std::string section_id,
                                    const CatalogItem& item) {
  std::string name = TRY(localised_name(db, item));
  return ResolvedCatalogItem{.name = std::move(name),
                             .name_json = item.name.dump(),
                             .stock_components = stock_components(item.stock_components),
                             .section_id = std::move(section_id),
                             .options = options_of(item),
                             .tax_rate = item.tax_rate,
                             .measure = measure_of(item, brand),
                             .price_minor = item.price_minor,
                             .price_basis = std::max<i64>(1, item.price_basis.value_or(1)),
                             .in_stock = item.in_stock,
                             .has_packaging_class = !item.packaging_class.value_or("").empty(),
                             .age_restricted = item.minimum_age && asks_for_age(*item.minimum_age),
                             .active = !item.active || item.active->boolean() != false};
}

/// The item that an indexed text holds, or none where it does not parse. A sale reads the same few items
/// again and again, and reading each one's JSON was more than a quarter of its lookup, so the items last
/// read on each thread are kept by their text: the same text is the same item.
const CatalogItem* parsed_item(std::string_view brand, std::string_view item_id, std::string&& payload) {
  constexpr std::size_t most_kept = 2048;
  thread_local std::unordered_map<std::string, CatalogItem> kept;
  if (const auto found = kept.find(payload); found != kept.end()) return &found->second;
  auto item = json::from_text<CatalogItem>(payload);
  if (!item) {
    log::error("indexed catalog item {}/{} does not parse: {}", brand, item_id, item.error().message);
    return nullptr;
  }
  if (kept.size() >= most_kept) kept.clear();
  return &kept.emplace(std::move(payload), *std::move(item)).first->second;
}

}  // namespace

Result<CatalogItemLookup> load_catalog_item(db::Connection& db, std::string_view brand,
                                            std::string_view item_id) {
  auto row = TRY(db.maybe<std::pair<std::string, std::string>>(
      "SELECT section_id, payload FROM catalog_items WHERE brand = ?1 AND catalog_item_id = ?2", brand,
      item_id));
  if (!row)
    return CatalogItemLookup{.has_menu =
                                 TRY(db.exists("SELECT 1 FROM catalog_cache WHERE brand = ?1", brand))};

  auto& [section_id, payload] = *row;
  const auto* item = parsed_item(brand, item_id, std::move(payload));
  if (!item) return CatalogItemLookup();
  return CatalogItemLookup{.item = TRY(resolve(db, brand, std::move(section_id), *item))};
}

}  // namespace tessaron::config
