// What the documents that a guest takes away share: what they take from the venue, its head and foot lines, the
// rows that several of them print alike, and the frame of a slip laid out for the roll. Nothing here reads a
// setting, so a preview and a print are alike.

import type { Translate } from "@/i18n";
import type { OrderItemView, OrderView } from "@/native/bindings.gen";
import type { VatRow } from "../../orders/vat-breakdown";
import type { LegalEntity } from "../../venue/settings";
import type { Branding } from "../config";
import {
  centred,
  orderNumberText,
  PAPER,
  type PaperMoney,
  paperDate,
  paperTime,
  type ReceiptText,
  wrapped,
} from "../layout";
import type { Roll } from "../printers";
import { foldPrintText } from "../text";

/** What every printed document of the venue shares. `texts` are the `receipt` texts in the branding's language. */
export interface PaperContext {
  branding: Branding;
  texts: Translate;
  /** The names of units in the same language. */
  units: Translate;
  money: PaperMoney;
  venueName: string;
  legalEntity?: LegalEntity;
  /** The "Powered by" line, when the venue shows it. */
  signature?: string;
  headlineVatBp: number;
  now: Date;
}

export function headerLines({ branding, venueName, legalEntity, texts }: PaperContext): string[] {
  const lines = branding.headerLines.length ? [...branding.headerLines] : [venueName];
  if (branding.legalEntityLine === "never" || !legalEntity) return lines;
  return [...lines, ...legalEntityLines(legalEntity, branding.locale, texts)];
}

/** Who trades here, in a language when the entity names itself in it. `texts` are the `receipt` texts. */
export function legalEntityLines(
  legalEntity: LegalEntity,
  locale: string | undefined,
  texts: Translate,
): string[] {
  const lines: string[] = [];
  const name = (locale && legalEntity.nameI18n?.[locale]) || legalEntity.name;
  const company = legalEntity.companyId && `${texts("company_id")} ${legalEntity.companyId}`;
  const first = [name, company].filter(Boolean).join(" · ");
  if (first) lines.push(first);
  if (legalEntity.vatPayer !== false && (name || company)) lines.push(texts("vat_payer"));
  const address = (locale && legalEntity.addressI18n?.[locale]) || legalEntity.address;
  if (address) lines.push(address);
  if (legalEntity.phone) lines.push(legalEntity.phone);
  return lines;
}

export function footerLines({ branding, texts, signature }: PaperContext): string[] {
  const lines = branding.footerLines.length ? [...branding.footerLines] : [texts("thank_you")];
  return signature ? [...lines, signature] : lines;
}

/** A document between the venue's head lines and its foot lines. */
export function venueDocument(
  context: PaperContext,
  { extras, ...body }: Omit<ReceiptText, "headerLines" | "footerLines">,
): ReceiptText {
  const document = { headerLines: headerLines(context), ...body, footerLines: footerLines(context) };
  return extras ? { ...document, extras } : document;
}

/** A sale's document: the rows about it, then its items under their heading, between the venue's lines. */
export function saleDocument(
  context: PaperContext,
  title: string,
  sections: Omit<ReceiptText, "headerLines" | "title" | "itemsHeading" | "footerLines">,
): ReceiptText {
  const { metaRows, ...rest } = sections;
  return venueDocument(context, { title, metaRows, itemsHeading: context.texts("items"), ...rest });
}

export function stamp(at: Date, { branding, texts }: PaperContext) {
  return [
    { label: texts("date"), value: paperDate(at, branding.dateFormat) },
    { label: texts("time"), value: paperTime(at, branding.timeFormat) },
  ];
}

export const date = (text: string | null | undefined) => (text ? new Date(text) : undefined);

export function tableOf(order: Pick<OrderView, "tableId" | "tabName">): string | undefined {
  return order.tableId ?? order.tabName ?? undefined;
}

export function methodLabel(texts: Translate, method: string, platform?: string | null): string {
  const known = ["cash", "card", "platform"].includes(method) ? method : "other";
  const label = texts(`method_${known}`);
  return method === "platform" && platform ? `${label} (${platform})` : label;
}

export function vatRows(rows: VatRow[], texts: Translate) {
  return rows
    .filter(({ bp }) => bp > 0)
    .map(({ bp, vat }) => ({ label: `${texts("vat")} ${bp / 100}%`, amount: vat }));
}

export function itemTitle(item: OrderItemView, texts: Translate): string {
  if (item.source !== "share") return item.name;
  const number = /#(\S+)/u.exec(item.name)?.[1];
  return number ? `${texts("share_of")} #${number}` : texts("share_of");
}

/** How a modifier of a line reads on paper: "No onions", "+ Cheese". */
export function modifierName(modifier: OrderItemView["modifiers"][number], texts: Translate): string {
  return modifier.kind === "remove" ? `${texts("no_prefix")} ${modifier.name}` : `+ ${modifier.name}`;
}

export function refundMeta(order: OrderView, reason: string, context: PaperContext) {
  return [
    ...stamp(context.now, context),
    { label: context.texts("order"), value: orderNumberText(order) },
    { label: context.texts("reason"), value: reason },
  ];
}

/** Where a laid-out document goes: the paper's width and the printer's character set. */
export type RollOf = Pick<Roll, "paperWidth" | "encoding">;

export function framed(title: string, width: number): string[] {
  return ["", "=".repeat(width), centred(title, width), "=".repeat(width)];
}

/** How a slip for the roll is written: `fold` readies a text for the printer, `width` is its columns. */
export interface RollSlip {
  lines: string[];
  width: number;
  fold(text: string): string;
}

/** A slip laid out for the roll: the venue's head, the title of `titleKey` framed, what `body` writes, then the venue's foot. */
export function rollSlip(
  context: PaperContext,
  roll: RollOf,
  titleKey: string,
  body: (slip: RollSlip) => void,
) {
  const width = PAPER[roll.paperWidth].columns;
  const fold = (text: string) => foldPrintText(text, roll.encoding);
  const lines = headerLines(context).map((line) => centred(fold(line), width));
  lines.push(...framed(fold(context.texts(titleKey)), width));
  body({ lines, width, fold });
  for (const footer of footerLines(context))
    for (const piece of wrapped(fold(footer), width)) lines.push(centred(piece, width));
  lines.push("", "=".repeat(width), "");
  return lines.join("\n");
}
