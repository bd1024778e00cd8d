/*
 * Creates, updates and archives the venue's customers, answering each command with one event that
 * belongs to no order. Every handler goes through `admit` first. Create and update then share
 * `validate_customer_fields`, which both checks the fields and normalizes them, so the events have
 * to carry its result and not the payload's own fields.
 */
#include "model/customer.h"

#include "base/ids.h"
#include "base/text.h"
#include "config/prices.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/customer_assignment.h"
#include "model/customer_settings.h"

namespace tessaron::engine {
namespace {

/// How every command of the registry begins: the permission, the module, then the payload.
template <class Payload>
Result<Payload> admit(const Context& context, const Command& command) {
  // The two checks precede decoding, so a sender without the permission gets that refusal even
  // when the payload is malformed.
  TRY(require_permission(context, Permission::CustomersWrite));
  TRY(require_customers_module(context.db));
  return decode<Payload>(command);
}

Result<std::optional<std::string>> country_code(const std::optional<std::string>& country) {
  // " de " becomes "DE", while a missing or blank country is stored as none. Only the shape is
  // checked, so two letters that name no country pass.
  const auto code = ascii_upper(trim(country.value_or("")));
  if (code.empty()) return std::nullopt;
  if (is_letter_code(code, 2)) return code;
  return invariant("country must be a two-letter ISO code, not '{}'", code);
}

/// A customer may stay in `current_group` even after the venue has deleted it.
Result<CustomerFields> validate_customer_fields(db::Connection& db, CustomerFields fields,
                                                const std::optional<std::string>& current_group) {
  const auto kind = json::from_wire_name<CustomerKind>(fields.kind);
  if (!kind) return invariant("kind must be 'individual' or 'company'");
  fields.display_name = trim(fields.display_name);
  if (fields.display_name.empty()) return invariant("a customer needs a name");
  // An absent treatment is accepted as absent; no default is filled in. `vat_payer` below works
  // the same way.
  if (fields.vat_treatment && fields.vat_treatment != "standard" && fields.vat_treatment != "exempt") {
    return invariant("unknown vatTreatment '{}'", *fields.vat_treatment);
  }
  fields.country = TRY(country_code(fields.country));
  // A VAT number sent for an individual is dropped without a refusal, and a blank one for a
  // company becomes none.
  fields.vat_number = kind == CustomerKind::Company ? non_blank(fields.vat_number) : std::nullopt;
  if (fields.vat_payer && fields.vat_payer != "yes" && fields.vat_payer != "no") {
    return invariant("unknown vatPayer '{}'", *fields.vat_payer);
  }
  fields.group_id = non_blank(fields.group_id);
  // Only a change of group is looked up. A customer in "vip" who is saved again with "vip" passes
  // even if that group is gone, but one moving to it from another group, or from none, is refused.
  const bool joins_group = fields.group_id && fields.group_id != current_group;
  if (joins_group && !TRY(config::customer_groups_config(db, *fields.group_id))) {
    return invariant("this venue has no customer group '{}'", *fields.group_id);
  }
  return fields;
}

Result<Drafts> customer_create(const Context& context, const Command& command) {
  const auto payload = TRY(admit<CustomerCreatePayload>(context, command));
  // A new customer has no current group, so any group named has to exist.
  const auto fields = TRY(validate_customer_fields(context.db, payload.fields, std::nullopt));
  return drafts(no_order,
                CustomerCreatedPayload{
                    .customer_id = new_id(), .fields = fields, .created_by_staff_id = command.staff_id});
}

Result<Drafts> customer_update(const Context& context, const Command& command) {
  const auto payload = TRY(admit<CustomerUpdatePayload>(context, command));
  const auto current = TRY(load_customer_terms(context.db, payload.customer_id));
  // The group comes from the stored record and not from the payload, since it is what excuses a
  // deleted group.
  const auto fields = TRY(validate_customer_fields(context.db, payload.fields, current.group_id));
  // Compared after validation, so an unknown kind gets its own message first.
  if (fields.kind != current.kind) {
    return invariant("a customer's kind cannot change — archive this record and create the other kind");
  }
  // The event carries the full set of fields and not just the changed ones.
  return drafts(no_order, CustomerUpdatedPayload{.customer_id = payload.customer_id,
                                                 .fields = fields,
                                                 .updated_by_staff_id = command.staff_id});
}

Result<Drafts> customer_archive(const Context& context, const Command& command) {
  const auto payload = TRY(admit<CustomerArchivePayload>(context, command));
  // The loaded terms are not used; the call is there so that its failure stops the command.
  TRY(load_customer_terms(context.db, payload.customer_id));
  // The flag comes from the payload, so the same command can set it either way.
  auto archived = db::fill<CustomerArchivedPayload>(payload);  // customer_id, archived
  archived.archived_by_staff_id = command.staff_id;
  return drafts(no_order, archived);
}

}  // namespace

Routes customer_routes() {
  return {route<CustomerCreatePayload>(customer_create), route<CustomerUpdatePayload>(customer_update),
          route<CustomerArchivePayload>(customer_archive)};
}

}  // namespace tessaron::engine
