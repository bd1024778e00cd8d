// The details of a stock unit as they are edited, and the change that saving them sends.

import { parseQuantity, plainQuantity } from "@/domain/measures";
import type { InventoryUpdateUnitPayload, StockUnitView } from "@/native/bindings.gen";

export interface DetailsForm {
  name: string;
  unit: string;
  location: string;
  pack: string;
  packCode: string;
  reorder: string;
  par: string;
}

export type DetailsProblem = "name" | "pack" | "reorder" | "par" | "par_below_reorder";

export function detailsFormOf(unit: StockUnitView): DetailsForm {
  const quantity = (milli: number | null) => (milli === null ? "" : plainQuantity(milli));
  return {
    name: unit.name ?? "",
    unit: unit.unit ?? "",
    location: unit.location ?? "",
    pack: quantity(unit.packMilli),
    packCode: unit.packCode ?? "",
    reorder: quantity(unit.reorderMilli),
    par: quantity(unit.parMilli),
  };
}

/** Empty is 0, which clears the level; otherwise a number of at least `least`. */
function levelOf(text: string, above: boolean): number | undefined {
  if (text.trim() === "") return 0;
  const milli = parseQuantity(text);
  if (milli === undefined || milli < 0 || (above && milli === 0)) return undefined;
  return milli;
}

/** Only what changed, or the first problem that stops it being saved. */
export function detailsChange(
  unit: StockUnitView,
  form: DetailsForm,
  locations: boolean,
): { change: Omit<InventoryUpdateUnitPayload, "stockUnitId"> } | { problem: DetailsProblem } {
  const custom = unit.catalogItemId === null;
  const name = form.name.trim();
  if (custom && !name) return { problem: "name" };
  const packMilli = levelOf(form.pack, true);
  if (packMilli === undefined) return { problem: "pack" };
  const reorderMilli = levelOf(form.reorder, false);
  if (reorderMilli === undefined) return { problem: "reorder" };
  const parMilli = levelOf(form.par, false);
  if (parMilli === undefined) return { problem: "par" };
  if (reorderMilli > 0 && parMilli > 0 && parMilli < reorderMilli) return { problem: "par_below_reorder" };

  const change: Omit<InventoryUpdateUnitPayload, "stockUnitId"> = {};
  if (custom && name !== (unit.name ?? "")) change.name = name;
  if (form.unit !== (unit.unit ?? "")) change.unit = form.unit;
  if (locations && form.location.trim() !== (unit.location ?? "")) change.location = form.location.trim();
  if (packMilli !== (unit.packMilli ?? 0)) change.packMilli = packMilli;
  const packCode = form.packCode.replace(/\s+/g, "");
  if (packCode !== (unit.packCode ?? "")) change.packCode = packCode;
  if (reorderMilli !== (unit.reorderMilli ?? 0)) change.reorderMilli = reorderMilli;
  if (parMilli !== (unit.parMilli ?? 0)) change.parMilli = parMilli;
  return { change };
}
