// Why a document did not go, in a person's words. The ledger keeps the text of the failure as it came: the
// Revenue Service's own words, or this system's sentence about the answer; a screen shows it through
// `serviceFailureText`, which translates this system's sentences and sets the service's words, as it gave them,
// in a frame that says whose they are.

import { knownRefusalText, t, typed } from "@/i18n";

const say = (key: string, values?: Record<string, unknown>) => t(`tessaron.b2b.${key}`, values);

/** This system's sentences about the service's answer, or about none, and what the screens say for each. */
const OWN_SENTENCES: [RegExp, (found: RegExpMatchArray) => string | undefined][] = [
  // Who withdrew a document is in its history; the line under it is for what went wrong.
  [/^cancel(?:led|lation requested) by /, () => undefined],
  [/^HTTP (\d{3}) (?:calling|from) /, ([, status]) => say("failure_http", { status })],
  [
    /^Malformed SOAP response for |returned an unreadable result|^the answer from \S+ was not JSON|^\w+ returned no (?:INVOICE_ID|id)$/,
    () => say("failure_unreadable"),
  ],
  [
    /^the Revenue Service could not be reached$|^Could not resolve host|^Failed to connect to |did not answer within|Timeout was reached|Connection refused/i,
    () => say("failure_unreached"),
  ],
  [/^Revenue Service error (-?\d+)$/, ([, code]) => say("failure_code", { code })],
  [/^the Revenue Service does not know the number (\S+)$/, ([, tin]) => say("unknown_tin", { tin })],
  [/^the waybill was deleted or cancelled at the Revenue Service$/, () => say("failure_gone")],
  [/^the stored draft could not be read$/, () => say("failure_draft")],
  [/^the main login was not accepted$/, () => say("create_refused")],
];

/** This system's sentences that no screen words yet: shown as they are, and never as the service's. */
const OWN_UNWORDED = [
  /^Revenue Service documents are issued in GEL/,
  /: writes to the Revenue Service are not enabled here$/,
  /^the lines add up to -?\d+ but the order says -?\d+$/,
  /^not integer (?:tetri|thousandths): /,
  /^expected a date as YYYY-MM-DD, got /,
  /^the service user (?:was not accepted|has no taxpayer number)$/,
];

/** A stored failure in the screen's language; nothing where it says no failure. */
export function serviceFailureText(stored: string): string | undefined {
  const said = stored.replace(/^\(retried\) /, "").trim();
  if (!said) return undefined;
  for (const [sentence, words] of OWN_SENTENCES) {
    const found = said.match(sentence);
    if (found) return words(found);
  }
  if (OWN_UNWORDED.some((sentence) => sentence.test(said))) return said;
  // A refusal of the native side is its own sentence, which the screens know.
  const native = knownRefusalText(said, "failed");
  if (native !== undefined) return native;
  // On a page that runs right to left, the words keep their own direction.
  return say("service_said", { words: typed(said) });
}
