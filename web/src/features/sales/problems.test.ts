import { expect, it } from "vitest";
import type { PaymentMethod } from "@/domain/pricing/payment-methods";
import { readTerminalFile, terminalFile } from "./payments/terminal-file";
import { methodProblems, priceListProblems } from "./problems";

const card: PaymentMethod = { id: "card", label: "Card", kind: "card", enabled: true };

it.each<[PaymentMethod[], string]>([
  [[], "a venue needs at least one payment option"],
  [
    [{ ...card, enabled: false }],
    "at least one payment option must be switched on — nothing could be paid for otherwise",
  ],
  [
    [card, { ...card, id: "other", label: " card" }],
    'two payment options are both called "card" — nobody could tell them apart',
  ],
  [[{ ...card, surcharge: { basis: "percent", percentBp: 10001 } }], '"Card" needs a fee between 0 and 100%'],
  [
    [{ ...card, terminalId: "gone" }],
    '"Card" is set to a terminal that no longer exists — pick another or clear it',
  ],
])("refuses the payment options %j", (methods, problem) => {
  expect(methodProblems(methods, [])).toEqual([problem]);
});

it("refuses a percentage on a list in another currency", () => {
  expect(
    priceListProblems([{ id: "a", name: "Tourists", currency: "USD", adjustBp: 1000, prices: {} }]),
  ).toEqual([
    "Tourists: a list in another currency cannot use a percentage adjustment — set its prices per item",
  ]);
});

it("carries a terminal through its file, and refuses other files", () => {
  const terminal = {
    id: "a",
    label: "Bar",
    driver: "acme",
    ownerDeviceId: "till-2",
    settings: { port: "9100" },
  };
  expect(readTerminalFile(terminalFile(terminal))).toMatchObject({
    terminal: { label: "Bar", driver: "acme", ownerDeviceId: "master", settings: { port: "9100" } },
    notes: ['it names the "acme" driver, which this version does not have — the settings were kept'],
  });
  expect(() => readTerminalFile("[]")).toThrow("that file does not contain a payment terminal");
  expect(() => readTerminalFile('{"kind":"tessaron.payment-terminal","version":2}')).toThrow("(format 2)");
});
