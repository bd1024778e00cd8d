import { FileText, Printer } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { provide } from "@/domain/offers";
import { actingStaffId, kickDrawer } from "@/domain/printing/jobs";
import { services } from "@/domain/services";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { notifyPrintFailure } from "@/parts/notices";
import { PrintDispatcher } from "./dispatcher";
import { DOCUMENT_FIELDS } from "./document-fields";
import { printCheckDocument, printOrderDocument, printReservationSlip } from "./order-prints";
import {
  bagSlipOn,
  printKioskSlip,
  printKitchenTicket,
  printOwnTestSlip,
  printZCopy,
} from "./working-prints";

/** A no-sale's kick. A failure is shown here; the drawer exists, so it does not count as none. */
async function kickForNoSale(): Promise<boolean> {
  try {
    return await kickDrawer("no_sale", actingStaffId());
  } catch (error) {
    notifyPrintFailure(error);
    return true;
  }
}

const PrintersPage = lazily(() => import("./printers-page"), "PrintersPage");
const DocumentsPage = lazily(() => import("./documents-page"), "DocumentsPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("printers", "printing", 10, Printer, PrintersPage, "hardware.write", {
      fields: fieldsOf("tessaron.printers", [
        "how_connected",
        "driven_by",
        "character_set",
        "cut_feed",
        "drawer_printer",
      ]),
    }),
    masterPage("documents", "printing", 20, FileText, DocumentsPage, "hardware.write", {
      layout: "wide",
      fields: Object.values(DOCUMENT_FIELDS).flat(),
    }),
  ],
  background: [
    {
      name: "printing",
      runs: "device",
      component: PrintDispatcher,
      gate: { role: ["master", "terminal", "kds"] },
    },
  ],
  offers: [
    fillLazily(slots.billDialog, () => import("./bill-dialog"), "BillDialog"),
    fillLazily(slots.firstRunPrinter, () => import("./printer-step"), "PrinterStep"),
    fillLazily(slots.receiptDialog, () => import("./receipt-dialog"), "ReceiptDialog"),
    provide(services.printOrderPaper, printOrderDocument),
    provide(services.printCheckPaper, printCheckDocument),
    provide(services.printReservationSlip, printReservationSlip),
    // The PDF writer is large: it is fetched the first time a slip is saved.
    provide(services.saveReservationSlip, async (booking) =>
      (await import("./order-pdfs")).saveReservationSlip(booking),
    ),
    provide(services.kickDrawer, kickForNoSale),
    fillLazily(slots.registerReport, () => import("./report-dialog"), "RegisterReportDialog"),
    fillLazily(slots.bagSlipDialog, () => import("./bag-slip-dialog"), "BagSlipDialog"),
    provide(services.printKitchenTicket, printKitchenTicket),
    provide(services.bagSlipOn, bagSlipOn),
    provide(services.printZCopy, printZCopy),
    provide(services.printKioskSlip, printKioskSlip),
    provide(services.printTestPage, printOwnTestSlip),
  ],
};
