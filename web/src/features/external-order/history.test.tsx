import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { commands, type ExternalOrderView } from "@/native/bindings.gen";
import { queryClient } from "@/native/query";
import type { CardContext } from "./board-card";
import { row } from "./external-order.fixture";
import { History } from "./history";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return {
    ...real,
    commands: { ...real.commands, listExternalOrders: vi.fn(), listHistoryExternalOrders: vi.fn() },
  };
});

const container = document.body.appendChild(document.createElement("div"));
afterEach(() => {
  vi.clearAllMocks();
  queryClient.clear();
});

const ok = (data: ExternalOrderView[]) => ({ status: "ok", data }) as never;

/** An order last changed `minutes` ago, still being cooked or, `completed`, ended then. */
const order = (id: string, minutes: number, completed = false) => {
  const at = new Date(Date.now() - minutes * 60_000).toISOString();
  return row({
    id,
    status: "accepted",
    lastSyncedState: completed ? "completed" : "in_preparation",
    displayCode: id,
    customerName: null,
    totalMinor: 1300,
    receivedAt: at,
    updatedAt: at,
    stateHistory: completed ? [{ state: "completed", at }] : [],
  });
};

it("says that the history could not be read, rather than that it is empty, and reads it again on Retry", async () => {
  vi.mocked(commands.listHistoryExternalOrders)
    .mockResolvedValueOnce({
      status: "error",
      error: { kind: "internal", message: "the disk is full" },
    } as never)
    .mockResolvedValueOnce(ok([]));
  const root = createRoot(container);
  await act(async () => root.render(<History context={{} as CardContext} />));
  await vi.waitFor(() => expect(container.textContent).toContain("the disk is full"));
  expect(container.textContent).not.toContain("No finished platform orders");

  const retry = [...container.querySelectorAll("button")].find(
    (button) => button.textContent === "Try again",
  );
  await act(async () => retry?.click());
  await vi.waitFor(() => expect(container.textContent).toContain("No finished platform orders"));
  expect(commands.listHistoryExternalOrders).toHaveBeenCalledTimes(2);
  expect(container.textContent).not.toContain("the disk is full");
  act(() => root.unmount());
});

it("reads the day's orders alone, and reads on after the last one while the page shown is not full", async () => {
  // A full read of orders still being cooked, then the rest of the day: one that ended.
  const cooking = Array.from({ length: 100 }, (_, index) => order(`cook${index}`, index));
  vi.mocked(commands.listHistoryExternalOrders)
    .mockResolvedValueOnce(ok(cooking))
    .mockResolvedValueOnce(ok([order("ENDED", 200, true)]));
  const root = createRoot(container);
  await act(async () => root.render(<History context={{} as CardContext} />));
  await vi.waitFor(() => expect(container.textContent).toContain("#ENDED"));

  const dayAgo = Date.now() - 86_400_000;
  const [first, second] = vi.mocked(commands.listHistoryExternalOrders).mock.calls.map(([read]) => read);
  expect(Date.parse(first?.since ?? "")).toBeLessThanOrEqual(dayAgo);
  expect(Date.parse(first?.since ?? "")).toBeGreaterThan(dayAgo - 3_600_000);
  expect(first?.after).toBeUndefined();
  expect(second).toEqual({ ...first, after: { updatedAt: cooking[99]?.updatedAt, id: "cook99" } });
  expect(commands.listExternalOrders).not.toHaveBeenCalled();
  expect(container.textContent).not.toContain("cook");
  expect(container.textContent).not.toContain("Show more");
  act(() => root.unmount());
});

it("reads ten times at most for a search that matches nothing, and ten times more on Show more", async () => {
  // Full reads of ended orders, each older than the last, without end.
  let read = 0;
  vi.mocked(commands.listHistoryExternalOrders).mockImplementation(async () => {
    read += 1;
    return ok(
      Array.from({ length: 100 }, (_, index) => order(`R${read}x${index}`, read * 100 + index, true)),
    );
  });
  const root = createRoot(container);
  await act(async () => root.render(<History context={{} as CardContext} />));
  await vi.waitFor(() => expect(container.textContent).toContain("#R1x0"));
  expect(commands.listHistoryExternalOrders).toHaveBeenCalledTimes(1);

  const search = container.querySelector("input") as HTMLInputElement;
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(search, "nobody");
    search.dispatchEvent(new Event("input", { bubbles: true }));
  });
  // There are ended orders, none of those read so far matching: not "none yet".
  await vi.waitFor(() => expect(container.textContent).toContain("Nothing matches"));
  expect(container.textContent).not.toContain("No finished platform orders");
  expect(commands.listHistoryExternalOrders).toHaveBeenCalledTimes(10);

  const more = [...container.querySelectorAll("button")].find((button) => button.textContent === "Show more");
  await act(async () => more?.click());
  await vi.waitFor(() => expect(commands.listHistoryExternalOrders).toHaveBeenCalledTimes(20));
  await vi.waitFor(() => expect(container.textContent).toContain("Nothing matches"));
  expect(commands.listHistoryExternalOrders).toHaveBeenCalledTimes(20);
  act(() => root.unmount());
});
