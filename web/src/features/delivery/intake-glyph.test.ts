import { describe, expect, it } from "vitest";
import { alarmDue } from "./intake-glyph";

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
