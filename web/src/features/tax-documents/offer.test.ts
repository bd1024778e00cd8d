import { describe, expect, it } from "vitest";
import { heldBack } from "./offer";

describe("what holds documents back on this device", () => {
  const on = { inForce: true, permitted: true };
  it.each([
    [
      "an unread account is not said to be missing",
      { ...on, isMaster: true, credential: undefined },
      undefined,
    ],
    ["no account on the master", { ...on, isMaster: true, credential: null }, "not-configured"],
    ["an untested account", { ...on, isMaster: true, credential: { complete: false } }, "not-configured"],
    ["a complete account", { ...on, isMaster: true, credential: { complete: true } }, undefined],
    ["a terminal, whatever it holds", { ...on, isMaster: false, credential: undefined }, "not-master"],
    ["the module off", { ...on, inForce: false, isMaster: false, credential: null }, undefined],
    ["no permission", { ...on, permitted: false, isMaster: true, credential: null }, undefined],
  ] as const)("%s", (_, facts, held) => {
    expect(heldBack(facts)).toBe(held);
  });
});
