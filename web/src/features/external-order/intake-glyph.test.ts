import { describe, expect, it } from "vitest";
import type { IntakeHealth } from "@/services/intake/intake-health";
import type { ListingState } from "@/services/intake/listing-status";
import { alarmDue, glyphLook } from "./intake-glyph";

const at = (seconds: number) => seconds * 1000;

describe("the lost-bridge alarm", () => {
  it.each<[string, Parameters<typeof alarmDue>[0], boolean]>([
    [
      "while orders can arrive",
      { sinceMs: undefined, snoozedUntilMs: undefined, lastSoundMs: 0, nowMs: at(100) },
      false,
    ],
    [
      "in its first 30 s",
      { sinceMs: at(100), snoozedUntilMs: undefined, lastSoundMs: 0, nowMs: at(129) },
      false,
    ],
    ["from 30 s on", { sinceMs: at(100), snoozedUntilMs: undefined, lastSoundMs: 0, nowMs: at(130) }, true],
    [
      "within 30 s of the last",
      { sinceMs: at(100), snoozedUntilMs: undefined, lastSoundMs: at(130), nowMs: at(155) },
      false,
    ],
    [
      "30 s after the last",
      { sinceMs: at(100), snoozedUntilMs: undefined, lastSoundMs: at(130), nowMs: at(160) },
      true,
    ],
    ["while snoozed", { sinceMs: at(100), snoozedUntilMs: at(1900), lastSoundMs: 0, nowMs: at(400) }, false],
    [
      "once the snooze has passed",
      { sinceMs: at(100), snoozedUntilMs: at(1900), lastSoundMs: 0, nowMs: at(1900) },
      true,
    ],
  ])("%s", (_, moment, due) => {
    expect(alarmDue(moment)).toBe(due);
  });
});

describe("the glyph's listings", () => {
  const healthy: IntakeHealth = { active: true, severity: "ok", issues: [] };
  const streamDown: IntakeHealth = {
    active: true,
    severity: "warn",
    issues: [{ key: "stream_down", severity: "warn", values: {} }],
  };
  const rows = (...states: ListingState[]) => states.map((state) => ({ state }));

  it.each<[string, IntakeHealth, ListingState[], Omit<ReturnType<typeof glyphLook>, "count">]>([
    ["no listings yet", healthy, [], { severity: "ok", lines: [], allLive: true }],
    [
      "all reported, some closed",
      healthy,
      ["open", "open", "closed"],
      { severity: "ok", lines: ["2 of 3 listings open on the platform"], allLive: true },
    ],
    [
      "one taken offline outweighs a healthy bridge",
      healthy,
      ["open", "offline"],
      { severity: "error", lines: ["1 of 2 listings open on the platform"], allLive: true },
    ],
    [
      "partly reported, with one never reported and one unconfirmed",
      healthy,
      ["open", "closed", "unknown", "stale"],
      {
        severity: "warn",
        lines: [
          "1 of 2 reported listings open on the platform",
          "1 never reported",
          "Open/closed status unconfirmed: 1",
        ],
        allLive: false,
      },
    ],
    [
      "none reported says so once",
      healthy,
      ["unknown", "unknown"],
      {
        severity: "warn",
        lines: ["2 listings — the platforms have not reported yet whether they are open"],
        allLive: false,
      },
    ],
    [
      "only unconfirmed ones says so once",
      healthy,
      ["stale"],
      { severity: "warn", lines: ["Open/closed status unconfirmed: 1"], allLive: false },
    ],
    [
      "a stream down keeps its warning over open listings",
      streamDown,
      ["open"],
      { severity: "warn", lines: ["1 of 1 listings open on the platform"], allLive: false },
    ],
  ])("%s", (_, health, states, expected) => {
    const look = glyphLook(health, rows(...states));
    expect(look).toMatchObject(expected);
    const open = states.filter((state) => state === "open").length;
    expect(look.count).toEqual(states.length > 0 ? { open, total: states.length } : undefined);
  });
});
