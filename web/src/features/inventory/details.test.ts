import { describe, expect, it } from "vitest";
import type { StockUnitView } from "@/native/bindings.gen";
import { detailsChange, detailsFormOf } from "./details";
import { stockUnit } from "./stock-unit.fixture";

const unit = (patch: Partial<StockUnitView> = {}) => stockUnit({ packMilli: 25000, ...patch });

describe("editing a unit's details", () => {
  it("sends only what changed, a cleared pack as 0 and a pack code without its spaces", () => {
    const form = detailsFormOf(unit());
    expect(detailsChange(unit(), { ...form, reorder: "10" }, true)).toEqual({
      change: { reorderMilli: 10000 },
    });
    expect(detailsChange(unit(), { ...form, pack: "" }, true)).toEqual({ change: { packMilli: 0 } });
    expect(detailsChange(unit(), { ...form, packCode: " 12 345 " }, true)).toEqual({
      change: { packCode: "12345" },
    });
    expect(detailsChange(unit(), form, true)).toEqual({ change: {} });
    // A product's own unit keeps the catalog's name, and the place is not sent while places are off.
    expect(
      detailsChange(unit({ catalogItemId: "x" }), { ...form, name: "", location: "Cellar" }, false),
    ).toEqual({
      change: {},
    });
  });

  it.each([
    [{ reorder: "10", par: "5" }, "par_below_reorder"],
    [{ pack: "0" }, "pack"],
    [{ par: "-1" }, "par"],
    [{ reorder: "x" }, "reorder"],
    [{ name: "  " }, "name"],
  ])("refuses %j with %s", (patch, problem) => {
    expect(detailsChange(unit(), { ...detailsFormOf(unit()), ...patch }, true)).toEqual({ problem });
  });

  it("takes equal levels, and an order-up-to level without a reorder point", () => {
    const form = detailsFormOf(unit());
    expect(detailsChange(unit(), { ...form, reorder: "5", par: "5" }, true)).toEqual({
      change: { reorderMilli: 5000, parMilli: 5000 },
    });
    expect(detailsChange(unit({ reorderMilli: 10000 }), { ...form, reorder: "", par: "5" }, true)).toEqual({
      change: { reorderMilli: 0, parMilli: 5000 },
    });
  });
});
