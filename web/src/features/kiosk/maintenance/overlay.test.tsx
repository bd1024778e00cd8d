import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { updater } from "@/domain/update/native";
import { commands } from "@/native/bindings.gen";
import { door } from "./door";
import { MaintenanceOverlay } from "./overlay";
import type { Delivery, MaintenanceRecord } from "./records";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("./door", () => ({
  door: { open: vi.fn(), engage: vi.fn(), leave: vi.fn(), power: vi.fn(), facts: vi.fn() },
}));

vi.mock("@/domain/update/native", () => ({ updater: { check: vi.fn(), install: vi.fn() } }));
const build = vi.hoisted(() => ({ canUpdate: true }));
vi.mock("@/domain/update/possible", () => ({ useUpdatePossible: () => build.canUpdate }));
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, appRestart: vi.fn() } };
});

let container: HTMLDivElement;
beforeEach(() => {
  container = document.body.appendChild(document.createElement("div"));
  vi.mocked(door.facts).mockResolvedValue({ name: "Kiosk by the door", localAddress: null } as never);
});
afterEach(() => {
  build.canUpdate = true;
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

async function openMenu() {
  vi.mocked(door.open).mockResolvedValue({ kind: "opened" });
  const shown = show();
  shown.tap("1");
  shown.tap("Enter");
  await shown.flush();
  return shown;
}

const ok = <T,>(data: T) => ({ status: "ok" as const, data });
const checked = (available: string | null) =>
  ok({ currentVersion: "1.0.0", available, notes: null, publishedAt: null, endpoint: "" });
const status = () => container.querySelector('[role="status"]:last-of-type')?.textContent;

it.each([
  [
    "an unreachable feed",
    { status: "error" as const, error: { kind: "internal", message: "x" } },
    "The update server could not be reached.",
  ],
  [
    "a feed that answered with an error",
    {
      status: "error" as const,
      error: { kind: "internal", message: "update check failed: the feed answered 503" },
    },
    "The update server was reached but answered with an error (503). Nothing has changed.",
  ],
  [
    "an update that does not verify",
    {
      status: "error" as const,
      error: { kind: "internal", message: "update check failed: the signature does not match" },
    },
    "The update server offers an update that could not be verified as ours, so it will not be installed. Nothing has changed.",
  ],
  ["no newer build", checked(null), "This is the newest version."],
  ["a call that never answered", new Error("the page went away"), "The update server could not be reached."],
])("a check that finds %s says so and offers no install", async (_, answer, text) => {
  if (answer instanceof Error) vi.mocked(updater.check).mockRejectedValue(answer);
  else vi.mocked(updater.check).mockResolvedValue(answer as never);
  const { tap, flush, button, root } = await openMenu();
  tap("Check for updates");
  await flush();
  expect(updater.check).toHaveBeenCalledWith(null);
  expect(status()).toBe(text);
  expect(button("Check for updates")).toBeDefined();
  act(() => root.unmount());
});

it("offers no update where the build cannot update itself", async () => {
  build.canUpdate = false;
  const { button, root } = await openMenu();
  expect(button("Test the printer")).toBeDefined();
  expect(button("Check for updates")).toBeUndefined();
  act(() => root.unmount());
});

it("installs the version found on a second tap, recorded before the install, and restarts into it", async () => {
  vi.mocked(updater.check).mockResolvedValue(checked("2.0.0"));
  const order: string[] = [];
  vi.mocked(updater.install).mockImplementation(async () => {
    order.push("install");
    return ok(null);
  });
  vi.mocked(commands.appRestart).mockImplementation(async () => {
    order.push("restart");
    return ok(null);
  });
  const { send, tap, flush, root } = await openMenu();
  send.mockImplementation(async (record) => {
    order.push(record.action);
    return "taken";
  });
  tap("Check for updates");
  await flush();
  tap("Install version 2.0.0");
  expect(updater.install).not.toHaveBeenCalled();
  tap("Tap again to confirm");
  await flush();
  await flush();
  expect(order).toEqual(["installed_update", "install", "restart"]);
  act(() => root.unmount());
});

it("a failed install says so, keeps this version running and can be tried again", async () => {
  vi.mocked(updater.check).mockResolvedValue(checked("2.0.0"));
  vi.mocked(updater.install).mockResolvedValue({
    status: "error",
    error: { kind: "internal", message: "update install failed: stalled" },
  } as never);
  const { tap, flush, button, root } = await openMenu();
  tap("Check for updates");
  await flush();
  tap("Install version 2.0.0");
  tap("Tap again to confirm");
  await flush();
  await flush();
  expect(status()).toBe("That did not work. Try again.");
  expect(commands.appRestart).not.toHaveBeenCalled();
  expect(button("Install version 2.0.0")?.disabled).toBe(false);
  act(() => root.unmount());
});
