import { venueSettings } from "@/native/settings.gen";
import { asInteger } from "../json-readers";
import { documentSetting } from "../settings";

export interface CashRounding {
  enabled: boolean;
  incrementMinor: number;
}

export const cashRounding = documentSetting(venueSettings.cashRounding, (stored): CashRounding => {
  const { enabled, incrementMinor } = stored;
  const step = asInteger(incrementMinor, 1);
  // Without a usable step the engine does not round, so neither may the screen.
  return { enabled: enabled === true && step !== undefined, incrementMinor: step ?? 5 };
});

/** To the nearest step, half a step going away from zero. */
export function roundCash(minor: number, { enabled, incrementMinor: step }: CashRounding): number {
  if (!enabled || step <= 1) return minor;
  const rounded = Math.floor((Math.abs(minor) + Math.floor(step / 2)) / step) * step;
  return minor < 0 && rounded > 0 ? -rounded : rounded;
}

/** What is asked for in cash when `dueMinor` is left to pay. */
export function cashDue(dueMinor: number, rounding: CashRounding): number {
  return roundCash(Math.max(0, dueMinor), rounding);
}

/** `bp` basis points of an amount, rounded half up. Exact even where the product outgrows a double. */
export function basisPointsOf(minor: number, bp: number): number {
  const scaled = BigInt(minor) * BigInt(bp) + 5000n;
  const roundedDown = scaled < 0n ? scaled - 9999n : scaled;
  return Number(roundedDown / 10000n);
}
