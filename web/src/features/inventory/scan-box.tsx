// A box that takes a code from a barcode scanner, or typed, and finds the stock unit that it names.

import { ScanBarcode } from "lucide-react";
import { useState } from "react";
import { resolveStockScan, type StockScan } from "@/domain/stock-scan";
import { useT } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import { Field, Input } from "@/ui";

export function ScanBox({
  units,
  onScan,
}: {
  units: StockUnitView[];
  /** Answers a problem to show under the box, or nothing when the scan was taken. */
  onScan(scan: StockScan): string | undefined;
}) {
  const t = useT("tessaron.inventory");
  const [code, setCode] = useState("");
  const [problem, setProblem] = useState<string>();

  /** A scanner may send the next code before this one is found: the box is free again at once. */
  async function look() {
    const scanned = code;
    if (!scanned.trim()) return;
    setCode("");
    let found: StockScan;
    try {
      found = await resolveStockScan(scanned, units);
    } catch {
      found = { kind: "unknown" };
    }
    const refused = onScan(found);
    setProblem(refused);
    // What could not be taken stays to be corrected, unless something else has been typed since.
    if (refused) setCode((typed) => typed || scanned);
  }

  return (
    <Field label={t("scan_label")} error={problem}>
      <Input
        // A scanner types where the focus is: here, from the moment the dialog opens.
        autoFocus
        icon={ScanBarcode}
        placeholder={t("scan_placeholder")}
        value={code}
        onValueChange={(typed) => {
          setCode(typed);
          setProblem(undefined);
        }}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          void look();
        }}
      />
    </Field>
  );
}
