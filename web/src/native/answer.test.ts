import { expect, test } from "vitest";
import { CommandError, unwrap } from "./answer";
import type { CommandFailure } from "./bindings.gen";
import { wrap } from "./wrap";

const refused: CommandFailure = {
  kind: "rejected",
  rejection: {
    code: "APPROVAL_REQUIRED",
    message: "a manager has to agree",
    permission: "order.void",
    reason: null,
  },
};

test("a command's own failure is an answer, and a broken call is thrown on", async () => {
  expect(await wrap(Promise.resolve(null))).toEqual({ status: "ok", data: null });
  expect(await wrap(Promise.reject(refused))).toEqual({ status: "error", error: refused });
  expect(await wrap(Promise.reject("Command get_ordr not found"))).toEqual({
    status: "error",
    error: "Command get_ordr not found",
  });
  const broken = new TypeError("Failed to fetch");
  await expect(wrap(Promise.reject(broken))).rejects.toBe(broken);
});

test("unwrapping throws a refusal with its rejection, and anything else with its words", async () => {
  const thrown = (failure: unknown) => unwrap(wrap(Promise.reject(failure))).catch((error: unknown) => error);

  const rejected = await thrown(refused);
  expect(rejected).toBeInstanceOf(CommandError);
  expect(rejected).toMatchObject({ message: "a manager has to agree", rejection: refused.rejection });

  const internal = await thrown({ kind: "internal", message: "master unreachable" });
  expect(internal).toMatchObject({ message: "master unreachable", rejection: undefined });

  const refusedCall = await thrown("invalid args `orderId` for command `get_order`: missing");
  expect(refusedCall).not.toBeInstanceOf(CommandError);
  expect(refusedCall).toMatchObject({ message: "invalid args `orderId` for command `get_order`: missing" });
});
