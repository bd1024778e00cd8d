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
  [/^the service user was not accepted$/, () => say("failure_user_refused")],
  [/^the service user has no taxpayer number$/, () => say("failure_user_no_tin")],
  [/^the Revenue Service requires two-factor authentication/, () => say("failure_two_factor")],
  [/^the Revenue Service gave no access token$/, () => say("failure_no_token")],
  // The transport's own words: the connection broke before any answer, which the service therefore never gave.
  [/^request failed: /, () => say("failure_cut_short")],
  [
    /^timed out — the sending service did not answer|^could not reach the sending service/,
    () => say("failure_unreached"),
  ],
  [
    /^Revenue Service documents are issued in GEL; this one is in (\S+)$/,
    ([, currency]) => say("failure_currency", { currency }),
  ],
  [/^Revenue Service documents are issued in GEL/, () => say("failure_no_currency")],
  [/: writes to the Revenue Service are not enabled here$/, () => say("failure_writes_off")],
  [/^the lines add up to -?\d+ but the order says -?\d+$/, () => say("failure_totals")],
  [/^not integer (?:tetri|thousandths): |^expected a date as YYYY-MM-DD, got /, () => say("failure_draft")],
];

/** A stored failure in the screen's language; nothing where it says no failure. */
export function serviceFailureText(stored: string): string | undefined {
  const said = stored.replace(/^\(retried\) /, "").trim();
  if (!said) return undefined;
  for (const [sentence, words] of OWN_SENTENCES) {
    const found = said.match(sentence);
    if (found) return words(found);
  }
  // A refusal of the native side is its own sentence, which the screens know.
  const native = knownRefusalText(said, "failed");
  if (native !== undefined) return native;
  // On a page that runs right to left, the words keep their own direction.
  return say("service_said", { words: typed(said) });
}
