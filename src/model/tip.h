/*
 * Offers two ways to change the tip of a tender, each as a command and the event it leads to.
 * Adding carries a difference and setting carries the new total, although both call the field
 * `amountMinor`: on a tip of 200, adding 50 makes it 250, while setting 50 makes it 50.
 */
#pragma once

#include "json/record.h"
#include "model/envelope.h"

/// Changes to the tip of a payment that was already taken.
namespace tessaron {

struct TenderAddTipPayload {
  static constexpr std::string_view type = "tender.add_tip";
  RECORD(TenderAddTipPayload, strict, "Adds to a payment's tip.");
  FIELD(std::string, tender_id);
  FIELD(i64, amount_minor);
};

struct TenderTipAddedPayload {
  static constexpr std::string_view type = "tender.tip_added";
  RECORD(TenderTipAddedPayload, "A tip grew by `amountMinor`.");
  FIELD(std::string, tender_id);
  FIELD(i64, amount_minor);
  FIELD(std::string, added_by_staff_id);
};

struct TenderSetTipPayload {
  static constexpr std::string_view type = "tender.set_tip";
  RECORD(TenderSetTipPayload, strict, sparse,
         "Replaces a payment's tip. Lowering it takes a reason and the right to refund.");
  FIELD(std::string, tender_id);
  FIELD(i64, amount_minor);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::optional<Approval>, approval);
};

struct TenderTipSetPayload {
  static constexpr std::string_view type = "tender.tip_set";
  RECORD(TenderTipSetPayload, sparse, "A tip was replaced.");
  FIELD(std::string, tender_id);
  FIELD(i64, amount_minor);
  // The tip before the change, so that this event alone gives the difference: from 200 to 50 is
  // 150 less.
  FIELD(i64, previous_minor);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, set_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

}  // namespace tessaron
