// Printing on this device's printers. Everything that reaches a receipt printer or the drawer goes through here,
// so that jobs leave one after another and a failure always names the printer and the document.
//
//   const printer = receiptPrinter();                  // printers.ts: receiptPrinter, reportPrinter, officePrinter,
//   if (!printer) return false;                        // printerHere(id); undefined when this device has none
//   await printJob(printer, "bill", [...logo, ...textToPrintOps(text, printer.cutFeedLines)]);
//   // throws a PrintFailure: "Bar: bill print failed", with the printer's own words as its detail and what
//   // to do as its hint; the printer's last outcome is kept for the printers page (outcomes.ts)
//
//   notifyPrintFailure(error);                         // parts/notices.ts: the notice for any failure of a
//                                                      // print, what failed and what to do, never the system's words
//   await kickDrawer("cash_tender", staffId);          // false when no drawer opens here for that
//   recordReceiptPrint(orderId, "original", staffId);  // after a receipt printed; never throws
//   actingStaffId(order.closedByStaffId);              // the signed-in person, else whoever caused it
//   await inTurn(() => ...);                           // anything else that must not overlap a job
//
// A new kind of job joins `PrintJobKind` with its failure text, `tessaron.printing.failed_<kind>`. Pages for an
// office printer do not pass here: they go to `officePrinter()` through the `print_document` command.
//
// A job is sent once: nothing here repeats a refused one, because a printer that took half of it would print it
// again. Each print is recorded under a command id of its own, since two prints are two facts.
//
// What prints by itself on events, and where, is the print dispatcher's (features/printing): it hands a fired
// ticket to `services.printKitchenTicket` and every bag-slip occasion to `services.bagSlipOn`, and prints the
// receipt on close, a requested bill, refund receipts, return slips and the drawer's kicks itself. Receipt-like
// documents are laid out by `layout.ts` and built by `receipts.ts`; `ops.ts` has the logo,
// the pickup number and the buzzer.

import { failureText } from "@/domain/failures";
import { hasText, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type PrintOp } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { isTraining } from "../device";
import { useSession } from "../session";
import { getSetting } from "../settings";
import { submitAs } from "../submit";
import { type DrawerOccasion, drawer } from "./config";
import { recordPrintOutcome } from "./outcomes";
import { plainPrinterFailure } from "./printer-failure";
import { type Printer, printerHere, targetOf } from "./printers";

/** The documents of a receipt printer; each names its failure ("tessaron.printing.failed_<job>"). */
export type PrintJobKind =
  | "receipt"
  | "bill"
  | "gift_receipt"
  | "refund_receipt"
  | "return_slip"
  | "reservation_slip"
  | "kiosk_slip"
  | "kitchen_ticket"
  | "bag_slip"
  | "report"
  | "test"
  | "buzzer";

/**
 * A print that did not happen. Its message names the printer and the document; `detail` is what the printer or
 * the system said, for the log and the printers page; `hint` says what to do, in the words of whoever stands
 * at the till.
 */
export class PrintFailure extends Error {
  readonly detail: string | undefined;
  readonly hint: string | undefined;
  /** Whether `detail` says in a person's words why the printer was not reached, and what to check. */
  readonly detailIsPlain: boolean;

  constructor(message: string, detail?: string, hint?: string, detailIsPlain = false) {
    super(message);
    this.name = "PrintFailure";
    this.detail = detail || undefined;
    this.hint = hint || undefined;
    this.detailIsPlain = detailIsPlain && this.detail !== undefined;
  }

  /** How the log writes it: with the system's own words, which the notice leaves out. */
  override toString(): string {
    return this.detail ? `${this.message} — ${this.detail}` : this.message;
  }
}

/** What to do when a job of this kind failed on a printer that was reached for. */
function whatToDo(kind: PrintJobKind | "drawer"): string {
  const key = `tessaron.printing.hint_${kind}`;
  return hasText(key) ? t(key) : t("tessaron.printing.hint");
}

/** The failure of a job that a printer was sent, its own words kept for the printers page. */
function failedOn(printer: Printer, kind: PrintJobKind | "drawer", error: unknown): PrintFailure {
  const plain = plainPrinterFailure(error);
  const detail = plain ?? failureText(error, t("tessaron.printers.unreachable"));
  recordPrintOutcome(printer.id, { at: Date.now(), failure: detail });
  return new PrintFailure(
    t(`tessaron.printing.failed_${kind}`, { printer: printer.name }),
    detail,
    whatToDo(kind),
    plain !== undefined,
  );
}

let turn: Promise<unknown> = Promise.resolve();

/** Runs `job` after every job that was handed in before it has ended, however that went. */
export function inTurn<T>(job: () => Promise<T>): Promise<T> {
  const result = turn.then(job, job);
  turn = result.catch(() => undefined);
  return result;
}

/** Sends ops to a roll printer, in turn with this device's other jobs. */
/** A job for a printer set to code page 852 chooses that page first, so that its text is written in it. */
function inCharacterSet(printer: Printer, ops: PrintOp[]): PrintOp[] {
  return printer.encoding === "cp852" ? [{ op: "codePage", page: "cp852" }, ...ops] : ops;
}

export function printJob(printer: Printer, kind: PrintJobKind, ops: PrintOp[]): Promise<void> {
  const target = targetOf(printer);
  if (!target)
    return Promise.reject(new PrintFailure(t("tessaron.printing.misconfigured", { printer: printer.name })));
  return inTurn(async () => {
    try {
      await unwrap(commands.printOps({ target, ops: inCharacterSet(printer, ops) }));
    } catch (error) {
      throw failedOn(printer, kind, error);
    }
    recordPrintOutcome(printer.id, { at: Date.now() });
  });
}

/** Who a print or a kick is recorded in the name of: the signed-in person, else the one whose act caused it. */
export function actingStaffId(causedBy?: string | null): string {
  return useSession.getState().staff?.id || causedBy || "system";
}

/** Records that a receipt was printed. Only logged when that is refused: the paper is out already. */
export function recordReceiptPrint(orderId: string, kind: "original" | "copy", staffId: string) {
  submitAs({ staffId, commandId: crypto.randomUUID() }, "receipt.record_print", { orderId, kind }).catch(
    (error) => logger.warn("receipt print not recorded", error),
  );
}

/** Records that the drawer was opened. Only logged when that is refused: it is open already. */
export function recordDrawerOpening(trigger: DrawerOccasion, staffId: string) {
  submitAs({ staffId, commandId: crypto.randomUUID() }, "drawer.record_open", { trigger }).catch((error) =>
    logger.warn("drawer opening not recorded", error),
  );
}

/** The drawer's printer, when this device drives it. */
function drawerPrinter(): Printer | undefined {
  return printerHere(getSetting(drawer)?.printerId);
}

/**
 * Kicks the drawer for one of the venue's triggers: never in training, and only when the venue's drawer hangs on a
 * printer of this device and opens on that trigger. A no-sale or a test kick opens it whatever the triggers
 * say. Answers whether the drawer was kicked; a refusal is thrown.
 */
export async function kickDrawer(trigger: DrawerOccasion, staffId: string): Promise<boolean> {
  const setUp = getSetting(drawer);
  // In training the drawer stays shut, for a no-sale too: the native side would refuse the kick anyway.
  if (!setUp || isTraining()) return false;
  const byHand = trigger === "no_sale" || trigger === "test";
  if (!byHand && !setUp.kickOn.includes(trigger)) return false;
  const printer = drawerPrinter();
  const target = printer && targetOf(printer);
  if (!printer || !target) return false;
  await inTurn(async () => {
    try {
      await unwrap(commands.openCashDrawer({ target, actorStaffId: staffId === "system" ? "" : staffId }));
    } catch (error) {
      throw failedOn(printer, "drawer", error);
    }
    recordPrintOutcome(printer.id, { at: Date.now() });
  });
  recordDrawerOpening(trigger, staffId);
  return true;
}
