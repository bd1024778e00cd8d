// The driver built from the venue's settings for the fiscal device that this terminal drives.

import {
  completeSettings,
  DAISY,
  type DeviceManifest,
  type FiscalDeviceConfig,
  manifestFor,
  normalisedPath,
  OPERATOR_PASSWORD,
} from "@/domain/fiscal-device/configuration";
import { DaisyDevice, type FiscalPort, type OperationQueue, type SaleLine } from "./daisy";
import { fitsFixedPart, type Problem } from "./protocol";

class FiscalConfigError extends Error {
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
