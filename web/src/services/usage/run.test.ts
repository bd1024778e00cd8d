import { beforeEach, describe, expect, it, vi } from "vitest";
import type { UsageReport } from "./report";
import { runUsageReport } from "./run";

const native = vi.hoisted(() => ({
  profile: { role: "master", training: false } as { role: string; training?: boolean } | null,
  config: {} as Record<string, string>,
  store: new Map<string, unknown>(),
  /** One answer per send, in order: a status, or a failure's text. */
  answers: [] as (number | string)[],
  sent: [] as string[],
  refuse: new Set<string>(),
  logged: [] as string[],
}));

vi.mock("@/native/bindings.gen", async (actual) => {
  const ok = (data: unknown) => Promise.resolve({ status: "ok", data });
  const maybe = (name: string, data: unknown) =>
    native.refuse.has(name)
      ? Promise.resolve({ status: "error", error: { kind: "internal", message: "internal error" } })
      : ok(data);
  return {
    ...(await actual<typeof import("@/native/bindings.gen")>()),
    commands: {
      logWrite: (entry: { level: string; message: string }) => {
        native.logged.push(`${entry.level} ${entry.message}`);
        return ok(null);
      },
      getDeviceProfile: () => Promise.resolve(native.profile),
      getVenueConfig: (key: string) => maybe("getVenueConfig", native.config[key] ?? null),
      telemetryInstall: () =>
        maybe("telemetryInstall", {
          installId: "0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6",
          createdAt: "2026-03-01T00:00:00Z",
          os: "linux",
          arch: "x86_64",
        }),
      telemetryActivity: () => maybe("telemetryActivity", "idle"),
      telemetrySizes: () => maybe("telemetrySizes", { catalogItems: 50, staff: 5 }),
      listDevices: () => maybe("listDevices", [{ id: "master", active: true }]),
      storeGet: (key: string) => ok(native.store.get(key) ?? null),
      storeSet: ({ key, value }: { key: string; value: unknown }) => {
        native.store.set(key, value);
        return ok(null);
      },
      storeRemove: (key: string) => {
        native.store.delete(key);
        return ok(null);
      },
      telemetrySend: ({ report }: { report: string }) => {
        native.sent.push(report);
        const answer = native.answers.shift() ?? 200;
        return typeof answer === "number"
          ? ok(answer)
          : Promise.resolve({ status: "error", error: { kind: "failed", message: answer } });
      },
    },
  };
});
vi.mock("@/domain/backoffice/connection", () => ({ syncAdapterKind: () => Promise.resolve("standalone") }));

const NOW = new Date("2026-03-14T12:00:00Z");
const run = () =>
  runUsageReport({
    appVersion: "0.4.1",
    skin: "tessaron",
    channel: "tessaron-stable",
    uiLanguage: "en",
    osLanguage: "en",
    now: () => NOW,
  });
const queued = (day: string) => ({ v: 1, sentAt: `2026-03-${day}T12:00:00.000Z` }) as UsageReport;
const sentDays = () => native.sent.map((text) => (JSON.parse(text) as UsageReport).sentAt.slice(0, 10));

beforeEach(() => {
  native.profile = { role: "master", training: false };
  native.config = {};
  native.store = new Map();
  native.answers = [];
  native.sent = [];
  native.refuse = new Set();
  native.logged = [];
});

describe("a run", () => {
  it("sends nothing from a replica or a training venue", async () => {
    native.store.set("telemetry_queue", [queued("12")]);
    for (const profile of [{ role: "terminal" }, { role: "master", training: true }, null]) {
      native.profile = profile;
      expect(await run()).toBe("not_master");
    }
    expect(native.sent).toEqual([]);
    expect(native.store.has("telemetry_last")).toBe(false);
  });

  it("switched off, sends nothing and empties the queue", async () => {
    native.store.set("telemetry_queue", [queued("12"), queued("13")]);
    native.config["telemetry.enabled"] = "false";
    expect(await run()).toBe("off");
    expect(native.sent).toEqual([]);
    expect(native.store.has("telemetry_queue")).toBe(false);
  });

  it("sends nothing while the switch cannot be read, and keeps the queue for a later run", async () => {
    native.store.set("telemetry_queue", [queued("12")]);
    native.refuse.add("getVenueConfig");
    expect(await run()).toBe("unavailable");
    expect(native.sent).toEqual([]);
    expect(native.store.get("telemetry_queue")).toEqual([queued("12")]);
  });

  it("needs the install's identity and activity, but not its sizes", async () => {
    native.refuse.add("telemetrySizes");
    expect(await run()).toBe("sent");
    expect(JSON.parse(native.sent[0] ?? "{}")).toMatchObject({ catalogSize: "0", staffSize: "0" });
    native.refuse.add("telemetryActivity");
    expect(await run()).toBe("unavailable");
    expect(native.sent).toHaveLength(1);
  });

  it("sends the queue oldest first, and stops at the first report that is not accepted", async () => {
    native.store.set("telemetry_queue", [queued("12"), queued("14"), queued("11")]);
    native.answers = [200, 500];
    expect(await run()).toBe("failed");
    expect(sentDays()).toEqual(["2026-03-11", "2026-03-12"]);
    const left = native.store.get("telemetry_queue") as UsageReport[];
    expect(left.map((report) => report.sentAt.slice(0, 10))).toEqual(["2026-03-12", "2026-03-14"]);
    expect(left[1]?.activity).toBe("idle");
    expect(native.store.get("telemetry_last")).toEqual({
      at: "2026-03-14T12:00:00.000Z",
      outcome: "failed",
      payload: left[1],
    });
    expect(native.logged.filter((line) => line.includes("telemetry"))).toEqual([]);

    native.answers = [200, "timed out after 8000 ms"];
    expect(await run()).toBe("failed");
    expect(native.logged).toContainEqual(
      expect.stringMatching(/^debug telemetry: not sent \(timed out after 8000 ms\)/),
    );

    expect(await run()).toBe("sent");
    expect(native.store.get("telemetry_queue")).toEqual([]);
    expect(native.store.get("telemetry_last")).toMatchObject({ outcome: "sent" });
  });
});
