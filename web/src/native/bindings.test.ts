import { beforeEach, describe, expect, test, vi } from "vitest";
import { commands } from "./bindings.gen";

const sent = vi.hoisted(() => ({ calls: [] as [string, Record<string, unknown>][] }));

vi.mock("./transport", () => ({
  invoke: (command: string, args: Record<string, unknown> = {}) => {
    sent.calls.push([command, args]);
    return Promise.resolve(null);
  },
}));

beforeEach(() => {
  sent.calls = [];
});

describe("a command's arguments", () => {
  test("cross in the order of the declaration, with null for each optional one left out", async () => {
    await commands.staffUpdate({ actorStaffId: "s9", active: false, id: "s1" });
    await commands.getOrder("o1");

    const [[command, args], [single, argument]] = sent.calls as [[string, object], [string, object]];
    expect(command).toBe("staff_update");
    expect(Object.entries(args)).toEqual([
      ["id", "s1"],
      ["name", null],
      ["role", null],
      ["active", false],
      ["avatarUrl", null],
      ["actorStaffId", "s9"],
    ]);
    expect([single, argument]).toEqual(["get_order", { orderId: "o1" }]);
  });

  test("are named, so that one put in another's place does not compile", () => {
    const wrong = [
      // @ts-expect-error texts given by position can trade places unseen, so two or more go by name
      () => commands.staffUpdate("s1", null, null, false, null, "s9"),
      // @ts-expect-error a key that the command does not take, in place of the one it needs
      () => commands.staffUpdate({ id: "s1", active: false, actorId: "s9" }),
      // @ts-expect-error the switch and the name trade places
      () => commands.staffUpdate({ id: "s1", name: false, active: "Ana", actorStaffId: "s9" }),
      // @ts-expect-error who acts may not be left out
      () => commands.staffUpdate({ id: "s1", active: false }),
      // @ts-expect-error a single argument is passed as itself
      () => commands.getOrder({ orderId: "o1" }),
    ];
    expect(wrong).toHaveLength(5);
  });
});
