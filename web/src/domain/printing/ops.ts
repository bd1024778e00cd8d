// Print operations that several documents share: the venue's logo, the large pickup number and the buzzer.

import { unwrap } from "@/native/answer";
import { commands, type PrintOp } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { PaperWidth } from "./printers";

const ESC = 27;
const centre: PrintOp = { op: "raw", bytes: [ESC, 97, 1] };
const left: PrintOp = { op: "raw", bytes: [ESC, 97, 0] };

/** The widest image a head prints, in dots. */
function imageWidth(paper: PaperWidth): number {
  return paper === "57mm" ? 384 : 512;
}

/** Two beeps, on a head that has a buzzer. */
export function buzzerOps(beeps = 2, length = 2): PrintOp[] {
  return [{ op: "raw", bytes: [ESC, 66, beeps, length] }];
}

/** The logo, centred; nothing when the image cannot be had, for a receipt is worth more than its logo. */
export async function logoOps(logo: string | undefined, paper: PaperWidth): Promise<PrintOp[]> {
  if (!logo) return [];
  try {
    const path = await unwrap(commands.imagesExport(logo));
    return path ? [centre, { op: "image", path, maxWidth: imageWidth(paper) }, left] : [];
  } catch (error) {
    logger.warn("logo not exported", error);
    return [];
  }
}

async function drawnNumber(text: string, maxWidth: number): Promise<string> {
  const canvas = document.createElement("canvas");
  const context = canvas.getContext("2d");
  if (!context) throw new Error("no canvas");
  const font = "700 125px system-ui, sans-serif";
  context.font = font;
  canvas.width = Math.min(maxWidth, Math.ceil(context.measureText(text).width) + 16);
  canvas.height = 160;
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.font = font;
  context.fillStyle = "#000";
  context.textBaseline = "middle";
  context.textAlign = "center";
  context.fillText(text, canvas.width / 2, canvas.height / 2);
  const png = canvas.toDataURL("image/png").split(",")[1] ?? "";
  return unwrap(commands.printRasterExport(png));
}

/** The pickup number, drawn large; as big bold text when it cannot be drawn. */
export async function bannerOps(number: string, paper: PaperWidth): Promise<PrintOp[]> {
  const maxWidth = imageWidth(paper);
  try {
    const path = await drawnNumber(number, maxWidth);
    return [centre, { op: "image", path, maxWidth }, left, { op: "text", text: "" }];
  } catch (error) {
    logger.warn("pickup number not drawn", error);
    return [
      {
        op: "text",
        text: number.replace(/[^\p{L}\p{N}#-]/gu, ""),
        bold: true,
        align: "center",
        size: [2, 2],
      },
      { op: "text", text: "" },
    ];
  }
}
