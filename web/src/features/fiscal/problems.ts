import { refusalText, t } from "@/i18n";

/** A problem's text; a code without one is shown with its underscores as blanks. */
export function problemText(code: string): string {
  const key = `tessaron.fiscal.problem_${code}`;
  const text = t(key);
  return text === key ? code.replaceAll("_", " ") : text;
}

/** What the device was asked to do: ring a sale, or run its Z report at the close. */
type FiscalTask = "sale" | "z";

const say = (key: string, values?: Record<string, unknown>) => t(`tessaron.fiscal.${key}`, values);

/**
 * The driver's own sentences about the device, which the log keeps, and what the screens say for each. The device
 * speaks in status bits and codes, so none of its words is ever shown as its own.
 */
const DRIVER_SENTENCES: [RegExp, (found: RegExpMatchArray, task: FiscalTask) => string][] = [
  [
    /^device refused command 0x[0-9A-F]+: no reason given$/i,
    (_, task) => say(task === "z" ? "z_refused_unexplained" : "refused_unexplained"),
  ],
  [
    /^device refused command 0x[0-9A-F]+: (.+)$/i,
    ([, codes = ""], task) =>
      say(task === "z" ? "z_refused" : "refused", {
        problems: codes.split(", ").map(problemText).join(", "),
      }),
  ],
  [/^the fiscal device is not set up on this terminal$/, () => say("not_set_up_here")],
  [/^no answer from the device for command /, () => say("no_answer")],
  [/^the fiscal receipt was printed but its number could not be (?:read|recorded)/, () => say("number_lost")],
  // What to do about it is the notice's advice.
  [/^a fiscal receipt begun before the last Z report may have printed$/, () => say("failed")],
  [/^the device refused the payment \(code \w+\)$/, () => say("refused_unexplained")],
  [/^device subtotal -?\d+ does not match the order total -?\d+$/, () => say("subtotal_mismatch")],
  [/^the operator password holds a character the fiscal device cannot take$/, () => say("password_unfit")],
  [
    /^the fiscal device is not fully configured — missing: (.+)$/,
    ([, fields]) => say("not_configured", { fields }),
  ],
  [
    /^(?:unframed bytes from the port|not a packed reply|reply markers missing|checksum mismatch|status must be|[\w ]+ reply (?:too short|empty))/,
    () => say("unreadable"),
  ],
];

/**
 * What a failed fiscalisation, or a device that cannot be driven, says to the operator in the screen's language. The
 * serial port's own refusals are the native side's sentences, which the screens know too.
 */
export function fiscalFailureText(message: string, task: FiscalTask = "sale"): string {
  for (const [sentence, words] of DRIVER_SENTENCES) {
    const found = message.match(sentence);
    if (found) return words(found, task);
  }
  return message ? refusalText(message, "failed") : say("failed");
}
