import { expect, it } from "vitest";
import { oneAtATime } from "./outbox-drain";

/** A pass that the test ends by hand, answering how many it was given, with a record of each that began. */
function heldPasses() {
  const begun: { args: number[]; end(): void }[] = [];
  const pass = oneAtATime(
    (settled: number) =>
      new Promise<number>((resolve) => {
        begun.push({ args: [settled], end: () => resolve(settled) });
      }),
  );
  return { pass, begun };
}

it("runs once more after a pass whatever was asked for during it, answering each call with that pass", async () => {
  const { pass, begun } = heldPasses();
  const first = pass(1);
  const during = [pass(2), pass(3)];
  expect(begun.map(({ args }) => args)).toEqual([[1]]);

  begun[0]?.end();
  expect(await first).toBe(1);
  // The messages queued meanwhile go now, not at the next minute: one pass for both asks, with the latest.
  expect(begun.map(({ args }) => args)).toEqual([[1], [3]]);
  begun[1]?.end();
  expect(await Promise.all(during)).toEqual([3, 3]);

  // With nothing running, a pass begins at once.
  const later = pass(4);
  expect(begun).toHaveLength(3);
  begun[2]?.end();
  expect(await later).toBe(4);
});

it("still runs the pass asked for when the one before it failed", async () => {
  let calls = 0;
  let fail: (error: Error) => void = () => {};
  const pass = oneAtATime(() => {
    calls += 1;
    return calls === 1 ? new Promise<number>((_, reject) => (fail = reject)) : Promise.resolve(7);
  });
  const first = pass();
  const during = pass();
  fail(new Error("the network went"));
  await expect(first).rejects.toThrow("the network went");
  expect(await during).toBe(7);
});
