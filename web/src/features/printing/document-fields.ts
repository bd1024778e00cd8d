import { fieldsOf } from "@/domain/settings-page";

const fields = (...keys: string[]) => fieldsOf("tessaron.documents", keys);

/** The documents page's tabs, with the fields that the settings search finds on each. */
export const DOCUMENT_FIELDS = {
  receipt: fields("auto_close", "numbering", "templates", "rules_title"),
  kitchen: fields("copies", "stamp"),
  bag: fields("bag_slip_auto"),
  reports: fields("signature_labels", "note_lines"),
};
