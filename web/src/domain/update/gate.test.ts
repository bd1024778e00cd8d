import { expect, test } from "vitest";
import type { Answer, OpenOrdersSummary, RegisterView } from "@/native/bindings.gen";
import { mayInstallByItself, type ServiceGate, serviceGateOf } from "./gate";

const failed = { status: "error", error: { kind: "internal", message: "internal error" } } as const;
const register = (open: boolean): Answer<RegisterView | null> => ({
  status: "ok",
  data: open ? ({ sessionId: "s1" } as RegisterView) : null,
});
const orders = (count: number): Answer<OpenOrdersSummary> => ({
  status: "ok",
  data: { count, unsettledMinor: 0, oldestDate: null },
});

test.each<[string, Answer<RegisterView | null>, Answer<OpenOrdersSummary>, ServiceGate]>([
  ["nothing open", register(false), orders(0), { kind: "clear" }],
  ["an open register, whatever the orders", register(true), orders(3), { kind: "register_open" }],
  ["open orders", register(false), orders(2), { kind: "open_orders", count: 2 }],
  ["the register unread", failed, orders(0), { kind: "unread" }],
  ["the orders unread", register(false), failed, { kind: "unread" }],
  [
    "a bare refusal of the call",
    register(false),
    { status: "error", error: "no such command" },
    { kind: "unread" },
  ],
])("the gate with %s", (_, registerAnswer, ordersAnswer, gate) => {
  expect(serviceGateOf(registerAnswer, ordersAnswer)).toEqual(gate);
});

const clear: ServiceGate = { kind: "clear" };

test.each<[string, boolean, string | undefined, string, ServiceGate, boolean]>([
  ["a newer version on a clear device", true, "1.10.0", "1.9.3", clear, true],
  ["the policy off", false, "1.10.0", "1.9.3", clear, false],
  ["no version known", true, undefined, "1.9.3", clear, false],
  ["the same version but for a pre-release suffix", true, "2.0.0-beta.1", "2.0.0", clear, false],
  ["an older version", true, "1.9.3", "1.10.0", clear, false],
  ["a register open", true, "1.10.0", "1.9.3", { kind: "register_open" }, false],
  ["open orders", true, "1.10.0", "1.9.3", { kind: "open_orders", count: 1 }, false],
  ["a gate that could not be read", true, "1.10.0", "1.9.3", { kind: "unread" }, false],
])("installs by itself with %s: %s", (_, autoInstall, offered, current, gate, expected) => {
  expect(mayInstallByItself({ autoInstall }, offered, current, gate)).toBe(expected);
});
