import { afterEach, beforeEach, expect, it, vi } from "vitest";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { outcomeOf, SEND_PATIENCE_MS, TEST_PATIENCE_MS } from "./test-outcome";

const outbox = vi.hoisted(() => ({ rows: [] as Partial<EmailOutboxRow>[] }));

vi.mock("@/native/bindings.gen", () => ({
  commands: {
    emailOutboxList: () => Promise.resolve({ status: "ok", data: outbox.rows.map((row) => ({ ...row })) }),
  },
}));

const queued = { id: "test", recipient: "manager@example.com" };
const waiting = { id: "test", status: "pending", lastError: null } as const;
const gaveUp = {
  ...waiting,
  lastError: "the mail server did not answer within 10s: server response timeout",
};

/** A pass that sends each of `steps` for its milliseconds, telling it as the drain does, then records `outcome`. */
function pass(steps: readonly (readonly [id: string, ms: number])[], outcome: Partial<EmailOutboxRow>) {
  let inHand: string | undefined;
  return {
    inHand: () => inHand,
    run: async () => {
      for (const [id, ms] of steps) {
        inHand = id;
        await new Promise((done) => setTimeout(done, ms));
        if (id === queued.id) outbox.rows = [outcome];
        inHand = undefined;
      }
    },
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  outbox.rows = [waiting];
});
afterEach(() => vi.useRealTimers());

it.each([
  // A server that answers each step in time but takes longer than the patience in all.
  ["at once, however long it takes", [["test", TEST_PATIENCE_MS + 20_000]], { ...waiting, status: "sent" }],
  [
    "just before its patience runs out",
    [
      ["receipt", TEST_PATIENCE_MS - 1_000],
      ["test", 10_000],
    ],
    gaveUp,
  ],
] as const)("waits for the end of its own send once that has begun %s", async (_, steps, outcome) => {
  const { inHand, run } = pass(steps, outcome);
  const answer = outcomeOf(queued, run, inHand);
  await vi.advanceTimersByTimeAsync(steps.reduce((sum, [, ms]) => sum + ms, 1_000));
  await expect(answer).resolves.toEqual(outcome);
});

it("stops waiting a minute into its own send to a server that keeps it waiting, and the send goes on", async () => {
  const { inHand, run } = pass([["test", SEND_PATIENCE_MS + 240_000]], { ...waiting, status: "sent" });
  let answered = false;
  const answer = outcomeOf(queued, run, inHand).finally(() => {
    answered = true;
  });
  await vi.advanceTimersByTimeAsync(SEND_PATIENCE_MS - 1_000);
  expect(answered).toBe(false);
  await vi.advanceTimersByTimeAsync(1_500);
  await expect(answer).resolves.toBeUndefined();
});

it("gives up at its patience while another message goes first", async () => {
  const { inHand, run } = pass(
    [
      ["receipt", TEST_PATIENCE_MS + 5_000],
      ["test", 10_000],
    ],
    gaveUp,
  );
  let answered = false;
  const answer = outcomeOf(queued, run, inHand).finally(() => {
    answered = true;
  });
  await vi.advanceTimersByTimeAsync(TEST_PATIENCE_MS - 1_000);
  expect(answered).toBe(false);
  await vi.advanceTimersByTimeAsync(1_500);
  await expect(answer).resolves.toBeUndefined();
});

it("answers the row as it stands once the pass is over without it", async () => {
  const answer = outcomeOf(
    queued,
    () => Promise.resolve(0),
    () => undefined,
  );
  await vi.advanceTimersByTimeAsync(1_000);
  await expect(answer).resolves.toEqual(waiting);
});
