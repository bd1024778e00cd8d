import { FileDown, Printer as PrinterIcon, PrinterX } from "lucide-react";
import { useEffect, useState } from "react";
import { failureText } from "@/domain/failures";
import { brandingFor } from "@/domain/printing/config";
import { actingStaffId, recordReceiptPrint } from "@/domain/printing/jobs";
import { sheetFor } from "@/domain/printing/pdf";
import { openSavedPdf, savePdf } from "@/domain/printing/pdf-files";
import { officePrinter } from "@/domain/printing/printers";
import { useSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t as translate, useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
import { notifyPrintFailure } from "@/parts/notices";
import { Button, ErrorState, Field, LoadingState, Segmented, toast, useSingleFlight } from "@/ui";
import { isPagePaper, type OrderPdf, printOrderPage } from "./order-pdfs";
import type { OrderPaperRequest } from "./order-prints";
import { failureDescription } from "./paper-query";

/**
 * Whether the document is drawn for an office sheet: the branding's paper unless the user switches it. A split
 * check's document is always the slip.
 */
export function usePagePaper(
  order: OrderView | null | undefined,
  profileId: string | undefined,
  rollOnly: boolean,
): [boolean, (page: boolean) => void] {
  const branded = Boolean(order) && !rollOnly && isPagePaper(brandingFor(order ?? {}, profileId));
  const [page, setPage] = useState(branded);
  useEffect(() => setPage(branded), [branded]);
  return [page && !rollOnly, setPage];
}

/** "A4" or "Letter": the office printer's sheet here, else the one of the venue's country. */
function usePageSize(): string {
  const office = useSettingsStore(officePrinter);
  const country = useSetting(venue.country);
  return sheetFor(office?.sheet, country) === "a4" ? "A4" : "Letter";
}

export function PaperChoice({ page, onChange }: { page: boolean; onChange(page: boolean): void }) {
  const t = useT("tessaron.printing");
  const size = usePageSize();
  return (
    <Field label={t("paper")}>
      <Segmented
        value={page ? "page" : "roll"}
        onChange={(paper) => onChange(paper === "page")}
        options={[
          { value: "roll", label: t("paper_roll") },
          { value: "page", label: t("paper_page", { size }) },
        ]}
      />
    </Field>
  );
}

/** Which office printer a page would go to, or that there is none here. */
export function PagePrinterLine() {
  const t = useT("tessaron.printing");
  const office = useSettingsStore(officePrinter);
  const size = usePageSize();
  const Icon = office ? PrinterIcon : PrinterX;
  return (
    <p className="flex items-center gap-2 text-caption text-fg-muted">
      <Icon aria-hidden className="size-4 shrink-0" />
      {office ? t("prints_on_page", { name: office.name, size }) : t("no_office_printer", { size })}
    </p>
  );
}

/**
 * Prints the order's page on this device's office printer and tells how that went; a receipt's print is
 * recorded as a roll's would be.
 */
export async function printShownPage(
  order: OrderView,
  request: OrderPaperRequest,
  record?: "original" | "copy",
): Promise<boolean> {
  const office = officePrinter();
  try {
    if (!office || !(await printOrderPage(order, request))) return false;
  } catch (error) {
    const failed = request.variant === "bill" ? "dialog_failed_bill" : "dialog_failed_receipt";
    toast.error(translate(`tessaron.printing.${failed}`), { description: failureDescription(error) });
    return false;
  }
  if (record) recordReceiptPrint(order.id, record, actingStaffId(order.closedByStaffId));
  toast.success(translate("tessaron.printing.page_sent", { name: office.name }));
  return true;
}

/** Saving the shown document as a PDF; `make` draws it. */
export function PdfActions({ make }: { make: () => Promise<OrderPdf> }) {
  const t = useT("tessaron.printing");
  const { run, running } = useSingleFlight();

  const save = () =>
    run("save", async () => {
      try {
        const made = await make();
        const saved = await savePdf(made.baseName, made.pdf);
        toast.success(t("saved_pdf", { file: saved.fileName }), {
          action: { label: t("open_pdf"), onClick: () => openSavedPdf(saved).catch(notifyPrintFailure) },
        });
      } catch (error) {
        toast.error(t("pdf_failed"), { description: failureText(error) });
      }
    });

  return (
    <Button variant="outline" icon={FileDown} busy={running === "save"} onClick={save}>
      {t("save_pdf")}
    </Button>
  );
}

/** This device's office printer, for a dialog that prints pages. */
export function useOfficePrinter() {
  return useSettingsStore(officePrinter);
}

/** The order's page as the office printer will print it, read again when the order changes. */
export function PagePreview({
  orderId,
  request,
  make,
}: {
  orderId: string;
  request: OrderPaperRequest;
  make: () => Promise<OrderPdf>;
}) {
  const t = useT("tessaron.printing");
  const size = usePageSize();
  const query: NativeQuery<Uint8Array> = {
    key: ["orderPage", orderId, request, size],
    read: async () => (await make()).pdf,
    reloadOn: (event) => event.orderId === orderId || event.type.startsWith("config."),
  };
  const pdf = useNative(query, { keepPrevious: true });
  const [url, setUrl] = useState<string>();
  useEffect(() => {
    if (!pdf.data) return;
    const made = URL.createObjectURL(new Blob([pdf.data as BlobPart], { type: "application/pdf" }));
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [pdf.data]);
  if (pdf.error && !pdf.data) return <ErrorState title={t("preview_failed")} onRetry={() => pdf.refetch()} />;
  if (!url) return <LoadingState label={t("preview_loading")} />;
  return (
    <iframe
      title={t("preview")}
      // The sheet alone, as wide as the dialog: no side panel or tool bar around it.
      src={`${url}#toolbar=0&navpanes=0&view=FitH`}
      className="h-[min(60vh,36rem)] w-full rounded-lg border bg-white"
    />
  );
}
