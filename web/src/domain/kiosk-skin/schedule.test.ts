import { describe, expect, it, vi } from "vitest";
import { useSettingsStore } from "@/domain/settings";
import { commands } from "@/native/bindings.gen";
import {
  nextSkinChange,
  ruleApplies,
  type SkinRule,
  scheduledSkin,
  scheduleMoment,
  skinSchedule,
} from "./schedule";

vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, getBusinessDate: vi.fn() } };
});

const a = "a".repeat(64);
const b = "b".repeat(64);
const rule = (fields: Partial<SkinRule>): SkinRule => ({
  id: "r",
  name: "Rule",
  skin: a,
  from: null,
  to: null,
  weekdays: [],
  hours: null,
  ...fields,
});
const at = (date: string, weekday: number, minute = 720) => ({ date, weekday, minute });

describe("the skin schedule", () => {
  it("applies yearly spans over the new year, and night hours on their business date", () => {
    const winter = rule({ from: "12-20", to: "01-06" });
    expect(
      [at("2026-12-31", 3), at("2027-01-02", 5), at("2027-01-07", 3)].map((m) => ruleApplies(winter, m)),
    ).toEqual([true, true, false]);
    const fridayNight = rule({ weekdays: [4], hours: { start: 22 * 60, end: 2 * 60 } });
    expect(ruleApplies(fridayNight, at("2026-12-25", 4, 23 * 60))).toBe(true);
    expect(ruleApplies(fridayNight, at("2026-12-25", 4, 60))).toBe(true);
    expect(ruleApplies(fridayNight, at("2026-12-25", 4, 3 * 60))).toBe(false);
    expect(ruleApplies(fridayNight, at("2026-12-26", 5, 23 * 60))).toBe(false);
  });

  it("wears the first rule that applies, passing over one whose skin is gone", () => {
    const rules = [rule({ id: "1", skin: b }), rule({ id: "2", skin: a })];
    expect(scheduledSkin(rules, undefined, [a, b], at("2026-01-01", 3)).rule?.id).toBe("1");
    expect(scheduledSkin(rules, undefined, [a], at("2026-01-01", 3)).rule?.id).toBe("2");
    expect(scheduledSkin(rules, b, [], at("2026-01-01", 3))).toEqual({ skin: b, rule: undefined });
  });

  it("drops rules that do not read whole, and finds the next change", () => {
    const stored = JSON.stringify([
      rule({ id: "ok", from: "2026-02-29" as string, to: "2026-03-01" }),
      rule({ id: "leap", from: "02-29", to: "03-01" }),
      rule({ id: "late", from: "2026-03-02", to: "2026-03-01" }),
      rule({ id: "mixed", from: "03-01", to: "2026-03-02" }),
      rule({ id: "hours", hours: { start: 60, end: 60 } }),
      rule({ id: "leap" }),
      { ...rule({ id: "days" }), weekdays: [6, 1, 1] },
    ]);
    expect(skinSchedule.parse(stored).map(({ id, weekdays }) => [id, weekdays])).toEqual([
      ["leap", []],
      ["days", [1, 6]],
    ]);
    const lunch = [rule({ hours: { start: 11 * 60, end: 14 * 60 } })];
    expect(nextSkinChange(lunch, undefined, [a], at("2026-01-05", 0, 12 * 60))).toMatchObject({
      skin: undefined,
      at: { date: "2026-01-05", minute: 14 * 60 },
    });
    expect(nextSkinChange(lunch, undefined, [a], at("2026-01-05", 0, 15 * 60))).toMatchObject({
      skin: a,
      at: { date: "2026-01-06", weekday: 1, minute: 11 * 60 },
    });
    expect(nextSkinChange([], undefined, [], at("2026-01-05", 0))).toBeUndefined();
  });

  it("never wears a rule more widely than it says when its limits do not read", () => {
    for (const odd of [{ weekdays: ["fri"] }, { hours: { start: "noon", end: 780 } }, { from: 1, to: 2 }]) {
      const stored = JSON.stringify([rule({ id: "plain", skin: b }), { ...rule({ id: "odd" }), ...odd }]);
      expect(skinSchedule.parse(stored).map(({ id }) => id)).not.toContain("odd");
    }
  });

  it("reads the minute on the venue's clock, not on the device's", async () => {
    useSettingsStore.setState(new Map([["venue.timezone", "Asia/Tbilisi"]]), true);
    vi.mocked(commands.getBusinessDate).mockResolvedValue({ status: "ok", data: "2026-12-31" } as never);
    // 21:30 UTC is 01:30 in Tbilisi, in the night of the 31st's business day.
    expect(await scheduleMoment(new Date("2026-12-31T21:30:00Z"))).toEqual(at("2026-12-31", 3, 90));
  });
});
