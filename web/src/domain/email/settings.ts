// The venue's e-mail settings, and the sending path's credential, which each device keeps in its own secret
// store and never in the venue's settings.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { getItem } from "@/native/store";
import {
  documentSetting,
  entry,
  getSetting,
  loadSettings,
  rewriteDocument,
  saveSettings,
  storedText,
  switchSetting,
} from "../settings";
import type { EmailSender, EmailTemplates } from "./message";
import type { EmailWording } from "./wording";

export const EMAIL_PATHS = ["smtp", "resend", "sendgrid", "postmark", "mailgun"] as const;
export type EmailPath = (typeof EMAIL_PATHS)[number];
export type SmtpSecurity = "starttls" | "tls" | "none";

export interface SmtpTransport {
  kind: "smtp";
  host: string;
  port: number;
  security: SmtpSecurity;
  username: string;
}

export interface MailgunTransport {
  kind: "mailgun";
  domain: string;
  region: "eu" | "us";
}

export type EmailTransport = SmtpTransport | MailgunTransport | { kind: "resend" | "sendgrid" | "postmark" };

export type EmailPaper = "roll" | "page";

export interface EmailSettings {
  enabled: boolean;
  sender: Required<Pick<EmailSender, "fromName" | "fromAddress">> & EmailSender;
  transport: EmailTransport | undefined;
  templates: EmailTemplates;
  documents: Record<string, boolean>;
  attachment: EmailPaper;
}

export function defaultSmtpPort(security: string): number {
  return security === "tls" ? 465 : security === "none" ? 25 : 587;
}

/** What a newly chosen path starts as. */
export function startingTransport(kind: EmailPath): EmailTransport {
  if (kind === "smtp") return { kind, host: "", port: 587, security: "starttls", username: "" };
  if (kind === "mailgun") return { kind, domain: "", region: "eu" };
  return { kind };
}

const isPath = (kind: unknown): kind is EmailPath => EMAIL_PATHS.includes(kind as EmailPath);
const text = (value: unknown) => (typeof value === "string" ? value : "");

/** A stored path as the drain and the pages use it; an unknown kind reads as none. */
export function readTransport(
  stored: Record<string, unknown> | null | undefined,
): EmailTransport | undefined {
  if (!stored || !isPath(stored.kind)) return undefined;
  if (stored.kind === "smtp") {
    const security =
      (["starttls", "tls", "none"] as const).find((word) => word === stored.security) ?? "starttls";
    const port = typeof stored.port === "number" ? stored.port : defaultSmtpPort(security);
    return { kind: "smtp", host: text(stored.host), port, security, username: text(stored.username) };
  }
  if (stored.kind === "mailgun")
    return { kind: "mailgun", domain: text(stored.domain), region: stored.region === "us" ? "us" : "eu" };
  return { kind: stored.kind };
}

export const emailSwitch = switchSetting(venueSettings.emailEnabled);
export const emailSenderSetting = documentSetting(venueSettings.emailSender, (stored) => ({
  fromName: "",
  fromAddress: "",
  ...(stored as EmailSender | undefined),
}));
export const emailTransportSetting = documentSetting(venueSettings.emailTransport, (stored) =>
  readTransport(stored as Record<string, unknown> | undefined),
);
export const emailTemplatesSetting = documentSetting(
  venueSettings.emailTemplates,
  (stored) => (stored ?? {}) as EmailTemplates,
);
export const emailDocumentsOffered = documentSetting(
  venueSettings.emailDocuments,
  (stored) => (stored ?? {}) as Record<string, boolean>,
);

export function loadEmailSettings(): EmailSettings {
  return {
    enabled: getSetting(emailSwitch),
    sender: getSetting(emailSenderSetting),
    transport: getSetting(emailTransportSetting),
    templates: getSetting(emailTemplatesSetting),
    documents: getSetting(emailDocumentsOffered),
    attachment: storedText(venueSettings.emailAttachment)?.trim() === "roll" ? "roll" : "page",
  };
}

/** Reads the settings afresh from the master before answering, for a pass or a page that is opening. */
export async function loadFreshEmailSettings(): Promise<EmailSettings> {
  await loadSettings().catch(() => undefined);
  return loadEmailSettings();
}

async function save(change: Promise<void>): Promise<void> {
  try {
    await change;
  } catch (error) {
    if (error instanceof Error && error.message) throw error;
    throw new Error("could not save the email settings", { cause: error });
  }
}

export const setEmailEnabled = (on: boolean) => save(saveSettings(entry(venueSettings.emailEnabled, on)));
const saveEmailSender = (sender: EmailSender) => save(saveSettings(entry(venueSettings.emailSender, sender)));
const saveEmailTransport = (transport: EmailTransport) =>
  save(saveSettings(entry(venueSettings.emailTransport, transport)));

/** Runs each write once the ones handed in before it have answered, whether they were stored or not. */
function inTurn() {
  let last: Promise<unknown> = Promise.resolve();
  return <T>(write: () => Promise<T>): Promise<T> => {
    const written = last.then(write);
    last = written.catch(() => undefined);
    return written;
  };
}

type Run = (write: () => Promise<unknown>) => Promise<boolean>;

/**
 * The writes of the sending path, one after another. Each lays the fields that it changes from what the page
 * showed onto what is stored once the writes before it have answered: a field left before the last change came
 * back would otherwise write that change's fields back as they were shown.
 */
export function transportWrites(run: Run) {
  const next = inTurn();
  return (shown: EmailTransport | undefined, wanted: EmailTransport): Promise<boolean> =>
    next(() => {
      const latest = getSetting(emailTransportSetting);
      const sameKind = latest?.kind === wanted.kind && shown?.kind === wanted.kind;
      const changed = Object.entries(wanted).filter(
        ([key, value]) => (shown as Record<string, unknown> | undefined)?.[key] !== value,
      );
      const merged = sameKind ? ({ ...latest, ...Object.fromEntries(changed) } as EmailTransport) : wanted;
      return run(() => saveEmailTransport(merged));
    });
}

/** The writes of the sender's fields, one after another, each onto what the writes before it stored. */
export function senderWrites(run: Run) {
  const next = inTurn();
  return (key: keyof EmailSender, value: string): Promise<boolean> =>
    next(() => run(() => saveEmailSender({ ...getSetting(emailSenderSetting), [key]: value })));
}

export const saveEmailDocuments = (documents: Record<string, boolean>) =>
  save(saveSettings(entry(venueSettings.emailDocuments, documents)));
export const saveEmailAttachment = (paper: EmailPaper) =>
  save(saveSettings(entry(venueSettings.emailAttachment, paper)));

/** Merges into the stored wording of one kind and language, read again first; answers the whole document. */
export async function saveEmailTemplate(
  kind: string,
  language: string,
  patch: EmailWording,
): Promise<EmailTemplates> {
  let written: EmailTemplates = {};
  await save(
    rewriteDocument(venueSettings.emailTemplates, (stored) => {
      const templates = (typeof stored === "object" && stored !== null ? stored : {}) as EmailTemplates;
      const ofKind = templates[kind] ?? {};
      written = { ...templates, [kind]: { ...ofKind, [language]: { ...ofKind[language], ...patch } } };
      return written;
    }),
  );
  return written;
}

const credentialKey = (kind: string) => `email_credential_${kind}`;

export async function readEmailCredential(kind: string): Promise<string> {
  const stored = await getItem<unknown>(credentialKey(kind));
  return typeof stored === "string" ? stored : "";
}

export async function storeEmailCredential(kind: string, secret: string): Promise<void> {
  await unwrap(commands.storeSet({ key: credentialKey(kind), value: secret }));
}

export async function clearEmailCredential(kind: string): Promise<void> {
  await unwrap(commands.storeRemove(credentialKey(kind)));
}

export function isEmailTransportConfigured(
  transport: EmailTransport | undefined,
  hasCredential: boolean,
): boolean {
  if (!transport) return false;
  if (transport.kind === "smtp")
    return transport.host.trim() !== "" && (transport.username.trim() === "" || hasCredential);
  if (transport.kind === "mailgun") return transport.domain.trim() !== "" && hasCredential;
  return hasCredential;
}

export function isDocumentOffered(documents: Record<string, boolean>, kind: string): boolean {
  return documents[kind] !== false;
}

/** Whether e-mail is on and its path can send, for the module's entry and the sheets. */
export async function isEmailConfigured(settings = loadEmailSettings()): Promise<boolean> {
  if (!settings.transport) return false;
  const credential = await readEmailCredential(settings.transport.kind);
  return isEmailTransportConfigured(settings.transport, credential !== "");
}
