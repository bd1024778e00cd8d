import { describe, expect, it } from "vitest";
import { availabilityEdit, returnInstant } from "./availability";

describe("an availability change", () => {
  const zone = "Europe/Tallinn";

  it("returns at the next time the listing's clock shows, today or else tomorrow", () => {
    const evening = Date.parse("2026-03-02T20:00:00+02:00");
    expect(returnInstant(zone, "04:00", evening)).toBe(Date.parse("2026-03-03T04:00:00+02:00"));
    expect(returnInstant(zone, "21:30", evening)).toBe(Date.parse("2026-03-02T21:30:00+02:00"));
    expect(returnInstant(zone, "4:00", evening)).toBeUndefined();
  });

  it.each([
    ["available", true, { sku: "a", availability: "available" }],
    ["hidden", true, { sku: "a", availability: "hidden" }],
    ["sold_out", true, { sku: "a", availability: "unavailable" }],
    ["today", true, { sku: "a", availability: "unavailable", availableAt: "2026-03-03T02:00:00.000Z" }],
    ["available", false, { sku: "a", active: true }],
    ["sold_out", false, { sku: "a", active: false }],
  ] as const)("%s with a schedule %s", (choice, scheduled, edit) => {
    expect(availabilityEdit("a", choice, scheduled, Date.parse("2026-03-03T04:00:00+02:00"))).toEqual(edit);
  });
});
