// Queueing a composed message, and the announcement that the outbox changed, on which its lists read again.

import { useEffect } from "react";
import { unwrap } from "@/native/answer";
import { commands, type EmailKind, type EmailOutboxRow } from "@/native/bindings.gen";
import { type ComposedEmail, type CompositionInput, composeEmailMessage, storedFormOf } from "./message";

const OUTBOX_CHANGED = "tessaron://email-outbox";

export function announceOutboxChange(): void {
  window.dispatchEvent(new Event(OUTBOX_CHANGED));
}

export function useOutboxChanges(onChange: () => void): void {
  useEffect(() => {
    window.addEventListener(OUTBOX_CHANGED, onChange);
    return () => window.removeEventListener(OUTBOX_CHANGED, onChange);
  }, [onChange]);
}

export interface EnqueueDetails {
  kind: EmailKind;
  composed: { message: ComposedEmail; attachmentBase64: string };
  subjectId?: string;
  orderId?: string;
  customerId?: string;
  language: string;
  variant: string;
  requestedBy: string;
}

async function enqueueComposedEmail(details: EnqueueDetails): Promise<EmailOutboxRow> {
  const { message, attachmentBase64 } = details.composed;
  try {
    const row = await unwrap(
      commands.emailEnqueue({
        kind: details.kind,
        subjectId: details.subjectId ?? null,
        orderId: details.orderId ?? null,
        customerId: details.customerId ?? null,
        recipient: message.to.address,
        language: details.language,
        variant: details.variant,
        message: JSON.stringify(storedFormOf(message)),
        attachmentBase64,
        requestedBy: details.requestedBy,
      }),
    );
    announceOutboxChange();
    return row;
  } catch (error) {
    if (error instanceof Error && error.message) throw error;
    throw new Error("the message could not be queued", { cause: error });
  }
}

/** Composes the message of a document and queues it, under the kind and in the language it was composed in. */
export function queueDocumentEmail(
  document: CompositionInput,
  details: Omit<EnqueueDetails, "kind" | "language" | "composed">,
): Promise<EmailOutboxRow> {
  const { kind, language } = document;
  return enqueueComposedEmail({ ...details, kind, language, composed: composeEmailMessage(document) });
}
