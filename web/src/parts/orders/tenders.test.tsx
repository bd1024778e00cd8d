import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { commands } from "@/native/bindings.gen";
import { queryClient } from "@/native/query";
import { paidOrder, tender } from "./tender.fixture";
import { Tenders } from "./tenders";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, getBusinessDate: vi.fn() } };
});

const container = document.body.appendChild(document.createElement("div"));
afterEach(() => queryClient.clear());

it("names on a payment's Refund what would go back, not what was handed over", async () => {
  vi.mocked(commands.getBusinessDate).mockResolvedValue({ status: "ok", data: "2026-03-07" } as never);
  const order = paidOrder([
    tender("t1", "cash", 1000, { changeMinor: 230 }),
    tender("t2", "card", 900, { refundedMinor: 250 }),
  ]);
  const root = createRoot(container);
  await act(async () => root.render(<Tenders order={order} />));
  await vi.waitFor(() => expect(container.querySelectorAll("button")).toHaveLength(2));

  const buttons = [...container.querySelectorAll("button")].map((button) => button.textContent ?? "");
  expect(buttons[0]).toMatch(/^Refund .*7\.70/);
  expect(buttons[1]).toMatch(/^Refund .*6\.50/);
  expect(buttons.join(" ")).not.toMatch(/10\.00|9\.00/);
  act(() => root.unmount());
});

it("says a fiscal receipt is missing only where the venue's fiscal rules give the payment a number", async () => {
  vi.mocked(commands.getBusinessDate).mockResolvedValue({ status: "ok", data: "2026-03-08" } as never);
  const order = paidOrder([
    tender("t1", "cash", 1000, { fiscalPath: "daisy" }),
    // The Daisy rings cash only: the card terminal fiscalises the card.
    tender("t2", "card", 900, { fiscalPath: "daisy" }),
    tender("t3", "card", 800, { fiscalPath: "manual" }),
    tender("t4", "cash", 700, { fiscalPath: "daisy", fiscalReceiptRef: "17" }),
  ]);
  const root = createRoot(container);
  await act(async () => root.render(<Tenders order={order} />));

  // The cash on the Daisy and the card keyed in by hand; the card on the Daisy and the rung cash are in order.
  expect(container.textContent?.match(/No fiscal receipt/g)).toHaveLength(2);
  act(() => root.unmount());
});
