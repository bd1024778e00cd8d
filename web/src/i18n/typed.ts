/**
 * What a person typed (a name, a phone number, an e-mail, an address or a code), or an outside service's own words,
 * set apart from the page's own text on a page that runs right to left, so that it keeps its own direction: a Latin
 * name its full stop at its end, a phone number its groups as they are dialled, a mail server's answer its code before
 * its words. Its first strong letter decides, and one without letters reads from the left.
 */
export function typed(text: string): string {
  // Without a page there is no direction to keep the words apart from.
  const rtl = typeof document !== "undefined" && document.documentElement.dir === "rtl";
  return text && rtl ? `\u2068${text}\u2069` : text;
}
