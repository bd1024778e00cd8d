// The kitchen's reminder of a pre-order: once, when the lead time before its wanted time has come, with a sound,
// and told on the venue's clock.

import { DEFAULT_PREP_MINUTES } from "@/domain/external-order/intake-config";
import { t } from "@/i18n";
import { type IntakeContext, orderName } from "./intake-context";

export async function remindPreorders(intake: IntakeContext): Promise<void> {
  const nowMs = intake.timers.now();
  for (const row of await intake.native.liveExternalOrders()) {
    if (!row.scheduledFor || row.status !== "accepted" || intake.preorderReminded.has(row.id)) continue;
    if (["ready", "picked_up", "completed"].includes(row.lastSyncedState ?? "")) continue;
    const leadMinutes = row.prepLeadMinutes ?? intake.autoAccept.prepTimeMinutes ?? DEFAULT_PREP_MINUTES;
    const wantedMs = Date.parse(row.scheduledFor);
    if (wantedMs - leadMinutes * 60_000 > nowMs) continue;
    intake.preorderReminded.add(row.id);
    const values = {
      order: orderName(row),
      time: wantedTime(wantedMs, nowMs, intake.zone),
      minutes: leadMinutes,
    };
    const overdue = nowMs > wantedMs;
    intake.signals.chime(overdue ? "overdueReminder" : "pendingReminder");
    intake.signals.notice({
      tone: overdue ? "warning" : "info",
      title: t(overdue ? "tessaron.intake.preorder_overdue" : "tessaron.intake.preorder_start", values),
      description: t(
        overdue ? "tessaron.intake.preorder_overdue_hint" : "tessaron.intake.preorder_start_hint",
        values,
      ),
      seconds: 30,
    });
  }
}

/** "Today 18:30", "Tomorrow 09:00", or the date and time further off, on the clock of `timeZone`. */
function wantedTime(wantedMs: number, nowMs: number, timeZone: string | undefined): string {
  const wanted = new Date(wantedMs);
  const time = wanted.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit", timeZone });
  const calendar = new Intl.DateTimeFormat("en-CA", { timeZone });
  const dayOf = (ms: number) => Date.parse(calendar.format(ms)) / 86_400_000;
  const days = dayOf(wantedMs) - dayOf(nowMs);
  if (days === 0) return t("tessaron.intake.day_today", { time });
  if (days === 1) return t("tessaron.intake.day_tomorrow", { time });
  if (days === -1) return t("tessaron.intake.day_yesterday", { time });
  return wanted.toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short", timeZone });
}
