// Tickets printed by a neighbouring selling point, carrying their own lines and prices, version 1.

import { isFields } from "@/base/fields";
import { type Recognition, type RecognizerContext, rejected, type ScannedLine } from "./ticket";

const isWhole = (value: unknown): value is number => typeof value === "number" && Number.isSafeInteger(value);

const trimmed = (value: unknown) => (typeof value === "string" ? value.trim() : "");

function fromBase64Url(data: string): string | undefined {
  const base64 = data.replace(/-/g, "+").replace(/_/g, "/");
  try {
    const binary = atob(base64.padEnd(base64.length + ((4 - (base64.length % 4)) % 4), "="));
    const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return undefined;
  }
}

/** The JSON text of the payload, "malformed" when it is a hand-off address that holds none, or nothing. */
export function payloadOf(text: string): string | "malformed" | undefined {
  if (text.startsWith("{")) return text;
  if (!/^https?:\/\//i.test(text)) return undefined;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return undefined;
  }
  if (!url.pathname.includes("/tessaron/handoff/")) return undefined;
  const data = url.searchParams.get("d");
  return (data && fromBase64Url(data)) || "malformed";
}

function textsOf(meta: unknown): Record<string, string> | undefined {
  if (!isFields(meta)) return undefined;
  const texts = Object.entries(meta).filter(
    (entry): entry is [string, string] => typeof entry[1] === "string",
  );
  return texts.length > 0 ? Object.fromEntries(texts) : undefined;
}

type LineReading = { line: ScannedLine } | { fault: "malformed" | "bad_qty" | "bad_amount" };

function readLine(item: unknown): LineReading {
  if (!isFields(item)) return { fault: "malformed" };
  const sku = trimmed(item.sku);
  const name = trimmed(item.name);
  if (!sku || !name) return { fault: "malformed" };
  if (!isWhole(item.qty) || item.qty <= 0) return { fault: "bad_qty" };
  if (!isWhole(item.priceMinor) || item.priceMinor < 0) return { fault: "bad_amount" };
  const second = trimmed(item.nameKa);
  const prepArea = trimmed(item.prepArea);
  const meta = textsOf(item.meta);
  return {
    line: {
      sku,
      name,
      qty: item.qty,
      unitPriceMinor: item.priceMinor,
      ...(second && { nameI18n: { en: name, ka: second } }),
      ...(isWhole(item.vatBp) && item.vatBp >= 0 && { vatBp: item.vatBp }),
      ...(isWhole(item.minimumAge) && item.minimumAge > 0 && { minimumAge: item.minimumAge }),
      ...(prepArea && { prepArea }),
      ...(meta && { meta }),
    },
  };
}

export function recognizeHandoff(scanned: string, context: RecognizerContext): Recognition {
  const payload = payloadOf(scanned.trim());
  if (payload === undefined) return undefined;
  if (payload === "malformed") return rejected("malformed");
  let ticket: unknown;
  try {
    ticket = JSON.parse(payload);
  } catch {
    return rejected("malformed");
  }
  if (!isFields(ticket)) return rejected("malformed");
  if (ticket.v !== 1) {
    return typeof ticket.v === "number" && ticket.v > 1
      ? rejected("unsupported_version", { version: ticket.v })
      : rejected("malformed");
  }
  const src = trimmed(ticket.src);
  const ref = trimmed(ticket.ref);
  const currency = trimmed(ticket.currency).toUpperCase();
  if (!src || !ref || !currency) return rejected("malformed");
  if (context.sources.length > 0 && !context.sources.includes(src))
    return rejected("source_not_allowed", { src });
  if (currency !== context.currency)
    return rejected("currency_mismatch", { ticket: currency, venue: context.currency });
  if (!Array.isArray(ticket.items) || ticket.items.length === 0) return rejected("empty");

  const lines: ScannedLine[] = [];
  for (const item of ticket.items) {
    const reading = readLine(item);
    if ("fault" in reading) return rejected(reading.fault);
    lines.push(reading.line);
  }
  const ts = trimmed(ticket.ts);
  return {
    ticket: { recognizer: "handoff", src, ref, currency, ...(ts && { ts: ticket.ts as string }), lines },
  };
}

/** The address form of a payload, on `host`. */
export function handoffUrl(host: string, payload: string): string {
  const bytes = new TextEncoder().encode(payload);
  const base64 = btoa(String.fromCharCode(...bytes))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
  return `https://${host || "localhost"}/tessaron/handoff/v1?d=${base64}`;
}
