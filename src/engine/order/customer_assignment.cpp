/*
 * Tests the switch of the customers module and builds the event that puts a customer on an order,
 * from terms that the caller has loaded.
 */
#include "engine/order/customer_assignment.h"

#include "config/venue_settings.h"
#include "db/fill.h"

namespace tessaron::engine {

Result<> require_customers_module(db::Connection& db) {
  if (TRY(config::read(db, settings::customers_enabled))) return {};
  return invariant("the customers module is switched off for this venue");
}

OrderCustomerAssignedPayload customer_assignment(const std::string& customer_id,
                                                 const CustomerTerms& customer, const std::string& staff_id) {
  auto assigned = db::fill<OrderCustomerAssignedPayload>(customer);  // kind, group, names, id number
  assigned.customer_id = customer_id;
  // Any treatment other than exactly "exempt" leaves the order without the exemption.
  assigned.vat_exempt = customer.vat_treatment == "exempt";
  assigned.assigned_by_staff_id = staff_id;
  return assigned;
}

}  // namespace tessaron::engine
