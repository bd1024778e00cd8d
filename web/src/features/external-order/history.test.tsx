import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { commands } from "@/native/bindings.gen";
import type { CardContext } from "./board-card";
import { History } from "./history";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, listExternalOrders: vi.fn() } };
});

const container = document.body.appendChild(document.createElement("div"));
afterEach(() => vi.clearAllMocks());

it("says that the history could not be read, rather than that it is empty, and reads it again on Retry", async () => {
  vi.mocked(commands.listExternalOrders)
    .mockResolvedValueOnce({
      status: "error",
      error: { kind: "internal", message: "the disk is full" },
    } as never)
    .mockResolvedValueOnce({ status: "ok", data: [] } as never);
  const root = createRoot(container);
  await act(async () => root.render(<History context={{} as CardContext} />));
  await vi.waitFor(() => expect(container.textContent).toContain("the disk is full"));
  expect(container.textContent).not.toContain("No finished platform orders");

  const retry = [...container.querySelectorAll("button")].find(
    (button) => button.textContent === "Try again",
  );
  await act(async () => retry?.click());
  await vi.waitFor(() => expect(container.textContent).toContain("No finished platform orders"));
  expect(commands.listExternalOrders).toHaveBeenCalledTimes(2);
  expect(container.textContent).not.toContain("the disk is full");
  act(() => root.unmount());
});
