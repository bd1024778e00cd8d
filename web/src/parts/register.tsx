// The register session, as the frame and the till's screens see it.

import { useBusinessDate } from "@/domain/business-date";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type RegisterView } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
import { cn, TONE_FILL } from "@/ui";

/** The open session, or `null` while the register is closed. Its live figures are as of the last read. */
export const openRegisterQuery: NativeQuery<RegisterView | null> = {
  key: ["register", "open"],
  read: () => unwrap(commands.getRegister()),
  reloadOn: ["register."],
  refreshMs: 60_000,
};

/** The line under the navigation's "Register". */
export function RegisterStatus() {
  const t = useT("tessaron.shell");
  const session = useNative(openRegisterQuery).data;
  const today = useBusinessDate();
  if (session === undefined) return null;
  if (session === null) return t("register_closed");

  const earlier = today !== undefined && session.businessDate !== today;
  return (
    <span className="flex items-center gap-1.5">
      <span className={cn("size-1.5 rounded-full", TONE_FILL[earlier ? "warn" : "ok"])} />
      {t(earlier ? "register_earlier_day" : "register_open")}
    </span>
  );
}
