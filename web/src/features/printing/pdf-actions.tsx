import { FileDown, Printer as PrinterIcon } from "lucide-react";
import { useEffect, useState } from "react";
import { brandingFor } from "@/domain/print-config";
import { notifyPrintFailure } from "@/domain/print-jobs";
import { sheetFor } from "@/domain/print-pdf";
import { openSavedPdf, printPdf, savePdf } from "@/domain/print-pdf-files";
import { officePrinter } from "@/domain/printers";
import { getSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { errorMessage } from "@/native/answer";
import type { OrderView } from "@/native/bindings.gen";
import { Button, Checkbox, toast, useSingleFlight } from "@/ui";
import { isPagePaper, type OrderPdf } from "./order-pdfs";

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

export function PaperChoice({ page, onChange }: { page: boolean; onChange(page: boolean): void }) {
  const t = useT("tessaron.printing");
  return <Checkbox checked={page} onChange={onChange} label={t("page_paper")} hint={t("page_paper_hint")} />;
}

/**
 * Saving the shown document as a PDF, and printing it on this device's office printer when it is a page.
 * `make` draws it; `page` says whether it is drawn for an office sheet.
 */
export function PdfActions({ make, page }: { make: () => Promise<OrderPdf>; page: boolean }) {
  const t = useT("tessaron.printing");
  const office = useSettingsStore(officePrinter);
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
        toast.error(t("pdf_failed"), { description: errorMessage(error) });
      }
    });

  const print = () =>
    run("print-page", async () => {
      if (!office) return;
      try {
        const made = await make();
        await printPdf(office, made.pdf, made.baseName, sheetFor(office.sheet, getSetting(venue.country)));
        toast.success(t("page_sent", { name: office.name }));
      } catch (error) {
        notifyPrintFailure(error);
      }
    });

  return (
    <>
      <Button variant="outline" icon={FileDown} busy={running === "save"} onClick={save}>
        {t("save_pdf")}
      </Button>
      {page && office && (
        <Button variant="outline" icon={PrinterIcon} busy={running === "print-page"} onClick={print}>
          {t("print_page", { name: office.name })}
        </Button>
      )}
    </>
  );
}
