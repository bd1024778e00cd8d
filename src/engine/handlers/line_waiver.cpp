// Lines that are not charged for: given away or cancelled. Both stay on the order, with who and why.
#include "base/ids.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/order/editable_line.h"
#include "engine/order/line_void.h"

namespace tessaron::engine {
namespace {

/// Gives a line away. From the venue's threshold upwards a second person has to agree.
Result<Drafts> comp_item(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemCompPayload>(command));
  const auto line = TRY(load_editable_line(context.db, payload.order_item_id));
  TRY(require_live(line));
  const auto approver =
      TRY(approval_over_threshold(context, settings::comp_threshold_minor, line.line_total_minor,
                                  payload.approval, "comping this item", Permission::OrderComp));
  const ItemCompedPayload comped{
      .comp_id = new_id(),
      .order_item_id = line.id,
      .amount_minor = line.line_total_minor,
      .reason = payload.reason,
      .comped_by_staff_id = command.staff_id,
      .approved_by_staff_id = approver,
  };
  return drafts(line.order_id, comped);
}

/// Anyone may void a cheap line that the kitchen has not seen. A fired one takes the permission, and at some
/// venues always a second person. Answers who approved.
Result<std::optional<std::string>> approve_void(const Context& context, const EditableLine& line,
                                                const std::optional<Approval>& approval) {
  const bool fired = line.status == LineStatus::Fired;
  const auto action = fired ? "voiding a fired item" : "voiding this item";
  // An approval that was sent is verified below, and hashing its PIN once is enough.
  if (fired && !approval) {
    if (TRY(fired_voids_need_approval(context.db)))
      TRY(check_approval(context, approval, action, Permission::OrderVoid));
    TRY(authorize_or_approve(context, approval, action, Permission::OrderVoid));
  }
  return approval_over_threshold(context, settings::void_threshold_minor, line.line_total_minor, approval,
                                 action, Permission::OrderVoid);
}

Result<Drafts> void_item(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemVoidPayload>(command));
  const auto line = TRY(load_editable_line(context.db, payload.order_item_id));
  TRY(require_live(line));
  const auto approver = TRY(approve_void(context, line, payload.approval));

  return drafts(line.order_id, line_voided(line, payload, command.staff_id, approver));
}

}  // namespace

Routes line_waiver_routes() {
  return {route<ItemCompPayload>(comp_item), route<ItemVoidPayload>(void_item)};
}

}  // namespace tessaron::engine
