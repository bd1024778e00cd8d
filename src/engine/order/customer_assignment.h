#pragma once

#include "engine/core/guards.h"
#include "model/order_customer.h"

/// Putting a customer on an order, by command or as part of a split.
namespace tessaron::engine {

Result<> require_customers_module(db::Connection& db);

/// The event that stamps who the customer is today. It changes neither VAT stamps nor the price list yet.
OrderCustomerAssignedPayload customer_assignment(const std::string& customer_id,
                                                 const CustomerTerms& customer, const std::string& staff_id);

}  // namespace tessaron::engine
