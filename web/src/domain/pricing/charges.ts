// The charges and discounts that orders get by themselves.

import type { ChargeDef } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asChoice, asInteger, asText, asTexts, type Fields } from "../json-readers";
import { defineSetting, documentSetting } from "../settings";

export const CHARGE_BASES = ["percent", "fixed_per_order", "fixed_per_guest"] as const;
export const CHARGE_CHANNELS = ["dine_in", "takeaway", "delivery"];

export interface Charge {
  id: string;
  label: string;
  kind: "charge" | "discount";
  basis: (typeof CHARGE_BASES)[number];
  percentBp?: number;
  amountMinor?: number;
  channels: string[];
  appliesToFixedCharges: boolean;
  removalRequiresApproval: boolean;
}

function readCharge(row: Kept<ChargeDef>): Charge {
  return {
    id: asText(row.id) ?? "",
    label: asText(row.label) ?? "",
    kind: row.kind === "discount" ? "discount" : "charge",
    basis: asChoice(row.basis, CHARGE_BASES) ?? "percent",
    percentBp: asInteger(row.percentBp),
    amountMinor: asInteger(row.amountMinor),
    channels: asTexts(row.channels),
    appliesToFixedCharges: row.appliesToFixedCharges !== false,
    removalRequiresApproval: row.removalRequiresApproval !== false,
  };
}

/** A stored row carries only the keys that apply to its kind and its basis. */
function storedCharge({ id, label, kind, basis, channels, ...charge }: Charge): Fields {
  const isDiscount = kind === "discount";
  const appliesToFixedCharges = isDiscount ? undefined : charge.appliesToFixedCharges;
  return {
    id,
    label: label.trim(),
    basis,
    channels,
    ...(isDiscount ? { kind } : { removalRequiresApproval: charge.removalRequiresApproval }),
    ...(basis === "percent"
      ? { percentBp: charge.percentBp, appliesToFixedCharges }
      : { amountMinor: charge.amountMinor }),
  };
}

const stored = documentSetting(venueSettings.charges, (rows) => rows.map(readCharge));

export const charges = defineSetting(stored, stored.parse, (rows) => JSON.stringify(rows.map(storedCharge)));
