#pragma once

#include "json/record.h"

/// What selling needs to know of a menu's items. Their other keys are the screens' business.
namespace tessaron {

/// A trade number that means the same item anywhere, one that the venue gave out itself, or another.
enum class BarcodeKind { Gtin, Internal, Other };
WIRE_NAMES(BarcodeKind, "gtin", "internal", "other");

struct TypedBarcode {
  RECORD(TypedBarcode);
  FIELD(std::string, code);
  FIELD(std::optional<BarcodeKind>, kind, lenient, "gtin, internal or other; another word reads as none.");
};

struct Barcode : std::variant<std::string, TypedBarcode> {
  UNTAGGED_UNION(Barcode);

  const std::string& code() const {
    const auto* typed = std::get_if<TypedBarcode>(this);
    return typed ? typed->code : std::get<std::string>(*this);
  }
};

struct StockComponentSpec {
  RECORD(StockComponentSpec, optional_tail, "What one sale takes from a stock unit; one unit unless stated.");
  FIELD(std::string, unit);
  FIELD(std::optional<i64>, per_milli);
  FIELD(std::optional<i64>, per, "In whole units; thousandths go first.");
};

struct ModificationOption {
  RECORD(ModificationOption);
  FIELD(std::string, slug);
  FIELD(i64, price_delta_minor, defaulted, read_alias("priceDeltaTetri"));
  FIELD(std::vector<StockComponentSpec>, stock_components, defaulted);
};

struct ModificationGroup {
  RECORD(ModificationGroup);
  FIELD(std::string, slug);
  FIELD(std::string, type, defaulted, "choose-one, or anything else for any number of options.");
  FIELD(std::vector<std::string>, defaults, defaulted, "The slugs of the options chosen to begin with.");
  FIELD(std::vector<ModificationOption>, options);
};

struct CatalogItem {
  RECORD(CatalogItem, optional_tail);
  FIELD(std::string, id);
  FIELD(json::Value, name, "A text, or an object of texts by language.");
  FIELD(i64, price_minor, read_alias("priceTetri"));
  FIELD_OR(bool, in_stock, true);
  FIELD(std::optional<std::string>, tax_rate, "The id of a rate; absent for the venue's default.");
  FIELD(std::vector<Barcode>, barcodes, defaulted);
  FIELD(std::vector<ModificationGroup>, modifications, defaulted);
  FIELD(std::vector<StockComponentSpec>, stock_components, defaulted);
  FIELD(std::optional<std::string>, packaging_class);
  FIELD(std::optional<std::string>, sold_by, "A unit of measure; absent for the piece.");
  FIELD(std::optional<i64>, price_basis, "How many units of the measure the price is for.");
  FIELD(std::optional<json::Value>, minimum_age);
  FIELD(std::optional<json::Value>, active, "Only false takes the item off sale.");
};

struct BarcodeMatch {
  RECORD(BarcodeMatch, snake_keys, "The one item that carries a code.");
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
};

/// The brand and item id of each item that carries a code.
using BarcodeCandidates = std::vector<std::pair<std::string, std::string>>;

/// What a scanned code resolves to. An ambiguous code is an answer of its own, so that nobody picks.
struct BarcodeHit : std::variant<std::monostate, BarcodeMatch, BarcodeCandidates> {
  ADJACENT_UNION(BarcodeHit, "kind", "value", "none", "one", "ambiguous");
};
WIRE_DOCS(BarcodeHit, {"none", "No item of any brand carries the code."},
          {"one", "Exactly one item carries it."},
          {"ambiguous", "Several items carry it, so it names none; the candidates say which collide."});
TYPE_DOC(
    BarcodeHit,
    "What a scanned code resolves to: nothing, one item, or several, which is an answer of its own because "
    "the lookup never picks.");

struct CatalogCacheSize {
  RECORD(CatalogCacheSize, "One brand's cached catalog, by its size.");
  FIELD(std::string, brand);
  FIELD(i64, bytes, "The length of the stored document.");
};

}  // namespace tessaron
