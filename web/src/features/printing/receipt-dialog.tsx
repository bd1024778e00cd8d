import { Printer as PrinterIcon } from "lucide-react";
import { useState } from "react";
import { orderQuery } from "@/domain/orders/queries";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, Button, Checkbox, ErrorState, Modal, useSingleFlight } from "@/ui";
import { orderPdf } from "./order-pdfs";
import { rollFor } from "./order-prints";
import { originalPrintedQuery, paperQuery, printShownPaper, useReceiptPrinter } from "./paper-query";
import {
  PagePreview,
  PagePrinterLine,
  PaperChoice,
  PdfActions,
  printShownPage,
  useOfficePrinter,
  usePagePaper,
} from "./pdf-actions";
import { PrinterLine } from "./printer-line";
import { RollPreview } from "./roll-preview";

/** A finished order's receipt again: as a copy, as the original, or as a gift receipt without prices. */
export function ReceiptDialog({ orderId, onClose }: { orderId: string; onClose(): void }) {
  const t = useT("tessaron.printing");
  const tOrders = useT("tessaron.orders");
  const printer = useReceiptPrinter();
  const { run, running } = useSingleFlight();
  const order = useNative(orderQuery(orderId)).data;
  const originalPrinted = useNative(originalPrintedQuery(orderId));
  const [gift, setGift] = useState(false);
  const [asOriginal, setAsOriginal] = useState<boolean>();
  const original = asOriginal ?? originalPrinted.data === false;

  const request = { orderId, variant: gift ? "gift" : "receipt", copy: !gift && !original } as const;
  const paper = useNative(originalPrinted.data === undefined ? null : paperQuery(request, printer), {
    keepPrevious: true,
  });

  const [page, setPage] = usePagePaper(order, undefined, gift);
  const pdfRequest = { variant: "receipt", copy: !original } as const;

  const office = useOfficePrinter();
  // The roll goes to the receipt printer, a page to the office printer.
  const print = () =>
    run("print", async () => {
      if (!order) return;
      const record = gift ? undefined : original ? "original" : "copy";
      if (page) {
        if (await printShownPage(order, pdfRequest, record)) onClose();
        return;
      }
      if (!printer || !paper.data) return;
      if (await printShownPaper(printer, paper.data, order, record)) onClose();
    });

  return (
    <Modal
      size="md"
      title={t("receipt_dialog_title")}
      onClose={onClose}
      footer={
        <>
          {order && !gift && <PdfActions make={() => orderPdf(order, pdfRequest, page)} />}
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button
            icon={PrinterIcon}
            disabled={page ? !office || !order : !printer || !paper.data}
            busy={running === "print"}
            onClick={print}
          >
            {t(gift ? "print_gift_receipt" : "print_receipt")}
          </Button>
        </>
      }
    >
      {originalPrinted.data && <Banner tone="info">{tOrders("original_recorded")}</Banner>}
      <div className="flex flex-wrap gap-x-6 gap-y-3">
        <Checkbox checked={gift} onChange={setGift} label={t("gift_receipt")} hint={t("gift_receipt_hint")} />
        <Checkbox
          checked={original}
          disabled={gift}
          onChange={setAsOriginal}
          label={t("as_original")}
          hint={t("as_original_hint")}
        />
      </div>
      {page && order ? (
        <PagePreview orderId={orderId} request={pdfRequest} make={() => orderPdf(order, pdfRequest, true)} />
      ) : paper.error && !paper.data ? (
        <ErrorState title={t("preview_failed")} onRetry={() => paper.refetch()} />
      ) : (
        <RollPreview paper={paper.data ?? undefined} roll={rollFor(printer)} />
      )}
      {!gift && <PaperChoice page={page} onChange={setPage} />}
      {page ? <PagePrinterLine /> : <PrinterLine printer={printer} document="receipt" />}
    </Modal>
  );
}
