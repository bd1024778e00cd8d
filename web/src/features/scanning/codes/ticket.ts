// What a recognizer makes of a scanned code.

export type RecognizerId = "handoff" | "gs1";

export const RECOGNIZERS: readonly RecognizerId[] = ["handoff", "gs1"];

export type RejectionCode =
  | "malformed"
  | "unsupported_version"
  | "empty"
  | "currency_mismatch"
  | "currency_unknown"
  | "source_not_allowed"
  | "bad_amount"
  | "bad_qty"
  | "no_price"
  | "no_identity";

export interface Rejection {
  code: RejectionCode;
  params?: Record<string, string | number>;
}

export interface ScannedLine {
  sku: string;
  name: string;
  /** Language code to name. */
  nameI18n?: Record<string, string>;
  qty: number;
  unitPriceMinor: number;
  vatBp?: number;
  minimumAge?: number;
  prepArea?: string;
  meta?: Record<string, string>;
}

export interface ScannedTicket {
  recognizer: RecognizerId;
  /** Who made it. */
  src: string;
  ref?: string;
  currency: string;
  ts?: string;
  lines: ScannedLine[];
}

export type Recognition = { ticket: ScannedTicket } | { rejection: Rejection } | undefined;

export interface RecognizerContext {
  /** The venue's, in capitals. */
  currency: string;
  /** The hand-off sources accepted; empty accepts any. */
  sources: readonly string[];
}

export const ticketTotal = ({ lines }: ScannedTicket) =>
  lines.reduce((total, line) => total + line.unitPriceMinor * line.qty, 0);

export const ticketMinimumAge = ({ lines }: ScannedTicket) =>
  Math.max(0, ...lines.map((line) => line.minimumAge ?? 0));

export const rejected = (code: RejectionCode, params?: Rejection["params"]): Recognition => ({
  rejection: { code, params },
});
