// The words of an e-mail: the wording that ships for each kind and language, the venue's own over it, and the
// merge fields filled in.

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

const defaultEmailWording: Readonly<Record<string, Readonly<Record<string, WordingTriple>>>> = {
  en: {
    purchase_order: triple(
      "{venue} — purchase order {orderNumber}",
      "Purchase order {orderNumber} from {venue} is attached. Please confirm availability and delivery.",
    ),
    receipt: triple(
      "Your receipt from {venue}",
      "Thank you for visiting {venue}. Your receipt for order {orderNumber} on {date} is attached.",
    ),
    bill: triple(
      "Your bill from {venue}",
      "Here is the bill for order {orderNumber} at {venue}. It is not a receipt — payment has not been taken yet.",
    ),
    check: triple(
      "Your share of the bill at {venue}",
      "Here is your part of the bill for order {orderNumber} at {venue}.",
    ),
    report_close: triple(
      "{venue} — the day's close for {date}",
      "The close for {date} at {venue} is attached.",
    ),
  },
  ka: {
    purchase_order: triple(
      "{venue} — შესყიდვის შეკვეთა {orderNumber}",
      "თანდართულია შესყიდვის შეკვეთა {orderNumber} ({venue}). გთხოვთ დაადასტუროთ ხელმისაწვდომობა და მიწოდება.",
    ),
    receipt: triple(
      "თქვენი ქვითარი — {venue}",
      "გმადლობთ, რომ ესტუმრეთ {venue}-ს. თანდართულია ქვითარი შეკვეთაზე {orderNumber}, თარიღი {date}.",
    ),
    bill: triple(
      "თქვენი ანგარიში — {venue}",
      "თანდართულია ანგარიში შეკვეთაზე {orderNumber} ({venue}). ეს არ არის ქვითარი — გადახდა ჯერ არ შესრულებულა.",
    ),
    check: triple(
      "თქვენი წილი ანგარიშში — {venue}",
      "თანდართულია თქვენი წილი ანგარიშში შეკვეთაზე {orderNumber} ({venue}).",
    ),
    report_close: triple("{venue} — დღის დახურვა, {date}", "თანდართულია {date}-ის დღის დახურვა ({venue})."),
  },
};

/** The wording that ships: the language's own, else English; a kind without any reads as its document's name. */
function defaultWordingOf(kind: string, language: string): WordingTriple {
  const own = defaultEmailWording[language]?.[kind] ?? defaultEmailWording.en?.[kind];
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
