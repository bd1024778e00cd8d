// How this venue's scanners and scale are set up. The till reads these when its screen opens.

import {
  choiceSetting,
  getSetting,
  integerSetting,
  ruledSetting,
  type Setting,
  switchSetting,
} from "@/domain/settings";
import type { TextSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { RECOGNIZERS, type RecognizerId } from "./codes/ticket";

/** A JSON list of texts, or, when the text is not JSON, one separated by commas. */
export function readList(text: string | undefined): string[] {
  if (!text) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    if (Array.isArray(parsed)) return parsed.filter((item): item is string => typeof item === "string");
  } catch {
    // Not JSON: the comma-separated form.
  }
  return text
    .split(",")
    .map((item) => item.trim())
    .filter(Boolean);
}

/** Read without the white space around it, and stored so. */
const trimmedText = (setting: TextSetting) =>
  ruledSetting(
    setting,
    (text = "") => text,
    (text: string) => text.trim(),
  );

const listSetting = (setting: TextSetting) =>
  ruledSetting(setting, readList, (items: string[]) => JSON.stringify(items));

export type Transport = (typeof venueSettings.scanTransport.choices)[number];
export type Terminator = (typeof venueSettings.scanTerminator.choices)[number];
export const BAUDS = [9600, 19200, 38400, 57600, 115200];

export const scanSettings = {
  enabled: switchSetting(venueSettings.scanEnabled),
  recognizers: listSetting(venueSettings.scanRecognizers),
  sources: listSetting(venueSettings.scanSources),
  handoffHost: trimmedText(venueSettings.scanHandoffHost),
  transport: choiceSetting(venueSettings.scanTransport),
  confirmOnAdd: switchSetting(venueSettings.scanConfirmOnAdd),
  terminator: choiceSetting(venueSettings.scanTerminator),
  idleMs: integerSetting(venueSettings.scanIdleMs),
  serialPort: trimmedText(venueSettings.scanSerialPort),
  serialBaud: ruledSetting(venueSettings.scanSerialBaud, (baud) =>
    BAUDS.includes(baud) ? baud : venueSettings.scanSerialBaud.fallback,
  ),
  labelLayout: ruledSetting(
    venueSettings.scanLabelLayout,
    (layout = "") => layout.toUpperCase(),
    (layout: string) => layout.trim().toUpperCase(),
  ),
  labelWeightDecimals: integerSetting(venueSettings.scanLabelWeightDecimals),
  labelPriceWins: switchSetting(venueSettings.labelPriceWins),
} satisfies Record<string, Setting<unknown>>;

export type ScanSettings = {
  [Name in keyof typeof scanSettings]: (typeof scanSettings)[Name] extends Setting<infer Value>
    ? Value
    : never;
};

export function readScanSettings(): ScanSettings {
  const settings: Record<string, Setting<unknown>> = scanSettings;
  const entries = Object.entries(settings).map(([name, setting]) => [name, getSetting(setting)]);
  return Object.fromEntries(entries) as ScanSettings;
}

/** The recognizers to run, in order: only those this terminal knows, and every one for an empty list. */
export function activeRecognizers(listed: readonly string[]): RecognizerId[] {
  const known = listed.filter((id): id is RecognizerId => (RECOGNIZERS as string[]).includes(id));
  return known.length > 0 ? known : [...RECOGNIZERS];
}

export const scaleSettings = {
  enabled: switchSetting(venueSettings.scaleEnabled),
  device: trimmedText(venueSettings.scaleDevice),
  deviceSerial: trimmedText(venueSettings.scaleDeviceSerial),
};

export type ScaleSettings = {
  [Name in keyof typeof scaleSettings]: (typeof scaleSettings)[Name] extends Setting<infer Value>
    ? Value
    : never;
};
