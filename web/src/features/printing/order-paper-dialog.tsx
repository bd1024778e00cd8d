import type { ReactNode } from "react";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { ErrorState } from "@/ui";
import { type OrderPdf, orderPdf } from "./order-pdfs";
import { type OrderPaperRequest, rollFor } from "./order-prints";
import { type PaperRequest, paperQuery, printShownPaper, useReceiptPrinter } from "./paper-query";
import {
  PagePreview,
  PagePrinterLine,
  PaperChoice,
  PdfActions,
  printShownPage,
  useOfficePrinter,
} from "./pdf-actions";
import { PrintDialog } from "./print-dialog";
import { PrinterLine } from "./printer-line";
import { RollPreview } from "./roll-preview";

interface OrderPaperDialogProps {
  orderId: string;
  order: OrderView | null | undefined;
  title: string;
  printLabel: string;
  /** The roll to lay out for this device's receipt printer; null while it is not yet known which. */
  roll: PaperRequest | null;
  /** What the office printer prints, and the page preview shows. */
  sheet: OrderPaperRequest;
  /** Whether enough is known to draw the page or a PDF. */
  known: boolean;
  page: boolean;
  /** Offers the choice between the roll and a page. */
  onPageChange?: (page: boolean) => void;
  /** Offers saving a PDF. */
  makePdf?: (order: OrderView) => Promise<OrderPdf>;
  /** How a receipt's print is recorded; a bill's or a gift receipt's is not. */
  record?: "original" | "copy";
  /** "Email" beside the PDF, where the document may be e-mailed. */
  email?: ReactNode;
  /** The document that the printer line names when there is no receipt printer. */
  document: "bill" | "receipt";
  onClose(): void;
  /** The choices above the preview. */
  children: ReactNode;
}

/** An order's paper as it will print, on the receipt printer's roll or the office printer's page. */
export function OrderPaperDialog({
  orderId,
  order,
  title,
  printLabel,
  roll,
  sheet,
  known,
  page,
  onPageChange,
  makePdf,
  record,
  email,
  document,
  onClose,
  children,
}: OrderPaperDialogProps) {
  const t = useT("tessaron.printing");
  const printer = useReceiptPrinter();
  const office = useOfficePrinter();
  const paper = useNative(roll ? paperQuery(roll, printer) : null, { keepPrevious: true });

  // The roll goes to the receipt printer, a page to the office printer.
  async function print() {
    if (!order) return false;
    if (page) return printShownPage(order, sheet, record);
    if (!printer || !paper.data) return false;
    return printShownPaper(printer, paper.data, order, record);
  }

  return (
    <PrintDialog
      title={title}
      printLabel={printLabel}
      ready={page ? !!office && known : !!printer && !!paper.data}
      print={print}
      onClose={onClose}
      actions={
        known &&
        order && (
          <>
            {email}
            {makePdf && <PdfActions make={() => makePdf(order)} />}
          </>
        )
      }
    >
      {children}
      {page && order ? (
        <PagePreview orderId={orderId} request={sheet} make={() => orderPdf(order, sheet, true)} />
      ) : paper.error && !paper.data ? (
        <ErrorState title={t("preview_failed")} onRetry={() => paper.refetch()} />
      ) : (
        <RollPreview paper={paper.data ?? undefined} roll={rollFor(printer)} />
      )}
      {onPageChange && <PaperChoice page={page} onChange={onPageChange} />}
      {page ? <PagePrinterLine /> : <PrinterLine printer={printer} document={document} />}
    </PrintDialog>
  );
}
