// What became of a message that did not go, in a person's words. The outbox keeps the transport's own text (the
// mail library's, or the mail server's answer); a screen shows it through `mailFailureText`.

import { refusalText, t, typed } from "@/i18n";

/** A mail server's answer: "550 5.1.1 no such mailbox here", its enhanced code optional. */
const SERVER_ANSWER = /^([45])(\d\d)[ -](?:([45])\.(\d{1,3})\.(\d{1,3})\b)?/;

/** The mail library's and the transport's own sentences, and what they mean to whoever set the mail up. */
const TRANSPORT_SENTENCES: [RegExp, (found: RegExpMatchArray, said: string) => string][] = [
  [/^Could not resolve host: (\S+)/, ([, host]) => t("tessaron.email.failure_no_such_server", { host })],
  [
    /did not answer within \d+s: (?:Connection|Connect) timed out/i,
    () => t("tessaron.email.failure_no_answer"),
  ],
  [/^Failed to connect to .* Timeout was reached/, () => t("tessaron.email.failure_no_answer")],
  [
    /Connection refused|Couldn't connect to server|Could not connect to server/i,
    () => t("tessaron.email.failure_refused_connection"),
  ],
  [/^the mail server did not (?:answer|finish) within/, () => t("tessaron.email.failure_timed_out")],
  // Sent whole, and its end never answered.
  [
    /^the mail server took the whole message|^the connection ended after the whole (?:message|request)|^timed out after the whole request was sent/,
    () => t("tessaron.email.status_unconfirmed"),
  ],
  [/^Login denied/i, () => t("tessaron.email.failure_sign_in")],
  [/^the mail server does not offer STARTTLS/, () => t("tessaron.email.failure_secure")],
  [
    /^(?:TLS setup failed|SSL|OpenSSL|schannel|gnutls)|certificate/i,
    (_, said) => withDetail(t("tessaron.email.failure_secure"), said),
  ],
];

const withDetail = (text: string, detail: string) =>
  t("tessaron.email.failure_with_detail", { text, detail });

/** Which of the message's steps a server's refusal was about, by its codes: the sign-in, the sender, the recipient. */
function refusedStep([, klass, rest, , subject, detail]: RegExpMatchArray): string {
  const code = `${klass}${rest}`;
  const enhanced = subject !== undefined ? `${subject}.${detail}` : "";
  if (["530", "534", "535", "538"].includes(code) || enhanced === "7.8" || enhanced === "7.9")
    return "tessaron.email.failure_sign_in";
  if (enhanced === "1.7" || enhanced === "1.8") return "tessaron.email.failure_sender";
  if (["1.1", "1.2", "1.3", "1.6", "1.10", "2.1"].includes(enhanced))
    return "tessaron.email.failure_recipient";
  return klass === "4" ? "tessaron.email.failure_later" : "tessaron.email.failure_refused";
}

/** Who cancelled a message, by the id that the outbox keeps of them. */
const CANCELLED_BY = /^cancelled by (\S+)$/;

/**
 * A stored failure in the screen's language; a server's answer stays beside it as the server's, for whoever set the
 * mail up. `nameOf` names a member of staff by their id, and knows nobody who has left the roster.
 */
export function mailFailureText(stored: string, nameOf?: (staffId: string) => string | undefined): string {
  const said = stored.replace(/^\(resent\) /, "").trim();
  const cancelled = said.match(CANCELLED_BY);
  if (cancelled) {
    // The status says that it was cancelled; an id says nothing to a person.
    const name = nameOf?.(cancelled[1] ?? "");
    return name ? t("tessaron.email.failure_cancelled_by", { name: typed(name) }) : "";
  }
  const answer = said.match(SERVER_ANSWER);
  // The server's answer is its own words, said as whose they are.
  if (answer)
    return t("tessaron.email.failure_server_said", { text: t(refusedStep(answer)), answer: typed(said) });
  for (const [sentence, words] of TRANSPORT_SENTENCES) {
    const found = said.match(sentence);
    if (found) return words(found, said);
  }
  return refusalText(said, "failed");
}
