import { fieldsOf } from "@/domain/settings-page";

export const STAFF_FIELDS = {
  people: fieldsOf("tessaron.staff_page", ["add", "col_pin", "show_deactivated"]),
  roles: fieldsOf("tessaron.roles", ["title", "add"]),
};
