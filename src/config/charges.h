#pragma once

#include "db/connection.h"
#include "model/payment_settings.h"

/// The charges and discounts that an order is stamped with when it opens.
namespace tessaron::config {

Result<std::vector<ChargeDef>> charges_config(db::Connection& db);

/// The charges of a channel, in the venue's order. One that is misconfigured is logged and left out.
Result<std::vector<ChargeDef>> charges_for_channel(db::Connection& db, std::string_view channel);

}  // namespace tessaron::config
