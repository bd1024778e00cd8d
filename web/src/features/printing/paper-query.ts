// The reads behind the previews: the paper of an order or a check, laid out for this device's receipt printer.

import { failureText } from "@/domain/failures";
import { asFields, parseJson } from "@/domain/json-readers";
import { actingStaffId, PrintFailure, recordReceiptPrint } from "@/domain/printing/jobs";
import { type Printer, receiptPrinter } from "@/domain/printing/printers";
import { useSettingsStore } from "@/domain/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type OrderView } from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";
import { toast } from "@/ui";
import {
  checkPaper,
  type OrderPaperRequest,
  orderPaper,
  type Paper,
  printPaper,
  rollFor,
} from "./order-prints";

/** This device's receipt printer, drawn again when the venue's printers change. */
export function useReceiptPrinter(): Printer | undefined {
  return useSettingsStore(receiptPrinter);
}

export interface PaperRequest extends OrderPaperRequest {
  orderId: string;
  checkId?: string;
}

export function paperQuery(request: PaperRequest, printer: Printer | undefined): NativeQuery<Paper | null> {
  const roll = rollFor(printer);
  return {
    key: ["paper", request, roll.paperWidth, roll.encoding],
    read: async () => {
      const order = await unwrap(commands.getOrder(request.orderId));
      if (!order) return null;
      if (!request.checkId) return orderPaper(order, request, roll);
      const checks = await unwrap(commands.orderChecks(order.id));
      const check = checks.find(({ id }) => id === request.checkId);
      if (!check) return null;
      const position = { n: check.seq + 1, of: checks.length };
      return checkPaper(order, check, position, request.variant === "bill" ? "bill" : "receipt", roll);
    },
    reloadOn: (event) => event.orderId === request.orderId || event.type.startsWith("config."),
  };
}

/** Whether the order's original receipt has been printed, which makes every further one a copy. */
export const originalPrintedQuery = (orderId: string): NativeQuery<boolean> => ({
  key: ["originalPrinted", orderId],
  read: async () => {
    const events = await unwrap(commands.getOrderEvents(orderId));
    return events.some(
      ({ eventType, payload }) =>
        eventType === "receipt.printed" && asFields(parseJson(payload)).kind === "original",
    );
  },
  reloadOn: (event) => event.orderId === orderId && event.type === "receipt.printed",
});

/**
 * What a failed print says under its notice: which printer and document, then what to do. The printer's own
 * words are for the log and the printers page.
 */
export function failureDescription(error: unknown): string {
  const hint = error instanceof PrintFailure ? error.hint : undefined;
  return [failureText(error), hint].filter(Boolean).join(" — ");
}

/**
 * Prints what the preview shows and tells how that went. A receipt's print is recorded, in the name of the
 * signed-in person or else of whoever closed the order; a gift receipt's is not.
 */
export async function printShownPaper(
  printer: Printer,
  paper: Paper,
  order: Pick<OrderView, "id" | "closedByStaffId">,
  record?: "original" | "copy",
): Promise<boolean> {
  try {
    await printPaper(printer, paper);
  } catch (error) {
    toast.error(t(`tessaron.printing.dialog_failed_${paper.job === "bill" ? "bill" : "receipt"}`), {
      description: failureDescription(error),
    });
    return false;
  }
  if (record) recordReceiptPrint(order.id, record, actingStaffId(order.closedByStaffId));
  toast.success(t("tessaron.printing.sent", { printer: printer.name }));
  return true;
}
