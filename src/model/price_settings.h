/*
 * Describes how orders are matched to price lists. A binding rule pairs conditions with the id of
 * a PriceList, and the conditions in turn refer to dayparts and customer groups by text. No type
 * here checks that such an id exists, so a reader has to cope with one that leads nowhere.
 */
#pragma once

#include "json/record.h"

/// The settings that let one catalog sell at several prices.
namespace tessaron {

struct Daypart {
  RECORD(Daypart, "An entry of `dayparts`: a named part of the trading day.");
  FIELD(std::string, id);
  FIELD(std::string, start, "HH:MM, included.");
  // From 22:00 to 02:00 covers 23:30 and 01:59 but not 02:00, so the next part can start at 02:00
  // without an overlap.
  FIELD(std::string, end, "HH:MM, excluded. Before the start, it lies past midnight.");
};

struct PriceList {
  RECORD(PriceList, optional_tail);
  FIELD(std::string, id);
  FIELD(std::string, name, defaulted);
  FIELD(std::optional<std::string>, currency, "Absent for the venue's own.");
  // In basis points: −1000 turns 1200 into 1080, unless prices names the item.
  FIELD(std::optional<i64>, adjust_bp, "Moves the prices of the items that the list does not price itself.");
  FIELD(json::Map<i64>, prices, defaulted, "Minor units by catalog item id.");
};

struct PriceListsDoc {
  RECORD(PriceListsDoc, defaulted, "`catalog.priceLists`.");
  FIELD(std::vector<PriceList>, lists, lenient_entries);
};

struct PricingWhen {
  RECORD(PricingWhen, optional_tail, "Conditions on an order, all of which it has to meet.");
  FIELD(std::optional<std::string>, customer_kind);
  FIELD(std::optional<std::string>, customer_group);
  FIELD(std::optional<std::string>, order_type);
  FIELD(std::optional<std::string>, channel);
  FIELD(std::optional<std::string>, daypart);

  // Compares condition by condition; an absent one does not equal an empty text.
  bool operator==(const PricingWhen&) const = default;
};

struct PricingRule {
  RECORD(PricingRule);
  FIELD(std::string, id, defaulted);
  FIELD(PricingWhen, when, defaulted);
  FIELD(std::string, price_list_id);
};

struct PricingBindingsDoc {
  RECORD(PricingBindingsDoc, defaulted, "`pricing.bindings`.");
  // A rule without conditions fits every order, so it belongs last, as the fallback.
  FIELD(std::vector<PricingRule>, rules, lenient_entries, "The most important first.");
};

struct CustomerGroup {
  RECORD(CustomerGroup, defaulted);
  FIELD(std::string, id);
};

struct CustomerGroupsDoc {
  RECORD(CustomerGroupsDoc, defaulted, "`customers.groups`.");
  FIELD(std::vector<CustomerGroup>, groups, lenient_entries);
};

}  // namespace tessaron
