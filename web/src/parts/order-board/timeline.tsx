import { useState } from "react";
import { useDates, useNow } from "@/domain/dates";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { useT } from "@/i18n";
import { cn } from "@/ui";
import { ago, gap, stepDuration } from "./times";

const STEPS = ["pending", "accepted", "in_preparation", "ready", "picked_up", "completed"] as const;

/** When the order reached each step; accepted and in preparation come at once here when only one is known. */
function stepTimes(order: BoardOrder): Partial<Record<(typeof STEPS)[number], number>> {
  const times: Partial<Record<(typeof STEPS)[number], number>> = {};
  for (const { state, at } of order.stateHistory) {
    const ms = Date.parse(at);
    if (Number.isNaN(ms) || !STEPS.includes(state as never)) continue;
    times[state as (typeof STEPS)[number]] ??= ms;
  }
  if (times.in_preparation !== undefined) times.accepted ??= times.in_preparation;
  return times;
}

/** The order's steps so far, with when each was reached and how long it took. */
export function Timeline({ order }: { order: BoardOrder }) {
  const t = useT("tessaron.order_board");
  const dates = useDates();
  const nowMs = useNow(30_000);
  const [opened, setOpened] = useState<string>();
  if (order.state === "rejected" || order.state === "cancelled")
    return (
      <p className="font-bold text-status-danger-fg">
        {order.state === "rejected" ? t("final_rejected") : t("final_cancelled")}
      </p>
    );
  const times = stepTimes(order);
  const reached = STEPS.filter((step) => times[step] !== undefined);
  const current = reached.at(-1);
  return (
    <ol className="flex flex-col gap-1">
      {STEPS.map((step, index) => {
        const at = times[step];
        const previous = index > 0 ? times[STEPS[index - 1] as (typeof STEPS)[number]] : undefined;
        const next = STEPS.slice(index + 1)
          .map((later) => times[later])
          .find((ms) => ms !== undefined);
        const open = opened === step;
        return (
          <li key={step}>
            <button
              type="button"
              aria-expanded={open}
              className="flex min-h-9 w-full items-center gap-2 rounded-md px-1 text-start hover:bg-fg/5"
              onClick={() => setOpened(open ? undefined : step)}
            >
              <span
                className={cn(
                  "grid size-6 shrink-0 place-items-center rounded-full border font-bold text-xs",
                  at !== undefined && "border-status-ok-border bg-status-ok-surface text-status-ok-fg",
                )}
              >
                {at !== undefined ? "✓" : index + 1}
              </span>
              <span className={cn("flex-1 font-semibold", at === undefined && "text-fg-muted")}>
                {t(`state_${step}`)}
              </span>
              {at !== undefined && (
                <span className="text-caption text-fg-muted tabular-nums">
                  {dates.time(new Date(at).toISOString())} · {ago(at, nowMs)}
                  {previous !== undefined && ` · ${gap(at - previous)}`}
                </span>
              )}
            </button>
            {open && (
              <p className="ps-9 text-caption text-fg-muted">
                {at === undefined
                  ? t("not_reached")
                  : step === current
                    ? t("spent_so_far", {
                        when: dates.dateTime(new Date(at).toISOString()),
                        spent: stepDuration(nowMs - at),
                      })
                    : t("spent_in_step", {
                        when: dates.dateTime(new Date(at).toISOString()),
                        spent: stepDuration((next ?? nowMs) - at),
                      })}
                {step === "pending" &&
                  order.acceptDeadline &&
                  ` · ${t("answer_by", { time: dates.time(order.acceptDeadline) })}`}
                {step === "ready" &&
                  order.scheduledFor &&
                  ` · ${t("scheduled_for", { time: dates.dateTime(order.scheduledFor) })}`}
              </p>
            )}
          </li>
        );
      })}
    </ol>
  );
}
