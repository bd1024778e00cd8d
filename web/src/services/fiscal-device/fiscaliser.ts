// Rings the legal receipt of each cash payment on the fiscal device that this terminal drives, and records its
// number on the payment. A payment is rung at most once: a note in the device store, written before the receipt
// opens, tells after a crash or a reload whether that receipt came out.
import { errorMessage } from "@/base/errors";
import { manifestById, ringsTender } from "@/domain/fiscal-device/configuration";
import type { Event, OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { mayHavePrinted, printedNothing, ReceiptPrintedError } from "./daisy";
import type { FiscalDriver, OrderLine } from "./driver";

/** Older payments are a backlog that came in after a reconnect: a restarted window does not ring them again. */
const FRESH_FOR_MS = 10 * 60 * 1000;
const REMEMBERED = 2000;

/** What is written before a receipt opens, and dropped once its number is recorded or it surely did not print. */
export interface PendingReceipt {
  tenderId: string;
  orderId: string;
  /** The device's last document number before the receipt opened. */
  lastDocument: number;
  /** The device's last Z number and its count of fiscal receipts in that day, where it answers one. */
  lastZ?: number;
  fiscalReceipts?: number;
}

/**
 * Whether the receipt of a note came out, by what the device answers now. Its count of fiscal receipts tells, for
 * only a legal receipt raises it; the document number, which a cancelled receipt or a report takes too, tells only
 * where the device answers no count. A Z since the note started the count afresh, so then nobody can tell.
 */
export function receiptCameOut(
  note: PendingReceipt,
  now: { lastZNumber: number; fiscalReceipts?: number; lastDocument: number },
): boolean | "unknown" {
  if (note.fiscalReceipts === undefined || note.lastZ === undefined || now.fiscalReceipts === undefined)
    return now.lastDocument > note.lastDocument;
  if (now.lastZNumber !== note.lastZ) return "unknown";
  return now.fiscalReceipts > note.fiscalReceipts;
}

export interface FiscaliserDeps {
  readOrder(orderId: string): Promise<OrderView | null>;
  /** Submits `tender.fiscalize`; throws when it is refused. */
  recordReference(tenderId: string, reference: string): Promise<void>;
  loadPending(): Promise<PendingReceipt | undefined>;
  savePending(note: PendingReceipt): Promise<void>;
  clearPending(): Promise<void>;
  /**
   * The failure notice, with what the operator does: ring the sale by hand, enter the number of a receipt that
   * printed, or look in the device's journal whether it printed.
   */
  notify(message: string, advice: FailureAdvice): void;
  warn(message: string, error: unknown): void;
  /** What the device said of itself while ringing a receipt that went through, as low paper. */
  caution(codes: string[]): void;
  /** Something failed that is no fault of the device or of one payment: the service has stopped. */
  broke?(error: unknown): void;
  now(): number;
}

export type FailureAdvice = "ring_by_hand" | "printed" | "check_journal" | "maybe_printed";

function adviceFor(error: unknown): FailureAdvice {
  if (error instanceof ReceiptUncertainError) return "check_journal";
  if (error instanceof ReceiptMayBeOutError) return "maybe_printed";
  return error instanceof ReceiptPrintedError || error instanceof ReferenceNotRecordedError
    ? "printed"
    : "ring_by_hand";
}

class ReferenceNotRecordedError extends Error {
  override name = "ReferenceNotRecordedError";
  constructor(readonly reference: string) {
    super("the fiscal receipt was printed but its number could not be recorded");
  }
}

/** A receipt begun before the device's last Z: whether it came out can only be read from the device's journal. */
class ReceiptUncertainError extends Error {
  override name = "ReceiptUncertainError";
  constructor() {
    super("a fiscal receipt begun before the last Z report may have printed");
  }
}

/**
 * A receipt whose close was sent when the device fell silent or the cable came out: it may be out, and until the
 * device answers again nobody can tell. Its note stays and settles it then; the operator is not asked to ring it.
 */
class ReceiptMayBeOutError extends Error {
  override name = "ReceiptMayBeOutError";
  constructor(override readonly cause: unknown) {
    super(errorMessage(cause));
  }
}

/** The order's lines for the device, when they add up to what the payment paid; else none, and one total line. */
export function saleLines(items: readonly OrderItemView[], netMinor: number): OrderLine[] {
  const billed = items.filter((item) => item.status !== "voided" && item.status !== "comped");
  if (billed.reduce((sum, item) => sum + item.lineTotalMinor, 0) !== netMinor) return [];
  return billed.map((item) => {
    const quantity = item.qtyMilli / 1000;
    const priced = item.unitPriceMinor * item.qtyMilli === item.lineTotalMinor * 1000;
    return {
      name: item.name,
      ...(item.note && { note: item.note }),
      unitPriceMinor: priced ? item.unitPriceMinor : item.lineTotalMinor,
      quantity: priced ? quantity : 1,
      lineTotalMinor: item.lineTotalMinor,
    };
  });
}

function qualifies(
  driver: FiscalDriver,
  fiscalPath: string | null | undefined,
  tender: TenderView | undefined,
) {
  if (!tender || tender.fiscalReceiptRef) return false;
  if (fiscalPath !== driver.manifest.id) return false;
  return ringsTender(driver.manifest, tender.method);
}

type DriverBuilder = () => FiscalDriver | undefined | Promise<FiscalDriver | undefined>;

export class Fiscaliser {
  private readonly seen = new Set<string>();
  private turn: Promise<void> = Promise.resolve();
  private driver: FiscalDriver | undefined;
  /** Why this terminal, which owns the device, has no driver: each payment the device would ring says so. */
  private unbuilt: unknown;
  private builder: DriverBuilder | undefined;

  constructor(private readonly deps: FiscaliserDeps) {}

  /** Replaces the driver after the settings changed; the new one settles a leftover note before its first sale. */
  use(driver: DriverBuilder): Promise<void> {
    return this.queue(() => this.install(driver));
  }

  private async install(driver: DriverBuilder) {
    this.builder = driver;
    this.driver = undefined;
    this.unbuilt = undefined;
    try {
      this.driver = await driver();
    } catch (error) {
      this.deps.warn("fiscal driver could not be built", error);
      this.unbuilt = error;
      return;
    }
    if (this.driver) await this.settleOrTell(this.driver);
  }

  private async settleOrTell(driver: FiscalDriver) {
    await this.settle(driver, true).catch((error: unknown) => {
      this.deps.warn("fiscal receipt not settled", error);
      if (error instanceof ReceiptUncertainError || error instanceof ReferenceNotRecordedError)
        this.deps.notify(errorMessage(error), adviceFor(error));
    });
  }

  /** Takes one event of the venue's log. */
  take(event: Event | null): Promise<void> {
    if (event?.type !== "tender.applied" || !event.orderId) return this.turn;
    if (!event.eventId || this.seen.has(event.eventId)) return this.turn;
    if (this.seen.size >= REMEMBERED) this.seen.clear();
    this.seen.add(event.eventId);
    if (this.deps.now() - Date.parse(event.createdAt) > FRESH_FOR_MS) return this.turn;
    const { orderId } = event;
    const { tenderId, fiscalPath } = event.payload;
    return this.queue(async () => {
      const manifest = manifestById(fiscalPath);
      const wanted = manifest !== undefined && ringsTender(manifest, event.payload.method);
      // What kept the driver from being built may be put right since without a change of the venue's settings,
      // as the operator password typed on this device.
      if (!this.driver && this.unbuilt !== undefined && this.builder && wanted)
        await this.install(this.builder);
      const driver = this.driver;
      if (!driver) {
        if (this.unbuilt !== undefined && wanted)
          this.deps.notify(errorMessage(this.unbuilt), "ring_by_hand");
        return;
      }
      try {
        await this.settle(driver, true);
        await this.ring(driver, orderId, tenderId, fiscalPath);
      } catch (error) {
        this.deps.warn("fiscalization failed", error);
        this.deps.notify(errorMessage(error), adviceFor(error));
      }
    });
  }

  private queue(work: () => Promise<void>): Promise<void> {
    this.turn = this.turn.then(work).catch((error: unknown) => {
      this.deps.warn("fiscalization failed", error);
      this.deps.broke?.(error);
    });
    return this.turn;
  }

  private async ring(driver: FiscalDriver, orderId: string, tenderId: string, fiscalPath?: string | null) {
    const order = await this.deps.readOrder(orderId);
    const tender = order?.tenders.find((each) => each.id === tenderId);
    if (!order || !tender || !qualifies(driver, fiscalPath, tender)) return;
    await driver.ready();
    const lastDocument = await driver.device.lastDocument();
    const day = await driver.device.dayInfo();
    await this.deps.savePending({
      tenderId,
      orderId,
      lastDocument,
      lastZ: day.lastZNumber,
      ...(day.fiscalReceipts !== undefined && { fiscalReceipts: day.fiscalReceipts }),
    });
    const net = tender.amountMinor - tender.changeMinor;
    let reference: string;
    try {
      const rung = await driver.registerSale({
        totalMinor: net,
        tenderedMinor: tender.amountMinor,
        method: tender.method,
        lines: saleLines(order.items, net),
      });
      reference = rung.receiptRef;
      const codes = [...new Set(rung.warnings.map((warning) => warning.code))];
      if (codes.length) this.deps.caution(codes);
    } catch (error) {
      // A receipt whose close went unanswered may be out, and once its number is recorded there is nothing left
      // for the operator to ring.
      if (error instanceof ReceiptPrintedError) throw error;
      // A cancelled receipt takes a document number too, so only a receipt that may be out is settled by it.
      if (printedNothing(error)) {
        await this.deps.clearPending();
        throw error;
      }
      const settled = await this.settle(driver, false).catch((failure: unknown) => {
        if (failure instanceof ReferenceNotRecordedError || failure instanceof ReceiptUncertainError)
          throw failure;
        return "unsettled" as const;
      });
      if (settled === "printed") {
        this.deps.warn("fiscal receipt recorded after a failed answer", error);
        return;
      }
      if (settled === "unsettled" && mayHavePrinted(error)) throw new ReceiptMayBeOutError(error);
      throw error;
    }
    await this.record(tenderId, reference);
  }

  private async record(tenderId: string, reference: string) {
    try {
      await this.deps.recordReference(tenderId, reference);
    } catch (error) {
      this.deps.warn("fiscal reference not recorded", error);
      throw new ReferenceNotRecordedError(reference);
    }
    await this.deps.clearPending();
  }

  /** Settles a leftover note now, in turn with the payments: the close does so before the device's Z. */
  settleNow(): Promise<void> {
    return this.queue(async () => {
      if (this.driver) await this.settleOrTell(this.driver);
    });
  }

  /**
   * Settles a note left by a receipt that was not seen through. When it came out, its reference is recorded and
   * nothing is rung. Otherwise an open receipt is cancelled and, when `ring`, the payment is rung if it still has
   * no reference. When nobody can tell, nothing is rung or recorded, and the operator is asked to look.
   */
  private async settle(driver: FiscalDriver, ring: boolean): Promise<"printed" | undefined> {
    const note = await this.deps.loadPending();
    if (!note) return undefined;
    await driver.ready();
    const lastDocument = await driver.device.lastDocument();
    const day = await driver.device.dayInfo();
    const order = await this.deps.readOrder(note.orderId);
    const tender = order?.tenders.find((each) => each.id === note.tenderId);
    const cameOut = receiptCameOut(note, { ...day, lastDocument });
    if (cameOut === "unknown") {
      if ((await driver.device.receiptStatus()).open) await driver.device.cancelReceipt();
      await this.deps.clearPending();
      if (tender && !tender.fiscalReceiptRef) throw new ReceiptUncertainError();
      return undefined;
    }
    if (cameOut) {
      if (tender && !tender.fiscalReceiptRef)
        await this.record(
          note.tenderId,
          driver.receiptRef((note.lastZ ?? day.lastZNumber) + 1, lastDocument),
        );
      else await this.deps.clearPending();
      return "printed";
    }
    if ((await driver.device.receiptStatus()).open) await driver.device.cancelReceipt();
    await this.deps.clearPending();
    if (ring && order && tender && !tender.fiscalReceiptRef)
      await this.ring(driver, order.id, tender.id, tender.fiscalPath);
    return undefined;
  }
}
