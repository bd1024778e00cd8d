// A document for the office printer: its page shown, saved as a PDF to Downloads, or printed.

import { FileDown, Printer as PrinterIcon, PrinterX } from "lucide-react";
import { useEffect, useState } from "react";
import { failureText } from "@/domain/failures";
import { sheetFor } from "@/domain/printing/pdf";
import { openSavedPdf, printPdf, savePdf } from "@/domain/printing/pdf-files";
import { officePrinter, type Sheet } from "@/domain/printing/printers";
import { getSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t as translate, useT } from "@/i18n";
import { Button, ErrorState, LoadingState, Modal, toast, useSingleFlight } from "@/ui";
import { notifyPrintFailure } from "./notices";

export interface MadeDocument {
  pdf: Uint8Array;
  /** The file's name before the time of saving: "count-sheet". */
  baseName: string;
}

/** The sheet that a document is laid out on here: the office printer's, else the one of the venue's country. */
export function documentSheet(): Sheet {
  return sheetFor(officePrinter()?.sheet, getSetting(venue.country));
}

/** Saves the document to Downloads and says where, with a way to open it. Answers the path. */
async function saveDocument(made: MadeDocument): Promise<string | undefined> {
  const t = translate;
  try {
    const saved = await savePdf(made.baseName, made.pdf);
    toast.success(t("tessaron.printing.saved_pdf", { file: saved.fileName }), {
      action: {
        label: t("tessaron.printing.open_pdf"),
        onClick: () => openSavedPdf(saved).catch(notifyPrintFailure),
      },
    });
    return saved.path;
  } catch (error) {
    toast.error(t("tessaron.printing.pdf_failed"), { description: failureText(error) });
    return undefined;
  }
}

export function DocumentDialog({
  title,
  make,
  onClose,
}: {
  title: string;
  make: () => Promise<MadeDocument>;
  onClose(): void;
}) {
  const t = useT("tessaron.printing");
  const office = useSettingsStore(officePrinter);
  const { run, running } = useSingleFlight();
  const [made, setMade] = useState<MadeDocument>();
  const [failed, setFailed] = useState<string>();
  const [url, setUrl] = useState<string>();

  // biome-ignore lint/correctness/useExhaustiveDependencies: the document is made once, as the dialog opens
  useEffect(() => {
    make().then(setMade, (error) => setFailed(failureText(error)));
  }, []);
  useEffect(() => {
    if (!made) return;
    const link = URL.createObjectURL(new Blob([made.pdf as BlobPart], { type: "application/pdf" }));
    setUrl(link);
    return () => URL.revokeObjectURL(link);
  }, [made]);

  const print = () =>
    run("print", async () => {
      if (!office || !made) return;
      try {
        await printPdf(office, made.pdf, made.baseName, sheetFor(office.sheet, getSetting(venue.country)));
        toast.success(t("page_sent", { name: office.name }));
      } catch (error) {
        notifyPrintFailure(error);
      }
    });

  return (
    <Modal
      size="lg"
      title={title}
      onClose={onClose}
      footer={
        <>
          <Button
            variant="outline"
            icon={FileDown}
            disabled={!made}
            busy={running === "save"}
            onClick={() => run("save", async () => void (made && (await saveDocument(made))))}
          >
            {t("save_pdf")}
          </Button>
          <Button icon={PrinterIcon} disabled={!made || !office} busy={running === "print"} onClick={print}>
            {translate("tessaron.documents.print")}
          </Button>
        </>
      }
    >
      <p className="flex items-center gap-2 text-caption text-fg-muted">
        {office ? (
          <PrinterIcon aria-hidden className="size-4" />
        ) : (
          <PrinterX aria-hidden className="size-4" />
        )}
        {office
          ? t("prints_on_page", { name: office.name, size: office.sheet === "letter" ? "Letter" : "A4" })
          : t("no_office_printer", { size: documentSheet() === "a4" ? "A4" : "Letter" })}
      </p>
      {failed ? (
        <ErrorState title={t("preview_failed")} message={failed} />
      ) : url ? (
        <iframe
          title={t("preview")}
          src={`${url}#toolbar=0&navpanes=0&view=FitH`}
          className="h-[min(60vh,36rem)] w-full rounded-lg border bg-white"
        />
      ) : (
        <LoadingState label={t("preview_loading")} />
      )}
    </Modal>
  );
}
