import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { door } from "./door";
import { MaintenanceOverlay } from "./overlay";
import type { Delivery, MaintenanceRecord } from "./records";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("./door", () => ({
  door: { open: vi.fn(), engage: vi.fn(), leave: vi.fn(), power: vi.fn(), facts: vi.fn() },
}));

let container: HTMLDivElement;
beforeEach(() => {
  container = document.body.appendChild(document.createElement("div"));
  vi.mocked(door.facts).mockResolvedValue({ name: "Kiosk by the door", localAddress: null } as never);
});
afterEach(() => {
  container.remove();
  vi.clearAllMocks();
  localStorage.clear();
});

function later<T>() {
  let settle!: (value: T) => void;
  return { promise: new Promise<T>((resolve) => (settle = resolve)), settle };
}

function show() {
  const send = vi.fn(async (_record: MaintenanceRecord): Promise<Delivery> => "taken");
  const onClosed = vi.fn();
  const root = createRoot(container);
  act(() => root.render(<MaintenanceOverlay profile={undefined} live send={send} onClosed={onClosed} />));
  const button = (name: string) =>
    [...container.querySelectorAll("button")].find((found) => found.textContent?.trim() === name);
  const tap = (name: string) => act(() => button(name)?.click());
  const flush = () => act(async () => await Promise.resolve());
  return { send, onClosed, button, tap, flush, root };
}

it("closes once, with one record, however often Back is tapped while the lock is put back", async () => {
  vi.mocked(door.open).mockResolvedValue({ kind: "opened" });
  const relock = later<null>();
  vi.mocked(door.engage).mockReturnValue(relock.promise);
  const { send, onClosed, tap, flush, root } = show();
  tap("1");
  tap("Enter");
  await flush();
  expect(send.mock.calls.map(([record]) => record.action)).toEqual(["unlocked"]);

  tap("Back to ordering");
  tap("Back to ordering");
  await act(async () => relock.settle(null));
  expect(door.engage).toHaveBeenCalledTimes(1);
  expect(send.mock.calls.map(([record]) => record.action)).toEqual(["unlocked", "back_to_ordering"]);
  expect(onClosed).toHaveBeenCalledTimes(1);
  act(() => root.unmount());
});

it("cannot be cancelled while the code is being checked, so the door never opens behind a closed pad", async () => {
  const check = later<{ kind: "opened" }>();
  vi.mocked(door.open).mockReturnValue(check.promise);
  const { button, tap, onClosed, root } = show();
  tap("4");
  tap("Enter");
  expect(button("Cancel")?.disabled).toBe(true);
  tap("Cancel");
  expect(onClosed).not.toHaveBeenCalled();
  await act(async () => check.settle({ kind: "opened" }));
  expect(button("Cancel")).toBeUndefined();
  expect(button("Back to ordering")).toBeDefined();
  act(() => root.unmount());
});
