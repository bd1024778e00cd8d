import { asFields, asRows, asText, type Fields } from "./documents";
import { jsonSetting } from "./settings";

/** What a group holds beyond these keys is kept as it is stored. */
export type CustomerGroup = Fields & { id: string; name: string };

export const customerGroups = jsonSetting("customers.groups", (stored) => ({
  groups: asRows(asFields(stored).groups).flatMap((row): CustomerGroup[] => {
    const id = asText(row.id);
    return id ? [{ ...row, id, name: asText(row.name) ?? id }] : [];
  }),
}));
