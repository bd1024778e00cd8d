import { currentLanguage } from "@/i18n";
import { primarySubtag } from "./localized";

/** A stored tag may be malformed, and then stands for itself. */
export function languageName(tag: string): string {
  try {
    return new Intl.DisplayNames(currentLanguage(), { type: "language" }).of(primarySubtag(tag)) ?? tag;
  } catch {
    return tag;
  }
}
