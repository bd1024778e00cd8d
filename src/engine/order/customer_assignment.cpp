#include "engine/order/customer_assignment.h"

#include "config/venue_settings.h"

namespace tessaron::engine {

Result<> require_customers_module(db::Connection& db) {
  if (TRY(config::read(db, settings::customers_enabled))) return {};
  return invariant("the customers module is switched off for this venue");
}

OrderCustomerAssignedPayload customer_assignment(const std::string& customer_id,
                                                 const CustomerTerms& customer, const std::string& staff_id) {
  return {.customer_id = customer_id,
          .kind = customer.kind,
          .group_id = customer.group_id,
          .display_name = customer.display_name,
          .legal_name = customer.legal_name,
          .legal_name_intl = customer.legal_name_intl,
          .id_number = customer.id_number,
          .vat_exempt = customer.vat_treatment == "exempt",
          .assigned_by_staff_id = staff_id};
}

}  // namespace tessaron::engine
