#pragma once

#include "model/line.h"

namespace tessaron {

struct OrderAddExternalItemsPayload {
  static constexpr std::string_view type = "order.add_external_items";
  RECORD(OrderAddExternalItemsPayload, sparse,
         "A scanned ticket whose lines bring their own names and prices.");
  FIELD(std::string, order_id);
  FIELD(std::string, src, "The system that issued the ticket; part of each line's catalog id.");
  // Text: the handler refuses a blank source, and the split's own, in words of its own.
  FIELD(std::string, source, "How the lines arrived: \"external_qr\" or \"gs1\".");
  FIELD(std::optional<std::string>, reference, "The ticket's own reference, so that it is not added twice.");
  FIELD(std::string, brand);
  FIELD(std::vector<ExternalItemInput>, items);
};

}  // namespace tessaron
