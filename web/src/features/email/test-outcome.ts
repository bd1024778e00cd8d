// What became of Send test's message: the wait for its own send to end, given up only while others go first.

import { sleep } from "@/base/sleep";
import { unwrap } from "@/native/answer";
import { commands, type EmailOutboxRow } from "@/native/bindings.gen";

/**
 * How long Send test waits for its message's turn. Past it, and not yet sending, the message stands behind others
 * in the outbox, each perhaps waiting on a server that says nothing.
 */
export const TEST_PATIENCE_MS = 15_000;
/**
 * How long it waits for its own send once that has begun. The transport waits for a mail server as long as SMTP
 * asks, minutes for each answer, and the send goes on past this; the button only stops waiting for it.
 */
export const SEND_PATIENCE_MS = 60_000;
const LOOK_EVERY_MS = 500;

async function rowOf(id: string, recipient: string): Promise<EmailOutboxRow | undefined> {
  const rows = await unwrap(
    commands.emailOutboxList({ filter: { status: null, kind: null, recipient }, limit: 5, offset: 0 }),
  );
  return rows.find((row) => row.id === id);
}

/** Whether a send of the row is over: it went, failed for good, or waits to be tried again. */
const tried = (row: EmailOutboxRow | undefined) =>
  !!row && (row.status !== "pending" || row.lastError !== null);

/**
 * Starts a pass and answers the queued message once its own send is over, whatever the pass does after it, or
 * once the pass is over without it. Nothing when its send has not begun within `patienceMs`, or has not ended
 * within `sendPatienceMs` of beginning. `inHand` names the message that is being sent now.
 */
export async function outcomeOf(
  queued: Pick<EmailOutboxRow, "id" | "recipient">,
  pass: () => Promise<unknown>,
  inHand: () => string | undefined,
  patienceMs = TEST_PATIENCE_MS,
  sendPatienceMs = SEND_PATIENCE_MS,
): Promise<EmailOutboxRow | undefined> {
  let passOver = false;
  void pass().finally(() => {
    passOver = true;
  });
  const until = Date.now() + patienceMs;
  let begunAt: number | undefined;
  for (;;) {
    const over = passOver;
    // Asked before the row is read: a send that ends between the two is then found in the row.
    if (begunAt === undefined && inHand() === queued.id) begunAt = Date.now();
    const row = await rowOf(queued.id, queued.recipient);
    if (tried(row) || over) return row;
    if (begunAt === undefined ? Date.now() >= until : Date.now() >= begunAt + sendPatienceMs)
      return undefined;
    await sleep(LOOK_EVERY_MS);
  }
}
