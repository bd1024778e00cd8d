// The master's drain of the e-mail outbox: every minute, and whenever something was queued, it claims the due
// messages and hands each to the venue's sending path, one after another, recording what became of it.

import { type ComposedEmail, formatMailbox, parseStoredMessage } from "@/domain/email/message";
import { announceOutboxChange } from "@/domain/email/outbox";
import {
  type EmailTransport,
  loadFreshEmailSettings,
  readEmailCredential,
  type SmtpTransport,
} from "@/domain/email/settings";
import { CommandError, unwrap } from "@/native/answer";
import { commands, type EmailOutboxJob } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { oneAtATime, useDrainOnMaster } from "../outbox-drain";
import { providerAdapters, type SendOutcome } from "./providers";

const BATCH = 5;
const PROVIDER_ID_CHARS = 200;
/** The relay's words for a request that went out whole and was never answered: the service may have taken it. */
const RELAY_UNCONFIRMED =
  /^(?:timed out|the connection ended) after the whole request was sent — the service may have accepted it/;

/** The outbox's word for a failure of the mail server's; anything but its two others is retried. */
const smtpKind = (kind: string) =>
  kind === "rejected" || kind === "unconfirmed" ? kind : ("retryable" as const);

function rebuildMessage(job: EmailOutboxJob): ComposedEmail | SendOutcome {
  const stored = parseStoredMessage(job.row);
  if (!stored) return { ok: false, kind: "rejected", message: "the stored message could not be read" };
  if (!job.attachmentBase64)
    return {
      ok: false,
      kind: "rejected",
      message: "the attached document is no longer held (stripped by retention)",
    };
  const { attachment, ...message } = stored;
  return {
    ...message,
    attachments: [
      {
        filename: attachment?.filename ?? "",
        mime: attachment?.mime ?? "application/pdf",
        base64: job.attachmentBase64,
      },
    ],
  };
}

function isSmtpFailure(error: unknown): error is { kind: string; message: string } {
  return (
    typeof error === "object" &&
    error !== null &&
    typeof (error as { kind?: unknown }).kind === "string" &&
    typeof (error as { message?: unknown }).message === "string"
  );
}

async function sendBySmtp(
  transport: SmtpTransport,
  credential: string,
  message: ComposedEmail,
): Promise<SendOutcome> {
  const [attachment] = message.attachments;
  try {
    const answer = await commands.emailSmtpSend({
      config: {
        host: transport.host,
        port: transport.port,
        security: transport.security,
        username: transport.username || null,
      },
      secret: credential || null,
      message: {
        // Quoted like the services' mailboxes: a venue name with a comma must not break the From address.
        from: formatMailbox(message.from),
        to: message.to.address,
        replyTo: message.replyTo?.address ?? null,
        bcc: message.bcc?.address ?? null,
        subject: message.subject,
        text: message.text,
        html: message.html || null,
        attachmentFilename: attachment?.filename ?? null,
        attachmentMime: attachment?.mime ?? null,
        attachmentBase64: attachment?.base64 ?? null,
      },
    });
    if (answer.status === "ok") {
      const reply = answer.data.message.trim();
      return reply ? { ok: true, providerMessageId: reply.slice(0, PROVIDER_ID_CHARS) } : { ok: true };
    }
    const failure: unknown = answer.error;
    if (isSmtpFailure(failure)) return { ok: false, kind: smtpKind(failure.kind), message: failure.message };
  } catch (error) {
    logger.warn("email smtp send failed", error);
  }
  return { ok: false, kind: "retryable", message: "the send could not be attempted" };
}

async function sendByService(
  transport: EmailTransport,
  credential: string,
  message: ComposedEmail,
): Promise<SendOutcome> {
  const adapter = providerAdapters[transport.kind as keyof typeof providerAdapters];
  const request = adapter.buildRequest(transport, credential, message);
  try {
    const response = await unwrap(
      commands.emailHttp({
        url: request.url,
        method: request.method,
        headers: request.headers,
        body: request.body ?? null,
        bodyBase64: request.bodyBase64 ?? null,
        timeoutMs: null,
      }),
    );
    return adapter.classifyResponse(response);
  } catch (error) {
    const internal = error instanceof CommandError && !error.rejection && error.message;
    // Sent whole and never answered, the message may have arrived: it is not sent again by itself.
    const kind = internal && RELAY_UNCONFIRMED.test(internal) ? "unconfirmed" : "retryable";
    return { ok: false, kind, message: internal || "the sending service could not be reached" };
  }
}

export async function sendJob(
  job: EmailOutboxJob,
  transport: EmailTransport,
  credential: string,
): Promise<SendOutcome> {
  const message = rebuildMessage(job);
  if ("ok" in message) return message;
  return transport.kind === "smtp"
    ? sendBySmtp(transport, credential, message)
    : sendByService(transport, credential, message);
}

let inHand: string | undefined;

/**
 * The outbox row that a pass of this window is sending now, from the moment it is handed to the sending path
 * until what became of it is recorded. Its send ends within the transport's own limits.
 */
export function messageInHand(): string | undefined {
  return inHand;
}

async function sendAndRecord(job: EmailOutboxJob, transport: EmailTransport, credential: string) {
  const id = job.row.id;
  inHand = id;
  try {
    const outcome = await sendJob(job, transport, credential);
    if (outcome.ok)
      await commands.emailOutboxMarkSent({
        id,
        provider: transport.kind,
        providerMessageId: outcome.providerMessageId ?? null,
      });
    else
      await commands.emailOutboxMarkFailed({
        id,
        error: outcome.message,
        classification: outcome.kind,
        provider: transport.kind,
      });
  } finally {
    inHand = undefined;
  }
}

/** One pass; answers how many messages it settled. Passes never overlap. */
export const drainEmailOutbox = oneAtATime(async (): Promise<number> => {
  try {
    const settings = await loadFreshEmailSettings();
    const transport = settings.transport;
    if (!settings.enabled || !transport) return 0;
    const credential = await readEmailCredential(transport.kind);
    const jobs = await unwrap(commands.emailOutboxNextBatch(BATCH)).catch(() => []);
    let handled = 0;
    for (const job of jobs) {
      await sendAndRecord(job, transport, credential);
      handled += 1;
      announceOutboxChange();
    }
    return handled;
  } catch (error) {
    logger.error("email drain failed", error);
    return 0;
  }
});

/** Starts a pass now; it answers at once when one is running. */
export function kickEmailDrain(): void {
  void drainEmailOutbox();
}

/** On the master: a pass at once, then every minute and whenever the network comes back. */
export function useEmailDrain(role: string | undefined): void {
  useDrainOnMaster(role, kickEmailDrain);
}
