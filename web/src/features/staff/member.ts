// What the roster and its dialogs share.

import { dates } from "@/domain/dates";
import { useSignedInStaff } from "@/domain/session";
import { roleLabel, rolesQuery, staffQuery } from "@/domain/staff";
import { useAttempt } from "@/domain/use-attempt";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import type { Answer, StaffView } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";

export function lastActiveText({ lastActiveAt }: StaffView, now: number): string {
  if (!lastActiveAt) return t("tessaron.staff_page.never");
  const minutes = Math.floor((now - Date.parse(lastActiveAt)) / 60_000);
  if (minutes < 1) return t("tessaron.staff_page.age_just_now");
  if (minutes < 60) return t("tessaron.staff_page.age_minutes", { count: minutes });
  if (minutes < 12 * 60) return t("tessaron.staff_page.age_hours", { count: Math.floor(minutes / 60) });
  return dates().dateTime(lastActiveAt);
}

export function useRoleOptions() {
  return (useNative(rolesQuery).data ?? [])
    .map(({ role, label, grants }) => ({ value: role, label: roleLabel(role, label), grants }))
    .sort((first, second) => first.label.localeCompare(second.label));
}

/** Runs a staff command as the signed-in person, and reads the roster again when it went well. */
export function useStaffCommand() {
  const actorId = useSignedInStaff()?.id ?? "";
  const { busy, attempt } = useAttempt();
  const run = (command: (actorId: string) => Promise<Answer<unknown>>, failureText?: string) =>
    attempt(() => unwrap(command(actorId)).then(() => reload(staffQuery.key)), failureText);
  return { busy, run };
}

/** How a name is compared with the roster's: the same letters, whatever their case, spacing or composition. */
function nameKey(name: string): string {
  return name.normalize("NFC").trim().replace(/\s+/g, " ").toLocaleLowerCase();
}

/** Whoever on the roster, active or not, already has the name being typed; an active one first. */
export function namesakeOf(name: string, roster: readonly StaffView[]): StaffView | undefined {
  const key = nameKey(name);
  if (!key) return undefined;
  const same = roster.filter((member) => nameKey(member.name) === key);
  return same.find(({ active }) => active) ?? same[0];
}

/** Why a new member cannot be added yet, as the key of its text; none when they can. */
export function missingForNewMember(name: string, role: string): string | undefined {
  if (!name.trim()) return "missing_name";
  return role ? undefined : "missing_role";
}
