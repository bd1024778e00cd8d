// The roster and its roles.

import { unwrap } from "@/native/answer";
import { commands, type Permission, type RoleGrants, type StaffView } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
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

/** Names a role as the venue does: by its label, else by its id in words ("shift_lead": "Shift lead"). */
export function useRoleLabel(): (role: string) => string {
  const roles = useNative(rolesQuery).data;
  return (role) => {
    const label = roles?.find((each) => each.role === role)?.label?.trim();
    return label || role.charAt(0).toUpperCase() + role.slice(1).replaceAll(/[_-]/g, " ");
  };
}

/** Who, other than the signed-in person, could approve something that needs the permission. */
export function useApprovers(permission: Permission | undefined) {
  const exceptId = useSignedInStaff()?.id ?? null;
  return useNative(
    permission
      ? {
          key: ["staff", "holding", permission, exceptId],
          read: () => unwrap(commands.getStaffHolding(permission, exceptId)),
          reloadOn: ROSTER_EVENTS,
        }
      : null,
  );
}
