// The ways of paying that the venue offers, and the fees that they carry.

import { t } from "@/i18n";
import type { PaymentMethodDef, SurchargeDef, SurchargeGateDef, TenderMethod } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asChoice, asInteger, asText } from "../json-readers";
import { documentSetting } from "../settings";
import { basisPointsOf } from "./rounding";

/** A platform's payments come with its orders, never by a method of the venue's own. */
export type PaymentMethodKind = Exclude<TenderMethod, "platform">;

const KINDS = ["cash", "card", "other"] as const satisfies readonly PaymentMethodKind[];
const DIRECTIONS = ["at_or_above", "below"] as const;

type Amounts = { [Key in "percentBp" | "amountMinor"]-?: NonNullable<SurchargeDef[Key]> };

/** A fee as the stored one reads once its words are known: the amount that its basis takes is there. */
export type Surcharge = {
  label?: string;
  /** The order totals that the fee applies to; without it, all. */
  gate?: Omit<SurchargeGateDef, "direction"> & { direction: (typeof DIRECTIONS)[number] };
} & (
  | ({ basis: "percent" } & Pick<Amounts, "percentBp">)
  | ({ basis: "fixed" } & Pick<Amounts, "amountMinor">)
);

/** A stored method read: its id and label not blank, its kind one that this build knows. */
export type PaymentMethod = Pick<PaymentMethodDef, "id"> &
  Required<Pick<PaymentMethodDef, "label">> & {
    kind: PaymentMethodKind;
    enabled: boolean;
    logo?: string;
    terminalId?: string;
    surcharge?: Surcharge;
  };

function readGate(gate: SurchargeDef["gate"]): Surcharge["gate"] {
  const direction = asChoice(gate?.direction, DIRECTIONS);
  return gate && direction ? { direction, totalMinor: gate.totalMinor } : undefined;
}

function readSurcharge(stored: Kept<SurchargeDef>): Surcharge | undefined {
  const common = { label: asText(stored.label), gate: readGate(stored.gate) };
  // The engine never charges a fee behind a gate that it cannot read.
  if (stored.gate && !common.gate) return undefined;
  const percentBp = asInteger(stored.percentBp, 1, 10000);
  const amountMinor = asInteger(stored.amountMinor, 1);
  if (stored.basis === "percent" && percentBp) return { ...common, basis: "percent", percentBp };
  if (stored.basis === "fixed" && amountMinor) return { ...common, basis: "fixed", amountMinor };
  return undefined;
}

/** Beside what the engine reads, an option says whether it is offered, its logo and its card terminal. */
function readMethod(stored: Kept<PaymentMethodDef>): PaymentMethod[] {
  const id = asText(stored.id);
  const kind = asChoice(stored.kind, KINDS);
  if (!id || !kind) return [];
  const method: PaymentMethod = {
    id,
    label: asText(stored.label) ?? t(`tessaron.method.${kind}`),
    kind,
    enabled: stored.enabled !== false,
    logo: asText(stored.logo),
    terminalId: asText(stored.terminalId),
    surcharge: kind === "cash" || !stored.surcharge ? undefined : readSurcharge(stored.surcharge),
  };
  return [method];
}

/** In the order of the pay screen; cash and card when the venue has set up none. */
export const paymentMethods = documentSetting(venueSettings.paymentMethods, (stored) => {
  const methods = stored.flatMap(readMethod);
  return methods.length > 0 ? methods : ["cash", "card"].flatMap((kind) => readMethod({ id: kind, kind }));
});

export const tips = documentSetting(venueSettings.paymentTips, (stored) => ({
  enabled: stored.enabled !== false,
}));

/** The fee for settling `settledMinor` of an order this way. */
export function surchargeFee(method: PaymentMethod, settledMinor: number, orderTotalMinor: number): number {
  const { surcharge, kind } = method;
  if (!surcharge || kind === "cash" || settledMinor <= 0) return 0;
  if (surcharge.gate) {
    const reached = orderTotalMinor >= surcharge.gate.totalMinor;
    if (reached !== (surcharge.gate.direction === "at_or_above")) return 0;
  }
  return surcharge.basis === "percent"
    ? basisPointsOf(settledMinor, surcharge.percentBp)
    : surcharge.amountMinor;
}
