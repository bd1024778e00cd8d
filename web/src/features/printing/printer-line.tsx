import { Printer as PrinterIcon, PrinterX } from "lucide-react";
import type { Printer } from "@/domain/printing/printers";
import { useT } from "@/i18n";

/** Which printer a document would go to, or why it cannot be printed here. */
export function PrinterLine({
  printer,
  document,
}: {
  printer: Printer | undefined;
  document: "bill" | "receipt" | "bag_slip";
}) {
  const t = useT("tessaron.printing");
  const Icon = printer ? PrinterIcon : PrinterX;
  return (
    <p className="flex items-center gap-2 text-caption text-fg-muted">
      <Icon aria-hidden className="size-4 shrink-0" />
      {printer ? t("prints_on", { name: printer.name }) : t(`no_receipt_printer_${document}`)}
    </p>
  );
}
