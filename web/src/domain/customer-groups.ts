import type { CustomerGroup as CustomerGroupDef } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asText, type Fields } from "./json-readers";
import { documentSetting, getSetting } from "./settings";

/** What a group holds beyond these keys is kept as it is stored. */
export type CustomerGroup = Fields & { id: string; name: string };

function readGroups(stored: readonly Kept<CustomerGroupDef>[]): CustomerGroup[] {
  const groups = stored.flatMap((row) => {
    const [id, name] = [asText(row.id), asText(row.name)];
    return id && name ? [{ ...row, id, name }] : [];
  });
  return groups.filter((group) => groups.find(({ id }) => id === group.id) === group);
}

export const customerGroups = documentSetting(venueSettings.customerGroups, (stored) => ({
  groups: readGroups(stored.groups ?? []),
}));

/** Nothing for a group that has been removed. */
export function customerGroupName(groupId: string | null | undefined): string | undefined {
  return getSetting(customerGroups).groups.find(({ id }) => id === groupId)?.name;
}
