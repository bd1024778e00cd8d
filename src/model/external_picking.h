/*
 * Declares the three commands that a device sends while it packs a platform order, and the four
 * events that record the picking and the basket adjusted to it. Each payload pairs a `type` string
 * with its record and finds its order by `external_order_id`. The commands name no staff and no
 * device; the claimed and updated events add both, and the released event only the device.
 */
#pragma once

#include "model/external_item.h"

/// Packing a shop's platform order from the shelves, on one device at a time.
namespace tessaron {

// Commands

struct ExternalOrderPickClaimPayload {
  static constexpr std::string_view type = "external_order.pick_claim";
  RECORD(ExternalOrderPickClaimPayload, strict);
  FIELD(std::string, external_order_id);
  FIELD(bool, takeover, defaulted, "Take the claim from the device that holds it.");
};

struct ExternalOrderPickReleasePayload {
  static constexpr std::string_view type = "external_order.pick_release";
  RECORD(ExternalOrderPickReleasePayload, strict);
  FIELD(std::string, external_order_id);
};

struct ExternalOrderPickUpdatePayload {
  static constexpr std::string_view type = "external_order.pick_update";
  RECORD(ExternalOrderPickUpdatePayload, strict, "The whole picking so far, not a change to it.");
  FIELD(std::string, external_order_id);
  // A list that is left out reads as empty. As the picking is sent whole, a sender with three
  // lines packed that packs a fourth must send all four.
  FIELD(std::vector<ExternalPickCount>, packed, defaulted);
  FIELD(std::vector<std::string>, unavailable, defaulted, "The lines that the shelf did not have.");
  FIELD(std::vector<ExternalPickReplacement>, replacements, defaulted);
};

// Events

struct ExternalOrderPickClaimedPayload {
  static constexpr std::string_view type = "external_order.pick_claimed";
  RECORD(ExternalOrderPickClaimedPayload, personal, sparse);
  FIELD(std::string, external_order_id);
  FIELD(std::string, staff_id);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, took_over_device_id);
};

struct ExternalOrderPickReleasedPayload {
  static constexpr std::string_view type = "external_order.pick_released";
  RECORD(ExternalOrderPickReleasedPayload, personal);
  FIELD(std::string, external_order_id);
  FIELD(std::string, device_id);
};

struct ExternalOrderPickUpdatedPayload {
  static constexpr std::string_view type = "external_order.pick_updated";
  RECORD(ExternalOrderPickUpdatedPayload, personal);
  FIELD(std::string, external_order_id);
  FIELD(std::string, staff_id);
  FIELD(std::string, device_id);
  FIELD(std::vector<ExternalPickCount>, packed);
  FIELD(std::vector<std::string>, unavailable);
  // The one list that may be missing from the event: `packed` and `unavailable` have no default
  // here, though the command gives them one, so they must be written even when empty.
  FIELD(std::vector<ExternalPickReplacement>, replacements, defaulted);
};

struct ExternalOrderBasketAdjustedPayload {
  static constexpr std::string_view type = "external_order.basket_adjusted";
  RECORD(ExternalOrderBasketAdjustedPayload, personal, kitchen, "The local order was made to match the bag.");
  FIELD(std::string, external_order_id);
  // The bag's worth less the order's, in minor units: 1200 packed against 1500 ordered gives -300.
  FIELD(i64, delta_minor, "Negative when the bag is worth less than what was ordered.");
  FIELD(std::vector<std::string>, unavailable);
  // `short` is a C++ keyword, so the member needs another name than its key.
  FIELD(std::vector<ExternalPickCount>, packed_short, wire_key("short"));
  FIELD(std::vector<std::string>, replaced);
};

}  // namespace tessaron
