// Which printers print a document, and what their character sets make of its text.

import { type Printer, printers } from "@/domain/printing/printers";
import { foldPrintText } from "@/domain/printing/text";
import { useSetting } from "@/domain/settings";
import { stations } from "@/domain/stations";

export type Audience = "receipt" | "kitchen" | "report";

/** The printers that print a document: receipt printers, the stations' printers, or report printers. */
export function useAudience(audience: Audience): Printer[] {
  const all = useSetting(printers);
  const named = useSetting(stations).map(({ printerId }) => printerId);
  if (audience === "kitchen") return all.filter(({ id }) => named.includes(id));
  if (audience === "report")
    return all.filter(({ roles }) => roles.includes("report") || roles.includes("receipt"));
  return all.filter(({ roles }) => roles.includes("receipt"));
}

/** What `text` becomes on each printer whose character set changes it. */
export function foldedOn(text: string, on: Printer[]): { printer: Printer; rendered: string }[] {
  return on.flatMap((printer) => {
    const rendered = foldPrintText(text, printer.encoding).trim();
    return rendered === text.trim() ? [] : [{ printer, rendered }];
  });
}
