// The fiscal rules of each country, the devices a venue may configure, and the driver built from the venue's
// settings for the device that this terminal drives.
import { DaisyDevice, type FiscalPort, type OperationQueue, type SaleLine } from "./daisy";
import { fitsFixedPart, type Problem } from "./protocol";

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
  source: string;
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

export const COUNTRY_RULES: Readonly<Record<string, CountryRules>> = {
  GE: {
    country: "GE",
    authorityKey: "tessaron.fiscal.ge_authority",
    summaryKey: "tessaron.fiscal.ge_summary",
    source: "Assessed by the Tessaron team, 2026-07-15.",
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

export class FiscalConfigError extends Error {
  override name = "FiscalConfigError";
}

export interface OrderLine {
  name: string;
  note?: string;
  unitPriceMinor: number;
  quantity: number;
  lineTotalMinor: number;
}

export interface FiscalSale {
  totalMinor: number;
  tenderedMinor: number;
  method: string;
  lines: OrderLine[];
  trailer?: string[];
}

export interface DriverStatus {
  reachable: boolean;
  paperOk: boolean;
  fiscalMemoryOk: boolean;
  fiscalized: boolean;
  problems: Problem[];
  identity?: { serial: string; firmware: string; market: string };
}

export interface FiscalDriver {
  readonly manifest: DeviceManifest;
  readonly device: DaisyDevice;
  registerSale(sale: FiscalSale): Promise<{ receiptRef: string; warnings: Problem[] }>;
  registerReturn(): Promise<never>;
  zReport(): Promise<{ zRef: string }>;
  xReport(): Promise<{ closureNumber: number }>;
  status(): Promise<DriverStatus>;
  /** Connects on first use; later calls answer the same connection. */
  ready(): Promise<void>;
  /** What the device calls its receipt of this document in this Z. */
  receiptRef(zNumber: number, documentNumber: number): string;
  /** What the device calls the Z report of this closure. */
  zRef(closureNumber: number): string;
}

const GEORGIA = 8;

export class DaisyDriver implements FiscalDriver {
  readonly manifest = DAISY;
  readonly device: DaisyDevice;
  private readonly taxGroup: string;
  private connecting: Promise<unknown> | undefined;

  constructor(port: FiscalPort, settings: Record<string, string>, queue?: OperationQueue) {
    const group = (settings.taxGroup ?? "").trim().toUpperCase();
    this.taxGroup = ["A", "B", "C", "D"].includes(group) ? group : "A";
    const number = Number(settings.operatorNumber);
    this.device = new DaisyDevice(port, {
      operator: {
        number: Number.isInteger(number) && number > 0 ? number : 1,
        password: settings[OPERATOR_PASSWORD] ?? "",
      },
      queue,
    });
  }

  ready(): Promise<void> {
    if (!this.connecting)
      this.connecting = this.device.connect().catch((error: unknown) => {
        this.connecting = undefined;
        throw error;
      });
    return this.connecting.then(() => undefined);
  }

  private serial() {
    return this.device.info?.diagnostics.serial || "unknown";
  }

  receiptRef(zNumber: number, documentNumber: number) {
    return `${this.serial()}/${zNumber}/${documentNumber}`;
  }

  zRef(closureNumber: number) {
    return `${this.serial()}/${closureNumber}`;
  }

  async registerSale(sale: FiscalSale) {
    await this.ready();
    const lines: SaleLine[] = sale.lines.length
      ? sale.lines.map((line) => ({
          name: line.name,
          note: line.note,
          taxGroup: this.taxGroup,
          unitPriceMinor: line.unitPriceMinor,
          ...(line.quantity !== 1 && { quantityMilli: Math.round(line.quantity * 1000) }),
        }))
      : [{ name: "Total", taxGroup: this.taxGroup, unitPriceMinor: sale.totalMinor }];
    const result = await this.device.registerSale({
      lines,
      payment: "P",
      tenderedMinor: sale.tenderedMinor,
      expectedTotalMinor: sale.totalMinor,
      trailer: sale.trailer,
    });
    return { receiptRef: this.receiptRef(result.zNumber, result.documentNumber), warnings: result.warnings };
  }

  async registerReturn(): Promise<never> {
    throw new FiscalConfigError(
      "This device cannot register a refund in Georgia. A printed receipt is cancelled by an application on the revenue service's portal, with the receipt attached, signed by the cashier and the responsible manager.",
    );
  }

  async zReport() {
    await this.ready();
    const report = await this.device.dailyReport({ reset: true });
    return { zRef: this.zRef(report.closureNumber) };
  }

  async xReport() {
    await this.ready();
    return { closureNumber: (await this.device.dailyReport({ reset: false })).closureNumber };
  }

  async status(): Promise<DriverStatus> {
    try {
      await this.ready();
      const { status } = await this.device.status();
      const info = this.device.info;
      const country = info?.diagnostics.country;
      const problems: Problem[] = [];
      if (country !== undefined && country !== GEORGIA)
        problems.push({ code: "wrong_market_firmware", blocking: true });
      const flags: [string, boolean, boolean][] = [
        ["no_paper", status.noPaper, true],
        ["printer_error", status.printerError, true],
        ["fiscal_memory_full", status.fiscalMemoryFull, true],
        ["clock_not_set", status.clockNotSet, true],
        ["low_paper", status.lowPaper, false],
        ["fiscal_memory_nearly_full", status.fiscalMemoryNearlyFull, false],
      ];
      for (const [code, set, blocking] of flags) if (set) problems.push({ code, blocking });
      return {
        reachable: true,
        paperOk: !status.noPaper && !status.printerError,
        fiscalMemoryOk: !status.fiscalMemoryFull && !status.fiscalMemoryWriteError,
        fiscalized: status.fiscalized,
        problems,
        identity: info && {
          serial: info.diagnostics.serial,
          firmware: info.diagnostics.firmware,
          market: country === GEORGIA ? "Georgia (8)" : String(country),
        },
      };
    } catch {
      return { reachable: false, paperOk: false, fiscalMemoryOk: false, fiscalized: false, problems: [] };
    }
  }
}

export interface DriverSource {
  path: string;
  country: string | undefined;
  device: FiscalDeviceConfig | undefined;
  /** The operator password, from this device's secret store. */
  password: string | undefined;
  /** The port and the queue that every driver of that port path shares. */
  openPort(path: string, baud: number): { port: FiscalPort; queue?: OperationQueue };
  labelOf(key: string): string;
}

/**
 * The settings a driver of the venue's configured device is built from, every default filled in; none for "none",
 * "manual" or a device of another kind. Throws, in the words the settings page shows, what keeps it from being built.
 */
export function driverSettings(
  source: Omit<DriverSource, "openPort">,
): { manifest: DeviceManifest; settings: Record<string, string> } | undefined {
  const path = normalisedPath(source.path, source.country);
  const manifest = manifestFor(path, source.country);
  if (!manifest || !source.device || source.device.driverId !== manifest.id) return undefined;
  const settings = { ...source.device.settings };
  delete settings[OPERATOR_PASSWORD];
  if (source.password) settings[OPERATOR_PASSWORD] = source.password;
  const { filled, missing } = completeSettings(manifest, settings);
  if (!fitsFixedPart(filled[OPERATOR_PASSWORD] ?? ""))
    throw new FiscalConfigError("the operator password holds a character the fiscal device cannot take");
  if (missing.length)
    throw new FiscalConfigError(
      `the fiscal device is not fully configured — missing: ${missing.map((field) => source.labelOf(field.labelKey)).join(", ")}`,
    );
  return { manifest, settings: filled };
}

/** The driver for the venue's configured device; none for "none", "manual" or a device of another kind. */
export function buildDriver(source: DriverSource): FiscalDriver | undefined {
  const built = driverSettings(source);
  if (!built) return undefined;
  const { manifest, settings } = built;
  const baud = Number(settings[manifest.transport.baudField]);
  const { port, queue } = source.openPort(
    settings[manifest.transport.pathField] ?? "",
    Number.isFinite(baud) && baud > 0 ? baud : 9600,
  );
  return new DaisyDriver(port, settings, queue);
}
