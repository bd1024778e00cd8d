import { fieldsOf } from "@/domain/settings-page/page";

const fields = (...keys: string[]) => fieldsOf("tessaron.customers.settings", keys);

/** By the tab that they are on. */
export const CUSTOMERS_FIELDS = {
  module: fields("enabled", "require_label"),
  form: fields("second_name", "default_kind"),
  ids: fields("id_check", "scan_ids"),
  groups: fields("groups"),
};
