// Where PDF documents go: the fonts they embed, the Downloads folder, and the venue's office printer.

import sansUrl from "dejavu-fonts-ttf/ttf/DejaVuSans.ttf?url";
import sansBoldUrl from "dejavu-fonts-ttf/ttf/DejaVuSans-Bold.ttf?url";
import monoUrl from "dejavu-fonts-ttf/ttf/DejaVuSansMono.ttf?url";
import { twoDigits } from "@/domain/calendar";
import { failureText } from "@/domain/failures";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { PrintFailure } from "./jobs";
import { recordPrintOutcome } from "./outcomes";
import type { PdfFonts } from "./pdf";
import type { Printer, Sheet } from "./printers";

const fetched = new Map<string, Promise<string>>();

function base64Of(bytes: Uint8Array): string {
  let binary = "";
  for (let start = 0; start < bytes.length; start += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
  return btoa(binary);
}

/** A font file as base64, fetched once; a failed fetch is forgotten, so that the next document tries again. */
function fontFile(url: string): Promise<string> {
  let font = fetched.get(url);
  if (!font) {
    font = fetch(url).then(async (response) => {
      if (!response.ok) throw new Error(`font ${url}: HTTP ${response.status}`);
      return base64Of(new Uint8Array(await response.arrayBuffer()));
    });
    fetched.set(url, font);
    font.catch(() => fetched.delete(url));
  }
  return font;
}

export async function pdfFonts(): Promise<PdfFonts> {
  const [sans, sansBold, mono] = await Promise.all([
    fontFile(sansUrl),
    fontFile(sansBoldUrl),
    fontFile(monoUrl),
  ]);
  return { sans, sansBold, mono };
}

/** "bill-42-20260802173000.pdf": the base name and the UTC time of saving. */
function pdfFileName(base: string, at = new Date()): string {
  const stamp = [
    at.getUTCFullYear(),
    twoDigits(at.getUTCMonth() + 1),
    twoDigits(at.getUTCDate()),
    twoDigits(at.getUTCHours()),
    twoDigits(at.getUTCMinutes()),
    twoDigits(at.getUTCSeconds()),
  ].join("");
  // A name comes from order numbers and dates, but nothing in it may climb out of the Downloads folder.
  const safe = base.replace(/[^\p{L}\p{N}._-]+/gu, "-").replace(/^[.-]+/u, "") || "document";
  return `${safe}-${stamp}.pdf`;
}

export interface SavedPdf {
  fileName: string;
  path: string;
}

/** Writes a PDF into the user's Downloads folder. */
export async function savePdf(base: string, pdf: Uint8Array, at = new Date()): Promise<SavedPdf> {
  const fileName = pdfFileName(base, at);
  const path = await unwrap(commands.downloadsWrite({ name: fileName, base64: base64Of(pdf) }));
  return { fileName, path };
}

/** Opens a saved PDF with the system's default program. */
export async function openSavedPdf(saved: SavedPdf): Promise<void> {
  await unwrap(commands.downloadsOpen(saved.path));
}

/** Prints a PDF on an office printer: its queue, or the system's default printer when it names none. */
export async function printPdf(
  printer: Printer,
  pdf: Uint8Array,
  title: string,
  sheet: Sheet,
): Promise<void> {
  if (printer.transport !== "document")
    throw new PrintFailure(t("tessaron.printing.not_document_printer", { name: printer.name }));
  try {
    await unwrap(
      commands.printDocument({
        queue: printer.address?.trim() || null,
        base64: base64Of(pdf),
        title,
        media: sheet === "a4" ? "A4" : "Letter",
      }),
    );
    recordPrintOutcome(printer.id, { at: Date.now() });
  } catch (error) {
    // The native message is part of the failure's own text here, so it is not repeated as its detail.
    const detail = failureText(error, "");
    const failure = detail || t("tessaron.printing.failed_document", { name: printer.name });
    recordPrintOutcome(printer.id, { at: Date.now(), failure });
    throw new PrintFailure(
      [t("tessaron.printing.failed_document", { name: printer.name }), detail].filter(Boolean).join(" — "),
    );
  }
}
