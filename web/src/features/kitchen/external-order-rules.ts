// Platform orders that wait for a yes or a no, where the venue lets a station screen give it.

import { minutesAndSeconds } from "@/domain/calendar";
import { CHIMES, type Chime } from "@/domain/chimes";
import {
  type AcceptWindow,
  type AnswerDeadline,
  anyOverdue,
  CHIME_DEFAULTS,
  type ChimeSlot,
} from "@/domain/external-order/intake-config";
import { asChoice } from "@/domain/json-readers";
import type { ExternalOrderView, IntakeChimes } from "@/native/bindings.gen";

/** "4:05" until the deadline, rounded up, so that it shows 0:00 only once the time has run out. */
export function timeLeft({ at }: AnswerDeadline, nowMs: number): string {
  return minutesAndSeconds(Math.max(0, Math.ceil((Date.parse(at) - nowMs) / 1000)));
}

/** A decision asked of the platform that has not come back yet. */
export function decisionUnderWay(order: ExternalOrderView): boolean {
  return Boolean(order.decisionRequest && !order.decisionRequest.error);
}

/** The intake's sounds for orders that come in and wait. */
export type IntakeChime = Exclude<ChimeSlot, "disconnected">;

/** The venue's chime for the moment, when it names one that this screen has, else the usual one. */
export function intakeChime(chimes: IntakeChimes, which: IntakeChime): Chime {
  return asChoice(chimes[which], CHIMES) ?? CHIME_DEFAULTS[which];
}

export const REMINDER_CHECK_MS = 2_500;
const OVERDUE_EVERY_MS = 10_000;
const PENDING_EVERY_MS = 20_000;

/** Which reminder is due now, if any, given when the last one sounded. */
export function dueReminder(
  waiting: ExternalOrderView[],
  window: AcceptWindow,
  nowMs: number,
  lastMs: number,
): IntakeChime | undefined {
  if (waiting.length === 0) return undefined;
  const overdue = anyOverdue(waiting, window, nowMs);
  const every = overdue ? OVERDUE_EVERY_MS : PENDING_EVERY_MS;
  if (nowMs - lastMs < every) return undefined;
  return overdue ? "overdueReminder" : "pendingReminder";
}
