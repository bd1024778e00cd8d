import { Printer as PrinterIcon, PrinterX } from "lucide-react";
import { DEFAULT_ROLL, reportPrinter } from "@/domain/printing/printers";
import { useSettingsStore } from "@/domain/settings";
import { useT } from "@/i18n";
import { type NativeQuery, useNative } from "@/native/query";
import { ErrorState, toast } from "@/ui";
import { failureDescription } from "./paper-query";
import { PdfActions } from "./pdf-actions";
import { PrintDialog } from "./print-dialog";
import { RollPreview } from "./roll-preview";
import { printReportPaper, type ReportPaper, reportPaper, reportPdf } from "./working-prints";

const reportQuery = (kind: "X" | "Z", sessionId: string, printerId?: string): NativeQuery<ReportPaper> => ({
  key: ["registerReport", kind, sessionId, printerId],
  read: () => reportPaper(kind, sessionId),
  // An X report follows the drawer while it is open; a Z copy is frozen.
  reloadOn: kind === "X" ? ["register.", "cash.", "tender.", "refund.", "drawer.", "receipt."] : ["config."],
});

/** A session's X report, or a closed one's Z copy, as it will print on this device's report printer. */
export function RegisterReportDialog({
  kind,
  sessionId,
  onClose,
}: {
  kind: "x" | "z";
  sessionId: string;
  onClose(): void;
}) {
  const t = useT("tessaron.printing");
  const printer = useSettingsStore(reportPrinter);
  const paper = useNative(reportQuery(kind === "x" ? "X" : "Z", sessionId, printer?.id), {
    keepPrevious: true,
  });

  async function print() {
    if (!paper.data) return false;
    try {
      await printReportPaper(paper.data);
    } catch (error) {
      toast.error(t("dialog_failed_report"), { description: failureDescription(error) });
      return false;
    }
    toast.success(t("sent", { printer: printer?.name ?? "" }));
    return true;
  }

  const Icon = printer ? PrinterIcon : PrinterX;
  return (
    <PrintDialog
      title={t(kind === "x" ? "x_report_title" : "z_copy_title")}
      printLabel={t(kind === "x" ? "print_x_report" : "print_z_copy")}
      ready={!!printer && !!paper.data}
      print={print}
      onClose={onClose}
      actions={<PdfActions make={() => reportPdf(kind === "x" ? "X" : "Z", sessionId)} />}
    >
      {paper.error && !paper.data ? (
        <ErrorState title={t("preview_failed")} onRetry={() => paper.refetch()} />
      ) : (
        <RollPreview
          paper={paper.data ? { job: "report", text: paper.data.text } : undefined}
          roll={printer ?? DEFAULT_ROLL}
        />
      )}
      <p className="flex items-center gap-2 text-caption text-fg-muted">
        <Icon aria-hidden className="size-4 shrink-0" />
        {printer ? t("prints_on", { name: printer.name }) : t("no_report_printer_here")}
      </p>
    </PrintDialog>
  );
}
