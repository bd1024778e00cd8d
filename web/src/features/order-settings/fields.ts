import { fieldsOf } from "@/domain/settings-page";

const fields = (...keys: string[]) => fieldsOf("tessaron.orders_settings", keys);

export const ORDERS_FIELDS = {
  taking: fields(
    "types",
    "opens_on",
    "seating",
    "ask_name",
    "ask_guests",
    "order_note",
    "note_blocks",
    "return_window",
  ),
  catalog: fields("layout", "photos", "allergen_chips", "item_code", "sort", "details"),
  approvals: fields("approvals", "threshold_void", "threshold_comp", "threshold_discount", "void_fired"),
};
