import { expect, test } from "vitest";
import type { Event } from "@/native/bindings.gen";
import { confirmCommands, withCommandId } from "./unanswered";

const answered = (request: string) => withCommandId(request, async (id) => id);
const unanswered = (request: string) =>
  withCommandId<string>(request, (id) => Promise.reject(id)).catch(String);

test("a payment that is tried again after a lost answer keeps its id, once", async () => {
  const lost = await unanswered("pay 10");
  expect(await answered("pay 20")).not.toBe(lost);
  expect(await unanswered("pay 10")).toBe(lost);
  expect(await answered("pay 10")).toBe(lost);
  expect(await answered("pay 10")).not.toBe(lost);
});

test("a second coffee is a new command, when the first is under way or has appeared", async () => {
  const [first, second] = await Promise.all([answered("coffee"), answered("coffee")]);
  expect(second).not.toBe(first);

  const lost = await unanswered("coffee");
  confirmCommands({ commandId: lost } as Event);
  expect(await answered("coffee")).not.toBe(lost);
});
