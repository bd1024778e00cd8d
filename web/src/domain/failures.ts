// What a person is told when something was refused or went wrong.

import { errorMessage } from "@/base/errors";
import { product } from "@/base/product";
import { refusalText, t } from "@/i18n";
import { CommandError } from "@/native/answer";
import type { Rejection } from "@/native/bindings.gen";
import { tell } from "./notices";

const UUID = /\b[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\b/gi;
const SORTABLE_ID = /\b[0-9A-HJKMNP-TV-Z]{26}\b/g;
const DANGLING_VERB = /\s*\b(?:may|must|can)(?: ?not)?$/;
const SAYS_NOTHING = /^[\p{L} ]{0,12}$/u;

/** The engine's sentence in the screen's language, without the identifiers that mean nothing to a person. */
export function rejectionDetail({ code, message, permission }: Rejection): string | undefined {
  if (code === "MASTER_OUTDATED") return undefined;
  const plain = saidPlainly({ code, message });
  if (plain) return plain.detail && t(plain.detail);
  const said = refusalText(message, code);
  const detail = (permission ? said.replaceAll(permission, "") : said)
    .replace(UUID, "")
    .replace(SORTABLE_ID, "")
    .replace(/\s{2,}/g, " ")
    .replace(/\s+([,.;:])/g, "$1")
    .trim()
    .replace(DANGLING_VERB, "");
  return SAYS_NOTHING.test(detail) ? undefined : detail;
}

/** A refusal of one thing that was typed or chosen: the payload's key, and what is wrong with it. */
export interface FieldRefusal {
  field: string;
  text: string;
}

// The engine's own sentences about one key of a payload, as its handlers and its payload reader word them.
const FIELD_SENTENCES: [RegExp, (match: RegExpMatchArray) => string][] = [
  [
    /^[\w.]+: `(\w+)` is over (\d+) characters$/,
    ([, , max]) => t("tessaron.refused_field.too_long", { max }),
  ],
  [/^([a-z]+[A-Z]\w*) must be positive$/, () => t("tessaron.refused_field.not_positive")],
  [/^([a-z]+[A-Z]\w*) may not exceed (\d+)\b/, ([, , max]) => t("tessaron.refused_field.too_large", { max })],
];

/** What a refusal says of one field, in a person's words; nothing when it is about no single field. */
export function fieldRefusal({ message }: Pick<Rejection, "message">): FieldRefusal | undefined {
  for (const [sentence, words] of FIELD_SENTENCES) {
    const match = message.match(sentence);
    if (match?.[1]) return { field: match[1], text: words(match) };
  }
  return undefined;
}

/**
 * Refusals that staff meet on a common road, by code and the engine's sentence, said as the screens say the same
 * thing: a title of their own where the code's would mislead ("the numbers do not add up" for a closed register),
 * and a detail in place of the engine's words. The wire and the log keep the engine's sentence.
 */
const SAID_PLAINLY: Record<string, { title?: string; detail?: string }> = {
  "INVARIANT no open register session": {
    title: "tessaron.payment.register_closed",
    detail: "tessaron.said_plainly.open_register_first",
  },
  "ILLEGAL_STATE a register session is already open": {
    title: "tessaron.said_plainly.register_already_open",
  },
  "ILLEGAL_STATE order is already fully tendered": { detail: "tessaron.said_plainly.paid_in_full" },
  "ILLEGAL_STATE this check is already fully tendered": { detail: "tessaron.said_plainly.paid_in_full" },
  "ILLEGAL_STATE refunds are same-business-date only in v1": { detail: "tessaron.tender.refund_same_day" },
};

const NOT_FULLY_TENDERED = /^order not fully tendered: \d+ of \d+ minor units$/;

function saidPlainly({ code, message }: Pick<Rejection, "code" | "message">) {
  if (code === "INVARIANT" && NOT_FULLY_TENDERED.test(message))
    return { detail: "tessaron.said_plainly.still_to_pay" };
  return SAID_PLAINLY[`${code} ${message}`];
}

export function rejectionText(rejection: Rejection): { title: string; detail: string | undefined } {
  const ofField = fieldRefusal(rejection);
  if (ofField) return { title: t("tessaron.refused_field.title"), detail: ofField.text };
  // A refusal said plainly may have a title of its own; its detail is what `rejectionDetail` says of it.
  const title = saidPlainly(rejection)?.title ?? `tessaron.rejection.${rejection.code}`;
  return { title: t(title, { product: product.name }), detail: rejectionDetail(rejection) };
}

export function rejectionOf(error: unknown): Rejection | undefined {
  return error instanceof CommandError ? error.rejection : undefined;
}

/** What to tell a person about anything that was thrown; a native refusal or failure in the screen's language. */
export function failureText(error: unknown, fallback = ""): string {
  const plain = error instanceof CommandError && error.rejection && saidPlainly(error.rejection);
  if (plain) {
    // One line: the title only where it is the refusal's own, as the code's would say nothing of it.
    const detail = plain.detail && t(plain.detail);
    if (!plain.title) return detail ?? fallback;
    const title = t(plain.title);
    return detail ? t("tessaron.said_plainly.title_and_detail", { title, detail }) : title;
  }
  // A sentence that is none of the native list comes whole as it came, never in part translated.
  if (error instanceof CommandError)
    return refusalText(error.message, error.rejection ? error.rejection.code : "failed") || fallback;
  return errorMessage(error, fallback);
}

/** Tells anything that was thrown as an error notice. */
export function showFailure(error: unknown, fallback = t("common.error")) {
  const rejection = rejectionOf(error);
  if (rejection) {
    const { title, detail } = rejectionText(rejection);
    tell({ tone: "error", title, description: detail });
  } else {
    tell({ tone: "error", title: failureText(error, fallback) });
  }
}
