// A message composed from a document, the form in which the outbox keeps it, and the mailbox texts of the
// sending services.

import { toBase64 } from "@/native/base64";
import type { EmailKind } from "@/native/bindings.gen";
import { type EmailWording, renderEmailWording } from "./wording";

export interface EmailSender {
  fromName?: string;
  fromAddress?: string;
  replyTo?: string;
  bcc?: string;
}

export interface EmailAttachment {
  filename: string;
  mime: string;
  base64: string;
}

/** Who a message is from and to, and what it says. */
interface EmailContent {
  from: { name: string; address: string };
  to: { address: string };
  replyTo?: { address: string };
  bcc?: { address: string };
  subject: string;
  text: string;
  html: string;
}

export interface ComposedEmail extends EmailContent {
  attachments: EmailAttachment[];
}

/** What the outbox row's `message` holds: the message without the attachment's bytes. */
export interface StoredEmail extends EmailContent {
  attachment: { filename: string; mime: string; size: number };
}

/** What the wording reads from the document: its title and its total rows. */
export interface DocumentSummary {
  title: string;
  totalRows: readonly { label: string; value: string }[];
}

export type EmailTemplates = Record<string, Record<string, EmailWording | undefined> | undefined>;

export interface CompositionInput {
  kind: EmailKind;
  recipient: string;
  language: string;
  venueName: string;
  sender: EmailSender;
  templates: EmailTemplates;
  page: DocumentSummary;
  pdf: Uint8Array;
  filename: string;
  orderNumber: string;
  date: string;
}

export interface Composition {
  message: ComposedEmail;
  attachmentBase64: string;
  filename: string;
}

/** The title before its first dash, or the file's name when that leaves nothing. */
function documentNameOf(title: string, filename: string): string {
  const name = title.trim().split("—")[0]?.trim() ?? "";
  return name || filename;
}

const nonBlank = (text: string | undefined) => {
  const trimmed = text?.trim();
  return trimmed ? { address: trimmed } : undefined;
};

/** The venue's name in a message's wording: the document's first header line, else the sender's name. */
export function venueNameOf(headerLines: readonly string[], sender: EmailSender): string {
  return headerLines[0]?.trim() || sender.fromName?.trim() || "";
}

export function composeEmailMessage(input: CompositionInput): Composition {
  const documentName = documentNameOf(input.page.title, input.filename);
  const total = input.page.totalRows.at(-1)?.value ?? "—";
  const wording = renderEmailWording(
    input.kind,
    input.language,
    { venue: input.venueName, orderNumber: input.orderNumber, date: input.date, total, documentName },
    input.templates[input.kind]?.[input.language],
  );
  const base64 = toBase64(input.pdf);
  const replyTo = nonBlank(input.sender.replyTo);
  const bcc = nonBlank(input.sender.bcc);
  const message: ComposedEmail = {
    from: {
      name: input.sender.fromName?.trim() || input.venueName,
      address: input.sender.fromAddress?.trim() ?? "",
    },
    to: { address: input.recipient.trim() },
    ...(replyTo && { replyTo }),
    ...(bcc && { bcc }),
    ...wording,
    attachments: [{ filename: input.filename, mime: "application/pdf", base64 }],
  };
  return { message, attachmentBase64: base64, filename: input.filename };
}

export function isPlausibleEmailAddress(text: string): boolean {
  const address = text.trim();
  if (address === "" || /\s/.test(address)) return false;
  const at = address.lastIndexOf("@");
  return at > 0 && at < address.length - 1 && address.slice(at + 1).includes(".");
}

/** The byte count that a padded base64 text decodes to. */
export function decodedSize(base64: string): number {
  const whole = Math.floor((base64.length * 3) / 4);
  return whole - (base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0);
}

export function storedFormOf(message: ComposedEmail): StoredEmail {
  const [attachment] = message.attachments;
  return {
    from: message.from,
    to: message.to,
    ...(message.replyTo && { replyTo: message.replyTo }),
    ...(message.bcc && { bcc: message.bcc }),
    subject: message.subject,
    text: message.text,
    html: message.html,
    attachment: {
      filename: attachment?.filename ?? "",
      mime: "application/pdf",
      size: decodedSize(attachment?.base64 ?? ""),
    },
  };
}

/** The row's message when it reads as one; nothing otherwise. */
export function parseStoredMessage(row: { message: string }): StoredEmail | undefined {
  try {
    const parsed: unknown = JSON.parse(row.message);
    if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) return undefined;
    return typeof (parsed as { subject?: unknown }).subject === "string"
      ? (parsed as StoredEmail)
      : undefined;
  } catch {
    return undefined;
  }
}

const SPECIALS = /[",;:<>@[\]]/;

/** "Name <address>", the name quoted where it holds what would end it; the bare address without a name. */
export function formatMailbox(mailbox: { name?: string; address: string }): string {
  const name = mailbox.name?.trim();
  if (!name) return mailbox.address;
  const escaped = name.replace(/[\\"]/g, (character) => `\\${character}`);
  return `${SPECIALS.test(name) ? `"${escaped}"` : escaped} <${mailbox.address}>`;
}
