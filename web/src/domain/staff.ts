// The roster and its roles.

import { hasText, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import {
  commands,
  type Permission,
  type RoleGrants,
  type RolesOwnership,
  type StaffView,
} from "@/native/bindings.gen";
import { type NativeQuery, reload, useNative } from "@/native/query";
import { actorName } from "./actors";
import { useSignedInStaff } from "./session";

const ROSTER_EVENTS = ["staff.", "config."] as const;

export const staffQuery: NativeQuery<StaffView[]> = {
  key: ["staff"],
  read: () => unwrap(commands.getStaff()),
  reloadOn: ROSTER_EVENTS,
};

export const rolesQuery: NativeQuery<RoleGrants[]> = {
  key: ["roles"],
  read: () => unwrap(commands.getRoles()),
  reloadOn: ROSTER_EVENTS,
};

export const rolesOwnershipQuery: NativeQuery<RolesOwnership> = {
  key: ["roles", "ownership"],
  read: () => unwrap(commands.getRolesOwnership()),
  reloadOn: ROSTER_EVENTS,
};

/** Replaces the whole list. What a role outside it may do stays as it is. */
export async function saveRoles(roles: RoleGrants[], actorStaffId: string): Promise<void> {
  await unwrap(
    commands.setRoles({
      entries: roles,
      defaultBundle: await unwrap(commands.getRolesDefault()),
      actorStaffId,
    }),
  );
  await reload(rolesQuery.key);
}

/** The venue's own word for a role, else ours for the roles that it starts with, else the id. */
export function roleLabel(role: string, label?: string | null): string {
  const seeded = `tessaron.roles.seeded.${role}`;
  return label?.trim() || (hasText(seeded) ? t(seeded) : role);
}

/** The name of whoever an order, a session or an event is stamped with. */
export function useStaffName(): (staffId: string) => string {
  const roster = useNative(staffQuery).data;
  return (staffId) => actorName(staffId, roster?.find(({ id }) => id === staffId)?.name);
}

export function useRoleLabel(): (role: string) => string {
  const roles = useNative(rolesQuery).data;
  return (role) => roleLabel(role, roles?.find((each) => each.role === role)?.label);
}

/** Who could approve something that needs the permission: not the signed-in person, unless `mayBeSelf`. */
export function useApprovers(permission: Permission | undefined, mayBeSelf = false) {
  const signedInId = useSignedInStaff()?.id ?? null;
  const exceptId = mayBeSelf ? null : signedInId;
  return useNative(
    permission
      ? {
          key: ["staff", "holding", permission, exceptId],
          read: () => unwrap(commands.getStaffHolding({ permission, exceptStaffId: exceptId })),
          reloadOn: ROSTER_EVENTS,
        }
      : null,
  );
}
