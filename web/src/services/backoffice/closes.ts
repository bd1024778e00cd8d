// The daily close: built from the books, queued on the master, and pushed until the back office has it.

import type { ClosePayload, PushOutcome } from "@/domain/backoffice/adapter";
import { BACKOFFICE_QUERY } from "@/domain/backoffice/connection";
import { dates } from "@/domain/dates";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type CloseQueueRow, commands, type DailyCloseView } from "@/native/bindings.gen";
import { type NativeQuery, reload } from "@/native/query";
import { currentAdapter } from "./current-adapter";

/** Master only. */
export const closeQueueQuery: NativeQuery<CloseQueueRow[]> = {
  key: [BACKOFFICE_QUERY, "closes"],
  read: () => unwrap(commands.closeQueueList()),
};

export type ClosePush = PushOutcome & { businessDate: string };

function closePayload({ currencyMixed, ...view }: DailyCloseView, appVersion: string): ClosePayload {
  if (currencyMixed) {
    throw new Error(
      t("tessaron.backoffice.close_two_currencies", { date: dates().calendarDate(view.businessDate) }),
    );
  }
  return {
    ...view,
    currency: view.currency ?? undefined,
    currencyDigits: view.currencyDigits ?? undefined,
    vatMinor: null,
    charges: view.charges.map(({ chargeId, ...charge }) => ({ id: chargeId, ...charge })),
    payments: view.payments.map((payment) => ({ ...payment, platform: payment.platform ?? undefined })),
    itemSales: view.itemSales.map(({ brand, catalogItemId, daypart, qty, grossMinor, netMinor }) => ({
      brand,
      itemId: catalogItemId,
      daypart,
      qty,
      grossMinor,
      netMinor,
    })),
    appVersion,
  };
}

/** Queues the close of a date, or of today, in place of any earlier one. */
export async function buildDailyClose(businessDate: string | null = null): Promise<void> {
  const view = await unwrap(commands.getDailyClose(businessDate));
  const payload = closePayload(view, await commands.appVersion());
  const queued = await commands.closeQueuePut({
    businessDate: view.businessDate,
    payload: JSON.stringify(payload),
  });
  if (queued.status !== "ok") throw new Error("could not queue the close");
  await reload([BACKOFFICE_QUERY]);
}

/** Every date whose books the session wrote in, oldest first. */
async function datesOfSession(sessionId: string, closedOn: string): Promise<string[]> {
  const session = await unwrap(commands.getRegisterSession(sessionId));
  const openedOn = session?.businessDate ?? closedOn;
  const spanned = await unwrap(commands.tradingDatesAfter(openedOn));
  const settledLate = await unwrap(commands.datesSettledLate(sessionId));
  return [...new Set([closedOn, openedOn, ...spanned, ...settledLate])].sort();
}

/** A date that cannot be built does not hold up the others; the first failure is thrown at the end. */
export async function buildSessionCloses(sessionId: string, closedOn: string): Promise<void> {
  const failures: unknown[] = [];
  for (const date of await datesOfSession(sessionId, closedOn)) {
    await buildDailyClose(date).catch((error) => failures.push(error));
  }
  if (failures.length > 0) throw failures[0];
}

const QUEUE_OUTCOMES = { ok: "pushed", retryable: "retry", "needs-manager": "rejected" };

async function pushPending(): Promise<ClosePush[]> {
  const pending = (await closeQueueQuery.read()).filter(({ status }) => status === "pending");
  if (pending.length === 0) return [];

  const adapter = await currentAdapter();
  const pushes: ClosePush[] = [];
  for (const { businessDate, revision, payload } of pending) {
    const push = await adapter.pushClose(JSON.parse(payload));
    const detail = push.outcome === "ok" ? JSON.stringify(push.warnings) : push.reason;
    const recording = commands.closeQueueRecordAttempt({
      businessDate,
      revision,
      outcome: QUEUE_OUTCOMES[push.outcome],
      detail,
    });
    if (await unwrap(recording)) pushes.push({ ...push, businessDate });
  }
  await reload([BACKOFFICE_QUERY]);
  return pushes;
}

let lastRound: Promise<unknown> = Promise.resolve();

/**
 * Pushes what is pending, and answers how that went for each close that was not rebuilt meanwhile.
 * Rounds wait for one another, so that an old revision cannot overtake a new one on its way up.
 */
export function pushQueuedCloses(): Promise<ClosePush[]> {
  const round = lastRound.then(pushPending);
  lastRound = round.catch(() => {});
  return round;
}
