// The venue's card readers and the drivers that speak to them.

import { venueSettings } from "@/native/settings.gen";
import { asFields, asText } from "../json-readers";
import { documentSetting } from "../settings";

export interface PaymentTerminal {
  id: string;
  label: string;
  driver: string;
  /** The device that holds the reader. */
  ownerDeviceId: string;
  settings: Record<string, string>;
}

/** Something that a driver needs to reach its reader. */
export interface DriverSetting {
  key: string;
  labelKey: string;
  kind: "text" | "secret" | "number" | "choice";
  required?: boolean;
  min?: number;
  max?: number;
  choices?: readonly string[];
}

export interface TerminalDriver {
  id: string;
  labelKey: string;
  /** Only such a driver can serve a kiosk, where nobody keys the amount in. */
  pushesAmount: boolean;
  settings: readonly DriverSetting[];
  /** What is recorded with a payment. */
  results: readonly { key: string; labelKey: string; printed: boolean }[];
}

export const TERMINAL_DRIVERS: readonly TerminalDriver[] = [
  {
    id: "manual",
    labelKey: "tessaron.payments.driver_manual_label",
    pushesAmount: false,
    settings: [],
    results: [{ key: "fiscalReceiptRef", labelKey: "tessaron.payments.fiscal_receipt_ref", printed: false }],
  },
];

export function terminalDriver(id: string): TerminalDriver | undefined {
  return TERMINAL_DRIVERS.find((driver) => driver.id === id);
}

/** The texts and numbers of a driver's settings, as stored or as a terminal's file gives them. */
export function readTerminalSettings(stored: unknown): PaymentTerminal["settings"] {
  const usable = Object.entries(asFields(stored)).filter(([, value]) =>
    ["string", "number"].includes(typeof value),
  );
  return Object.fromEntries(usable.map(([key, value]) => [key, String(value)]));
}

export const paymentTerminals = documentSetting(venueSettings.paymentTerminals, (stored): PaymentTerminal[] =>
  stored.flatMap((terminal) => {
    const id = asText(terminal.id);
    if (!id) return [];
    return {
      id,
      label: asText(terminal.label) ?? "",
      driver: asText(terminal.driver) ?? "manual",
      ownerDeviceId: asText(terminal.ownerDeviceId) ?? "master",
      settings: readTerminalSettings(terminal.settings),
    };
  }),
);
