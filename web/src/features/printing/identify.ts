// Asking a receipt printer who it is and how it is, one question after another.

import { printerFailureText } from "@/domain/printing/printer-failure";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type PrinterTarget } from "@/native/bindings.gen";
import {
  IDENTITY_QUERIES,
  identityQuery,
  identityText,
  isNarrowFontSet,
  PAPER_STATUS_QUERY,
  PRINTER_STATUS_QUERY,
  type PrinterIdentity,
  type PrinterStatus,
  printerStatus,
} from "./printer-setup";

const QUERY_TIMEOUT_MS = 1500;

export interface Identification {
  identity: PrinterIdentity;
  status?: PrinterStatus;
  advice?: string;
  /** When it was asked, in milliseconds since the epoch. */
  at: number;
}

/** An error of the page's own, whose message is shown as it stands. */
class Unreachable extends Error {}

async function ask(target: PrinterTarget, payload: number[]): Promise<number[]> {
  try {
    return await unwrap(commands.queryPrinter({ target, payload, timeoutMs: QUERY_TIMEOUT_MS }));
  } catch (error) {
    throw new Unreachable(printerFailureText(error, t("tessaron.printers.unreachable")));
  }
}

/** A printer that answers nothing yields an empty identity and no status: that is an answer, not a failure. */
export async function identifyPrinter(
  target: PrinterTarget,
  now = () => Date.now(),
): Promise<Identification> {
  const identity: PrinterIdentity = {};
  for (const [field, n] of IDENTITY_QUERIES) {
    const text = identityText(await ask(target, identityQuery(n)));
    if (text) identity[field] = text;
  }
  const printerReply = await ask(target, PRINTER_STATUS_QUERY);
  const paperReply = await ask(target, PAPER_STATUS_QUERY);
  const status = printerStatus(printerReply, paperReply);
  const advice = isNarrowFontSet(identity.fontLanguage)
    ? t("tessaron.printers.font_advice", { name: identity.fontLanguage })
    : undefined;
  return { identity, status, advice, at: now() };
}

/** Whether the printer answered none of the questions. */
export function answeredNothing({ identity, status }: Identification): boolean {
  return !status && Object.keys(identity).length === 0;
}
