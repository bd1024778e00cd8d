// How this venue's scanners and scale are set up. The till reads these when its screen opens.

import { defineSetting, getSetting, type Setting } from "@/domain/settings";
import { RECOGNIZERS, type RecognizerId } from "./codes/ticket";

/** On only for the exact text "true". */
const exactSwitch = (key: string) =>
  defineSetting(
    key,
    (text) => text === "true",
    (on: boolean) => String(on),
  );

const trimmedText = (key: string) =>
  defineSetting(
    key,
    (text) => (text ?? "").trim(),
    (value: string) => value.trim(),
  );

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

const listSetting = (key: string) => defineSetting(key, readList, (items: string[]) => JSON.stringify(items));

function numberIn(text: string | undefined, min: number, max: number): number | undefined {
  const value = Number(text?.trim() || Number.NaN);
  return Number.isInteger(value) && value >= min && value <= max ? value : undefined;
}

export type Transport = "wedge" | "serial";
export type Terminator = "enter" | "tab" | "none";
export const BAUDS = [9600, 19200, 38400, 57600, 115200];

export const scanSettings = {
  enabled: exactSwitch("scan.enabled"),
  recognizers: listSetting("scan.recognizers"),
  sources: listSetting("scan.sources"),
  handoffHost: trimmedText("scan.handoffHost"),
  transport: defineSetting<Transport>(
    "scan.transport",
    (text) => (text === "serial" ? "serial" : "wedge"),
    String,
  ),
  confirmOnAdd: exactSwitch("scan.confirmOnAdd"),
  terminator: defineSetting<Terminator>(
    "scan.terminator",
    (text) => (text === "tab" || text === "none" ? text : "enter"),
    String,
  ),
  idleMs: defineSetting("scan.idleMs", (text) => numberIn(text, 10, 1000) ?? 60, String),
  serialPort: trimmedText("scan.serialPort"),
  serialBaud: defineSetting(
    "scan.serialBaud",
    (text) => BAUDS.find((baud) => baud === Number(text)) ?? 9600,
    String,
  ),
  labelLayout: defineSetting(
    "scan.labelLayout",
    (text) => (text ?? "").trim().toUpperCase(),
    (layout: string) => layout.trim().toUpperCase(),
  ),
  labelWeightDecimals: defineSetting("scan.labelWeightDecimals", (text) => numberIn(text, 0, 3) ?? 3, String),
  labelPriceWins: exactSwitch("scan.labelPriceWins"),
} satisfies Record<string, Setting<unknown>>;

export type ScanSettings = {
  [Name in keyof typeof scanSettings]: (typeof scanSettings)[Name] extends Setting<infer Value>
    ? Value
    : never;
};

export function readScanSettings(): ScanSettings {
  const entries = Object.entries(scanSettings).map(([name, setting]) => [name, getSetting(setting)]);
  return Object.fromEntries(entries) as ScanSettings;
}

/** The recognizers to run, in order: only those this terminal knows, and every one for an empty list. */
export function activeRecognizers(listed: readonly string[]): RecognizerId[] {
  const known = listed.filter((id): id is RecognizerId => (RECOGNIZERS as string[]).includes(id));
  return known.length > 0 ? known : [...RECOGNIZERS];
}

export const scaleSettings = {
  enabled: exactSwitch("scale.enabled"),
  device: trimmedText("scale.device"),
  deviceSerial: trimmedText("scale.deviceSerial"),
};

export type ScaleSettings = {
  [Name in keyof typeof scaleSettings]: (typeof scaleSettings)[Name] extends Setting<infer Value>
    ? Value
    : never;
};
