import { beforeEach, expect, test, vi } from "vitest";
import { useSettingsStore } from "@/domain/settings";
import type { ServiceGate } from "@/domain/update/gate";
import { useUpdateState } from "@/domain/update/state";
import { isRequestMet, onTrigger, type Trigger } from "./automatic";

const feed = vi.hoisted(() => ({ checks: 0, installs: 0, available: "2.0.0" as string | null }));

vi.mock("@/domain/update/native", () => ({
  updater: {
    check: async () => {
      feed.checks += 1;
      return {
        status: "ok",
        data: {
          currentVersion: "1.9.3",
          available: feed.available,
          notes: null,
          publishedAt: null,
          endpoint: "",
        },
      };
    },
    install: async () => {
      feed.installs += 1;
      return { status: "ok", data: null };
    },
    onProgress: () => () => {},
  },
}));
vi.mock("@/native/bindings.gen", () => ({
  commands: { appRestart: async () => ({ status: "ok", data: null }), logWrite: async () => null },
}));

beforeEach(() => {
  Object.assign(feed, { checks: 0, installs: 0, available: "2.0.0" });
  useUpdateState.setState({ state: { phase: "idle" }, currentVersion: undefined }, true);
});

function venue(settings: Record<string, string>) {
  useSettingsStore.setState(new Map(Object.entries(settings)), true);
}

async function run(trigger: Trigger, gate: ServiceGate, now = 0) {
  const offered: string[] = [];
  await onTrigger(trigger, {
    offer: (version) => offered.push(version),
    readGate: async () => gate,
    now: () => now,
  });
  return { offered, installs: feed.installs, checks: feed.checks };
}

const clear: ServiceGate = { kind: "clear" };

test.each<[string, Record<string, string>, Trigger, ServiceGate, ReturnType<typeof Object>]>([
  [
    "boot, switched off",
    { "updates.autoCheck": "false" },
    "boot",
    clear,
    { checks: 0, installs: 0, offered: [] },
  ],
  ["boot, checking on its own", {}, "boot", clear, { checks: 1, installs: 0, offered: ["2.0.0"] }],
  [
    "boot, installing on its own",
    { "updates.autoInstall": "true" },
    "boot",
    clear,
    { checks: 1, installs: 1, offered: [] },
  ],
  [
    "the master asking a device that is switched off",
    { "updates.autoCheck": "false" },
    "master",
    clear,
    { checks: 1, installs: 1, offered: [] },
  ],
  [
    "the master asking over an open register",
    {},
    "master",
    { kind: "register_open" },
    { checks: 1, installs: 0, offered: ["2.0.0"] },
  ],
  [
    "the master asking over a gate not read",
    {},
    "master",
    { kind: "unread" },
    { checks: 1, installs: 0, offered: ["2.0.0"] },
  ],
])("%s", async (_, settings, trigger, gate, outcome) => {
  venue(settings);
  expect(await run(trigger, gate)).toEqual(outcome);
});

test("a second request within a minute reuses the answer, and a current build is offered nothing", async () => {
  venue({});
  feed.available = null;
  await run("master", clear, 1_000);
  expect(await run("master", clear, 60_000)).toEqual({ checks: 1, installs: 0, offered: [] });
  expect(await run("master", clear, 61_001)).toEqual({ checks: 2, installs: 0, offered: [] });
});

test.each([
  ["1.9.3", "2.0.0", false],
  ["2.0.0", "2.0.0", true],
  ["2.1.0", "2.0.0", true],
  ["2.0.0-beta.1", "2.0.0", true],
  ["1.9.3", null, false],
])("a device at %s asked for %s has met the request: %s", (running, asked, met) => {
  expect(isRequestMet(running, asked)).toBe(met);
});

test("a screen that faces guests is offered nothing, and installs and restarts only between guests", async () => {
  const restarts = vi.spyOn(
    await import("@/native/bindings.gen").then(({ commands }) => commands),
    "appRestart",
  );
  const quiet = { now: false, waits: 0 };
  const untilQuiet = async () => {
    quiet.waits += 1;
    while (!quiet.now) await new Promise((settle) => setTimeout(settle, 5));
  };
  const offered: string[] = [];
  const offer = (version: string) => offered.push(version);

  // Checking by itself with installing switched off, it leaves the update to staff and tells no guest.
  venue({});
  await onTrigger("boot", { offer, untilQuiet });
  expect({ checks: feed.checks, installs: feed.installs, offered, waits: quiet.waits }).toEqual({
    checks: 1,
    installs: 0,
    offered: [],
    waits: 0,
  });

  // Asked by the master while a guest orders, it waits; once the screen is idle it installs, then restarts.
  const asked = onTrigger("master", { offer, untilQuiet, now: () => 120_000 });
  await new Promise((settle) => setTimeout(settle, 30));
  expect(feed.installs).toBe(0);
  quiet.now = true;
  await asked;
  expect({ installs: feed.installs, offered, waits: quiet.waits }).toEqual({
    installs: 1,
    offered: [],
    waits: 2,
  });
  expect(restarts).toHaveBeenCalledTimes(1);
});
