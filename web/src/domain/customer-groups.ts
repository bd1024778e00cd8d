import { asFields, asRows, asText, type Fields } from "./documents";
import { getSetting, jsonSetting } from "./settings";

/** What a group holds beyond these keys is kept as it is stored. */
export type CustomerGroup = Fields & { id: string; name: string };

function readGroups(stored: unknown): CustomerGroup[] {
  const groups = asRows(stored).flatMap((row) => {
    const [id, name] = [asText(row.id), asText(row.name)];
    return id && name ? [{ ...row, id, name }] : [];
  });
  return groups.filter((group) => groups.find(({ id }) => id === group.id) === group);
}

export const customerGroups = jsonSetting("customers.groups", (stored) => ({
  groups: readGroups(asFields(stored).groups),
}));

/** Nothing for a group that has been removed. */
export function customerGroupName(groupId: string | null | undefined): string | undefined {
  return getSetting(customerGroups).groups.find(({ id }) => id === groupId)?.name;
}
