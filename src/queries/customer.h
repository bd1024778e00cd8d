#pragma once

#include "db/connection.h"
#include "model/customer.h"

namespace tessaron::queries {

struct CustomerSearch {
  std::optional<std::string> query{};  ///< Part of a name, a phone number, an id or a VAT number.
  bool include_archived = false;
  std::optional<std::string> kind{};
  std::optional<u32> limit{};  ///< Without one every match is listed, whatever the offset.
  u32 offset = 0;
};

/// Active customers first, then by name.
Result<CustomerListView> customer_list_page(db::Connection& db, const CustomerSearch& search);

/// One customer by id, archived or not; nothing for an id that names nobody.
Result<std::optional<CustomerView>> query_customer(db::Connection& db, std::string_view customer_id);

/// All zeros for an id that names nobody.
Result<CustomerActivityView> query_customer_activity(db::Connection& db, std::string_view customer_id);

}  // namespace tessaron::queries
