export interface ConnectionField {
  key: string;
  labelKey: string;
  type: "port" | "select" | "number" | "secret";
  defaultValue?: string;
  options?: { value: string; labelKey?: string }[];
  min?: number;
  max?: number;
  required?: boolean;
  hintKey?: string;
}

export interface DeviceManifest {
  id: string;
  labelKey: string;
  summaryKey: string;
  vendor: string;
  models: string[];
  transport: { kind: "serial"; pathField: string; baudField: string };
  capabilities: {
    registersReturns: boolean;
    xReport: boolean;
    drawer: boolean;
    tenders: "cash_only" | "all";
  };
  fields: ConnectionField[];
}

export interface CountryRules {
  country: string;
  authorityKey: string;
  summaryKey: string;
  /** The day the product's team last assessed the country's rules, as YYYY-MM-DD. */
  assessedOn: string;
  marketPaths: string[];
  devices: DeviceManifest[];
}

export const OPERATOR_PASSWORD = "operatorPassword";

export const DAISY: DeviceManifest = {
  id: "daisy",
  labelKey: "tessaron.fiscal.daisy_label",
  summaryKey: "tessaron.fiscal.daisy_summary",
  vendor: "Daisy Technology (GSN in Georgia)",
  models: ["eXpert SX", "eXpert", "FX-1300", "Compact M"],
  transport: { kind: "serial", pathField: "port", baudField: "baud" },
  capabilities: { registersReturns: false, xReport: true, drawer: true, tenders: "cash_only" },
  fields: [
    {
      key: "port",
      labelKey: "tessaron.fiscal.field_port",
      type: "port",
      required: true,
      hintKey: "tessaron.fiscal.field_port_hint",
    },
    {
      key: "baud",
      labelKey: "tessaron.fiscal.field_baud",
      type: "select",
      defaultValue: "9600",
      options: [
        { value: "9600", labelKey: "tessaron.fiscal.baud_default" },
        { value: "19200" },
        { value: "38400" },
        { value: "115200" },
      ],
    },
    {
      key: "operatorNumber",
      labelKey: "tessaron.fiscal.field_operator_number",
      type: "number",
      defaultValue: "1",
      min: 1,
      max: 30,
      hintKey: "tessaron.fiscal.field_operator_number_hint",
    },
    {
      key: OPERATOR_PASSWORD,
      labelKey: "tessaron.fiscal.field_operator_password",
      type: "secret",
      required: true,
      hintKey: "tessaron.fiscal.field_operator_password_hint",
    },
    {
      key: "taxGroup",
      labelKey: "tessaron.fiscal.field_tax_group",
      type: "select",
      defaultValue: "A",
      options: ["A", "B", "C", "D"].map((value) => ({ value })),
      hintKey: "tessaron.fiscal.field_tax_group_hint",
    },
  ],
};

const COUNTRY_RULES: Readonly<Record<string, CountryRules>> = {
  GE: {
    country: "GE",
    authorityKey: "tessaron.fiscal.ge_authority",
    summaryKey: "tessaron.fiscal.ge_summary",
    assessedOn: "2026-07-15",
    marketPaths: ["bank_terminal", "daisy"],
    devices: [DAISY],
  },
};

/** The rules of the venue's country, whose code is stored bare or as a JSON string. */
export function countryRules(country: string | undefined): CountryRules | undefined {
  const code = (country ?? "")
    .trim()
    .replace(/^"(.*)"$/, "$1")
    .trim()
    .toUpperCase();
  return code ? COUNTRY_RULES[code] : undefined;
}

/** "none", "manual", or a device or market path of the country; anything else counts as none. */
export function normalisedPath(path: string, country: string | undefined): string {
  if (path === "manual" || path === "none") return path;
  const rules = countryRules(country);
  if (!rules) return "none";
  return rules.devices.some((device) => device.id === path) || rules.marketPaths.includes(path)
    ? path
    : "none";
}

export interface PathChoice {
  path: string;
  ready: boolean;
  labelKey: string;
  descriptionKey: string;
}

/** What the venue may choose, in order: by hand, the country's devices, then its pending market paths. */
export function offeredPaths(country: string | undefined): PathChoice[] {
  const rules = countryRules(country);
  const choices: PathChoice[] = [describePath("manual", country)];
  for (const device of rules?.devices ?? []) choices.push(describePath(device.id, country));
  for (const path of rules?.marketPaths ?? [])
    if (!choices.some((choice) => choice.path === path)) choices.push(describePath(path, country));
  return choices;
}

export function describePath(path: string, country: string | undefined): PathChoice {
  if (path === "manual")
    return {
      path,
      ready: true,
      labelKey: "tessaron.fiscal.mode_manual_label",
      descriptionKey: "tessaron.fiscal.mode_manual_description",
    };
  const device = countryRules(country)?.devices.find((each) => each.id === path);
  if (device) return { path, ready: true, labelKey: device.labelKey, descriptionKey: device.summaryKey };
  if (path === "bank_terminal")
    return {
      path,
      ready: false,
      labelKey: "tessaron.fiscal.bank_terminal_label",
      descriptionKey: "tessaron.fiscal.bank_terminal_pending",
    };
  return {
    path,
    ready: false,
    labelKey: "tessaron.fiscal.unknown_path_label",
    descriptionKey: "tessaron.fiscal.unknown_path_pending",
  };
}

export interface FiscalDeviceConfig {
  driverId: string;
  ownerDeviceId: string;
  settings: Record<string, string>;
}

export const MASTER = "master";

/** `fiscal.device` as stored; a value without a driver id counts as none. */
export function readFiscalDevice(text: string | undefined): FiscalDeviceConfig | undefined {
  let stored: unknown;
  try {
    stored = JSON.parse(text ?? "");
  } catch {
    return undefined;
  }
  if (!stored || typeof stored !== "object" || Array.isArray(stored)) return undefined;
  const record = stored as Record<string, unknown>;
  const driverId = typeof record.driverId === "string" ? record.driverId.trim() : "";
  if (!driverId) return undefined;
  const owner = typeof record.ownerDeviceId === "string" ? record.ownerDeviceId.trim() : "";
  const settings: Record<string, string> = {};
  if (record.settings && typeof record.settings === "object" && !Array.isArray(record.settings))
    for (const [key, value] of Object.entries(record.settings))
      if (typeof value === "string") settings[key] = value;
  return { driverId, ownerDeviceId: owner || MASTER, settings };
}

/** Whether this device drives the fiscal device: "master" is whichever device is master now. */
export function ownsDevice(ownerDeviceId: string, here: { deviceId: string; isMaster: boolean }): boolean {
  return ownerDeviceId === MASTER ? here.isMaster : ownerDeviceId === here.deviceId;
}

/** The manifest of a device of any country's entry, by its id. */
export function manifestById(id: string | null | undefined): DeviceManifest | undefined {
  for (const rules of Object.values(COUNTRY_RULES)) {
    const device = rules.devices.find((each) => each.id === id);
    if (device) return device;
  }
  return undefined;
}

/** Whether the device rings a payment of that method: a cash-only one leaves cards to the card terminal. */
export function ringsTender(manifest: DeviceManifest, method: string): boolean {
  return manifest.capabilities.tenders === "all" || method === "cash";
}

/**
 * Whether the venue's fiscal rules give a payment taken under `fiscalPath` a receipt number: every one keyed in
 * by hand, and on a device what the device rings. A card paid under a cash-only device never gets one.
 */
export function owesFiscalNumber({ fiscalPath, method }: { fiscalPath?: string | null; method: string }) {
  if (fiscalPath === "manual") return true;
  const device = manifestById(fiscalPath);
  return device !== undefined && ringsTender(device, method);
}

export function manifestFor(path: string, country: string | undefined): DeviceManifest | undefined {
  return countryRules(country)?.devices.find((device) => device.id === path);
}

/**
 * How sales are registered in practice: by hand, on a device of the country's entry, or not at all. A pending
 * market path or another country's device asks nothing at the close.
 */
export function registeringPath(path: string, country: string | undefined): string {
  if (path === "manual") return path;
  return manifestFor(path, country) ? path : "none";
}

/** Whether a number typed into a field lies outside its limits; an empty one takes the default. */
export function outsideLimits(field: ConnectionField, value: string | undefined): boolean {
  const text = (value ?? "").trim();
  if (field.type !== "number" || text === "") return false;
  const number = Number(text);
  return (
    !Number.isInteger(number) ||
    (field.min !== undefined && number < field.min) ||
    (field.max !== undefined && number > field.max)
  );
}

/** The settings with every empty one filled from its field's default; the labels of required ones still empty. */
export function completeSettings(manifest: DeviceManifest, settings: Record<string, string>) {
  const filled: Record<string, string> = { ...settings };
  const missing: ConnectionField[] = [];
  for (const field of manifest.fields) {
    if ((filled[field.key] ?? "").trim() === "" && field.defaultValue !== undefined)
      filled[field.key] = field.defaultValue;
    if (field.required && (filled[field.key] ?? "").trim() === "") missing.push(field);
  }
  return { filled, missing };
}
