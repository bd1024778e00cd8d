import { t } from "@/i18n";

/** A problem's text; a code without one is shown with its underscores as blanks. */
export function problemText(code: string): string {
  const key = `tessaron.fiscal.problem_${code}`;
  const text = t(key);
  return text === key ? code.replaceAll("_", " ") : text;
}
