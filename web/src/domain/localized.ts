// Texts that a venue writes in several languages.

/** Texts by language tag ("en", "de-DE"). */
export type LocalizedText = Record<string, string>;

export function primarySubtag(tag: string): string {
  return tag.replace(/-.*/, "").toLowerCase();
}

export function isSameLanguage(first: string, second: string): boolean {
  return primarySubtag(first) === primarySubtag(second);
}

/** The text under exactly this tag, else under any tag of the same language. */
export function lookupTranslation(text: LocalizedText | undefined, tag: string): string | undefined {
  return (
    text?.[tag] || Object.entries(text ?? {}).find(([key, value]) => value && isSameLanguage(key, tag))?.[1]
  );
}

/** A copy with this language's text replaced or, when `value` is empty, removed. */
export function setTranslation(text: LocalizedText | undefined, tag: string, value: string): LocalizedText {
  const others = Object.entries(text ?? {}).filter(([key]) => !isSameLanguage(key, tag));
  return Object.fromEntries(value ? [...others, [tag, value]] : others);
}

/** The text to show: in the first of `languages` that has one, else in English, else in any. */
export function resolveText(text: LocalizedText | string | null | undefined, ...languages: string[]): string {
  if (typeof text === "string") return text.trim();
  if (!text) return "";
  const preferred = [...languages, "en"].map((tag) => lookupTranslation(text, tag));
  const usable = (value: unknown) => typeof value === "string" && value.trim() !== "";
  return [...preferred, ...Object.values(text)].find(usable)?.trim() ?? "";
}
