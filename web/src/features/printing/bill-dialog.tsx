import { Printer as PrinterIcon } from "lucide-react";
import { useState } from "react";
import { checksQuery, orderQuery } from "@/domain/orders/queries";
import { documentProfiles } from "@/domain/print-config";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, ErrorState, Field, Modal, Select, useSingleFlight } from "@/ui";
import { checkPdf, orderPdf } from "./order-pdfs";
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

const DEFAULT_TEMPLATE = "";

/**
 * The bill of an order, or of one of its checks, as it will print; once it is paid, its receipt. The roll is
 * this device's receipt printer's.
 */
export function BillDialog({
  orderId,
  checkId,
  onClose,
}: {
  orderId: string;
  checkId?: string;
  onClose(): void;
}) {
  const t = useT("tessaron.printing");
  const printer = useReceiptPrinter();
  const profiles = useSetting(documentProfiles);
  const [profileId, setProfileId] = useState(DEFAULT_TEMPLATE);
  const { run, running } = useSingleFlight();

  const order = useNative(orderQuery(orderId)).data;
  const checks = useNative(checkId ? checksQuery(orderId) : null).data;
  const check = checks?.find(({ id }) => id === checkId);
  const originalPrinted = useNative(originalPrintedQuery(orderId)).data;
  // Until it is known whether this is a bill, a receipt or a copy, there is nothing to show.
  const known = order && originalPrinted !== undefined && (!checkId || checks);
  const paid = check ? check.amountMinor - check.paidMinor <= 0 : order?.status === "closed";
  const variant = paid ? "receipt" : "bill";
  const copy = variant === "receipt" && !check && originalPrinted;
  const request = {
    orderId,
    checkId,
    variant,
    copy,
    profileId: checkId || profileId === DEFAULT_TEMPLATE ? undefined : profileId,
  } as const;
  const paper = useNative(known ? paperQuery(request, printer) : null, { keepPrevious: true });
  const [page, setPage] = usePagePaper(order, checkId ? undefined : request.profileId, Boolean(checkId));
  const makePdf = () =>
    order && check && checks
      ? checkPdf(order, check, { n: check.seq + 1, of: checks.length }, variant)
      : orderPdf(order as OrderView, request, page);

  const office = useOfficePrinter();
  // The roll goes to the receipt printer, a page to the office printer.
  const print = () =>
    run("print", async () => {
      if (!order) return;
      const record = variant === "receipt" && !check ? (copy ? "copy" : "original") : undefined;
      if (page) {
        if (await printShownPage(order, request, record)) onClose();
        return;
      }
      if (!printer || !paper.data) return;
      if (await printShownPaper(printer, paper.data, order, record)) onClose();
    });

  return (
    <Modal
      size="md"
      title={t(variant === "receipt" ? "receipt_dialog_title" : "bill_dialog_title")}
      onClose={onClose}
      footer={
        <>
          {known && <PdfActions make={makePdf} />}
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button
            icon={PrinterIcon}
            disabled={page ? !office || !known : !printer || !paper.data}
            busy={running === "print"}
            onClick={print}
          >
            {t(variant === "receipt" ? "print_receipt" : "print_bill")}
          </Button>
        </>
      }
    >
      {!check && profiles.length > 0 && (
        <Field label={t("template")}>
          <Select
            value={profileId}
            onChange={setProfileId}
            options={[
              { value: DEFAULT_TEMPLATE, label: t("default_template") },
              ...profiles.map(({ id, name }) => ({ value: id, label: name || id })),
            ]}
          />
        </Field>
      )}
      {page && order ? (
        <PagePreview orderId={orderId} request={request} make={() => orderPdf(order, request, true)} />
      ) : paper.error && !paper.data ? (
        <ErrorState title={t("preview_failed")} onRetry={() => paper.refetch()} />
      ) : (
        <RollPreview paper={paper.data ?? undefined} roll={rollFor(printer)} />
      )}
      {!check && <PaperChoice page={page} onChange={setPage} />}
      {page ? <PagePrinterLine /> : <PrinterLine printer={printer} document={variant} />}
    </Modal>
  );
}
