// Hearing an identity document from a scanner that types, wherever the focus is.

import { useEffect, useEffectEvent } from "react";
import { venueSettings } from "@/native/settings.gen";
import { dates } from "../dates";
import { switchSetting, useSetting } from "../settings";
import { type IdentityDocument, readIdentityDocument } from "./document";

export const scansIdentityDocuments = switchSetting(venueSettings.scansIdentityDocuments);

/** A document has several lines, so Enter cannot end it: a pause does. */
const PAUSE_MS = 250;

/** More of a machine-readable zone than anybody types. */
const ZONE_SO_FAR = /[A-Z0-9<]{20}$/i;

/** `take` answers whether the text was of use. Answers how to stop. */
function listenForTexts(take: (text: string) => boolean): () => void {
  let typed = "";
  let timer: ReturnType<typeof setTimeout> | undefined;

  function endBurst() {
    take(typed);
    typed = "";
  }

  function onKey(event: KeyboardEvent) {
    if (event.key === "Enter" || event.key === "Tab") {
      // The end of a line must not press the button that has the focus.
      if (!ZONE_SO_FAR.test(typed)) return;
      event.preventDefault();
      event.stopPropagation();
    } else if (event.key.length === 1) {
      typed += event.key;
    }
    clearTimeout(timer);
    timer = setTimeout(endBurst, PAUSE_MS);
  }

  function onPaste(event: ClipboardEvent) {
    if (take(event.clipboardData?.getData("text") ?? "")) event.preventDefault();
  }

  const listening = new AbortController();
  window.addEventListener("keydown", onKey, { capture: true, signal: listening.signal });
  window.addEventListener("paste", onPaste, { capture: true, signal: listening.signal });
  return () => {
    clearTimeout(timer);
    listening.abort();
  };
}

/** Reports the documents that are scanned or pasted. Answers whether the venue reads them at all. */
export function useIdentityScan(onScanned: (document: IdentityDocument) => void, active = true): boolean {
  const reads = useSetting(scansIdentityDocuments);
  const take = useEffectEvent((text: string) => {
    const document = readIdentityDocument(text, dates().wallClock().date);
    if (document) onScanned(document);
    return document !== undefined;
  });
  useEffect(() => (reads && active ? listenForTexts(take) : undefined), [reads, active]);
  return reads;
}
