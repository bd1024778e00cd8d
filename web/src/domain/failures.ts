// What a person is told when something was refused or went wrong.

import { t } from "@/i18n";
import { CommandError, errorMessage } from "@/native/answer";
import type { Rejection } from "@/native/bindings.gen";
import { product, toast } from "@/ui";

const UUID = /\b[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\b/gi;
const SORTABLE_ID = /\b[0-9A-HJKMNP-TV-Z]{26}\b/g;
const DANGLING_VERB = /\s*\b(?:may|must|can)(?: ?not)?$/;
const SAYS_NOTHING = /^[\p{L} ]{0,12}$/u;

/** The engine's sentence without the identifiers that mean nothing to a person. */
export function rejectionDetail({ code, message, permission }: Rejection): string | undefined {
  if (code === "MASTER_OUTDATED") return undefined;
  const detail = (permission ? message.replaceAll(permission, "") : message)
    .replace(UUID, "")
    .replace(SORTABLE_ID, "")
    .replace(/\s{2,}/g, " ")
    .replace(/\s+([,.;:])/g, "$1")
    .trim()
    .replace(DANGLING_VERB, "");
  return SAYS_NOTHING.test(detail) ? undefined : detail;
}

export function rejectionText(rejection: Rejection): { title: string; detail: string | undefined } {
  return {
    title: t(`tessaron.rejection.${rejection.code}`, { product: product.name }),
    detail: rejectionDetail(rejection),
  };
}

export function rejectionOf(error: unknown): Rejection | undefined {
  return error instanceof CommandError ? error.rejection : undefined;
}

/** Shows anything that was thrown as an error notification. */
export function showFailure(error: unknown, fallback = t("common.error")) {
  const rejection = rejectionOf(error);
  if (rejection) {
    const { title, detail } = rejectionText(rejection);
    toast.error(title, { description: detail });
  } else {
    toast.error(errorMessage(error, fallback));
  }
}
