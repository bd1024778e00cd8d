// What became of Send test's message: the wait for its own send to end, given up only while others go first.

import { sleep } from "@/base/sleep";
import { unwrap } from "@/native/answer";
import { commands, type EmailOutboxRow } from "@/native/bindings.gen";

/**
 * How long Send test waits for its message's turn: the ten seconds that the mail server has to answer each step,
 * and a little more. Past it, and not yet sending, the message stands behind others in the outbox, each perhaps
 * waiting on a server that says nothing. Once its own send has begun, Send test waits for that to end, however
 * long it takes within the transport's own limits.
 */
export const TEST_PATIENCE_MS = 15_000;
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
 * once the pass is over without it. Nothing when its send has not begun within `patienceMs`. `inHand` names the
 * message that is being sent now.
 */
export async function outcomeOf(
  queued: Pick<EmailOutboxRow, "id" | "recipient">,
  pass: () => Promise<unknown>,
  inHand: () => string | undefined,
  patienceMs = TEST_PATIENCE_MS,
): Promise<EmailOutboxRow | undefined> {
  let passOver = false;
  void pass().finally(() => {
    passOver = true;
  });
  const until = Date.now() + patienceMs;
  let begun = false;
  for (;;) {
    const over = passOver;
    // Asked before the row is read: a send that ends between the two is then found in the row.
    begun ||= inHand() === queued.id;
    const row = await rowOf(queued.id, queued.recipient);
    if (tried(row) || over) return row;
    if (!begun && Date.now() >= until) return undefined;
    await sleep(LOOK_EVERY_MS);
  }
}
