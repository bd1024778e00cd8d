// The words of an e-mail: the wording that ships for each kind and language, the venue's own over it, and the
// merge fields filled in.

import { FALLBACK_LANGUAGE, interfaceLanguageOf } from "@/i18n/languages";

export interface EmailWording {
  subject?: string;
  intro?: string;
  footer?: string;
}

export interface WordingTriple {
  subject: string;
  intro: string;
  footer: string;
}

export interface MergeFields {
  venue?: string;
  orderNumber?: string;
  date?: string;
  total?: string;
  documentName?: string;
}

const triple = (subject: string, intro: string): WordingTriple => ({ subject, intro, footer: "" });

interface ShippedTexts {
  tessaron?: { email_wording?: Readonly<Record<string, { subject?: string; intro?: string }>> };
}

// Read at once, not with the screens' texts: a message is worded in the venue's language, which the screen may not
// be showing. The texts are plain strings here, so their single-brace merge fields are never taken for placeholders.
const shippedFiles = import.meta.glob<ShippedTexts>("../../i18n/locales/*/email-wording.json", {
  eager: true,
  import: "default",
});

const defaultEmailWording: ReadonlyMap<string, Readonly<Record<string, WordingTriple>>> = new Map(
  Object.entries(shippedFiles).map(([path, texts]) => {
    const language = path.split("/").at(-2) ?? "";
    const kinds = Object.entries(texts.tessaron?.email_wording ?? {}).map(
      ([kind, { subject = "", intro = "" }]) => [kind, triple(subject, intro)] as const,
    );
    return [language, Object.fromEntries(kinds)];
  }),
);

/**
 * The wording that ships: the language's own ("nb", as a Norwegian catalog keeps it, reads the Norwegian), else
 * English; a kind without any reads as its document's name.
 */
function defaultWordingOf(kind: string, language: string): WordingTriple {
  const code = interfaceLanguageOf(language) ?? language;
  const own = defaultEmailWording.get(code)?.[kind] ?? defaultEmailWording.get(FALLBACK_LANGUAGE)?.[kind];
  return own ?? triple("{documentName}", "");
}

const FIELD = /\{(venue|orderNumber|date|total|documentName)\}/g;

/** Every known "{field}" becomes its value, empty when missing; other braces stay. */
function fillMergeFields(text: string, fields: MergeFields): string {
  return text.replace(FIELD, (_, name: keyof MergeFields) => fields[name] ?? "");
}

const ENTITIES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (character) => ENTITIES[character] ?? character);
}

const isBlank = (text: string | undefined): text is undefined => !text?.trim();

export interface RenderedWording {
  subject: string;
  text: string;
  html: string;
}

export function renderEmailWording(
  kind: string,
  language: string,
  fields: MergeFields,
  override?: EmailWording,
): RenderedWording {
  const shipped = defaultWordingOf(kind, language);
  const subject = fillMergeFields(isBlank(override?.subject) ? shipped.subject : override.subject, fields);
  const intro = fillMergeFields(isBlank(override?.intro) ? shipped.intro : override.intro, fields);
  const footer = fillMergeFields(
    override && typeof override.footer === "string" ? override.footer : shipped.footer,
    fields,
  );
  const summary = `${fields.documentName ?? ""} — ${fields.total ?? ""}`;
  const paragraphs = [intro, summary, footer].filter((paragraph) => paragraph.trim() !== "");
  return {
    subject,
    text: paragraphs.join("\n\n"),
    html: paragraphs.map((paragraph) => `<p>${escapeHtml(paragraph)}</p>`).join("\n"),
  };
}

/** The language that wording is kept under: "ka" for the catalog's "ka-GE". */
export function languageCodeOf(tag: string): string {
  return (tag.split("-")[0] ?? tag).toLowerCase() || "en";
}
