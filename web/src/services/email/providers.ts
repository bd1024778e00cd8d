// The four sending services: how each is asked to send a message, and how its answer is read. The native side
// only relays the request; which header carries the key and what an answer means is known here alone.

import { joinBytes } from "@/base/bytes";
import { isFields } from "@/base/fields";
import { type ComposedEmail, formatMailbox } from "@/domain/email/message";
import { fromBase64, toBase64 } from "@/native/base64";

export type HttpServiceKind = "resend" | "sendgrid" | "postmark" | "mailgun";

export interface HttpTransport {
  kind: string;
  domain?: string;
  region?: string;
}

export interface ServiceRequest {
  url: string;
  method: "POST";
  headers: [string, string][];
  body?: string;
  bodyBase64?: string;
}

export interface ServiceResponse {
  status: number;
  contentType?: string | null;
  body: string;
}

export type SendOutcome =
  | { ok: true; providerMessageId?: string }
  /** "unconfirmed": the message went out whole and its end was never answered, so it may have arrived. */
  | { ok: false; kind: "rejected" | "retryable" | "unconfirmed"; status?: number; message: string };

export interface ProviderAdapter {
  kind: HttpServiceKind;
  buildRequest(transport: HttpTransport, credential: string, message: ComposedEmail): ServiceRequest;
  classifyResponse(response: ServiceResponse): SendOutcome;
}

/** Where each service is asked; the only place that names them. */
export const SERVICE_HOSTS = {
  resend: "https://api.resend.com",
  sendgrid: "https://api.sendgrid.com",
  postmark: "https://api.postmarkapp.com",
  mailgunEu: "https://api.eu.mailgun.net",
  mailgunUs: "https://api.mailgun.net",
} as const;

function classifyHttpStatus(status: number): "success" | "retryable" | "rejected" {
  if (status >= 200 && status <= 299) return "success";
  if (status === 408 || status === 425 || status === 429) return "retryable";
  if (status >= 400 && status <= 499) return "rejected";
  return "retryable";
}

function parseObject(body: string): Record<string, unknown> | undefined {
  try {
    const parsed: unknown = JSON.parse(body);
    return isFields(parsed) ? parsed : undefined;
  } catch {
    return undefined;
  }
}

function isJson(body: string): boolean {
  try {
    JSON.parse(body);
    return true;
  } catch {
    return false;
  }
}

function textsOf(list: unknown[]): string[] {
  return list.flatMap((item) => {
    if (typeof item === "string") return [item];
    const message =
      typeof item === "object" && item !== null ? (item as { message?: unknown }).message : undefined;
    return typeof message === "string" ? [message] : [];
  });
}

function extractErrorDetail(body: string, keys: readonly string[]): string | undefined {
  if (!isJson(body)) {
    const text = body.trim();
    return text.length >= 1 && text.length <= 300 ? text : undefined;
  }
  const object = parseObject(body);
  if (!object) return undefined;
  for (const key of keys) {
    const value = object[key];
    if (typeof value === "string" && value.trim()) return value.trim();
    if (Array.isArray(value)) {
      const texts = textsOf(value);
      if (texts.length > 0) return texts.join("; ");
    }
  }
  return undefined;
}

function failureFromAnswer(response: ServiceResponse, keys: readonly string[]): SendOutcome {
  const detail = extractErrorDetail(response.body, keys);
  return {
    ok: false,
    kind: classifyHttpStatus(response.status) === "retryable" ? "retryable" : "rejected",
    status: response.status,
    message: detail ? `HTTP ${response.status} — ${detail}` : `HTTP ${response.status}`,
  };
}

function readJsonString(body: string, keys: readonly string[]): string | undefined {
  const object = parseObject(body);
  if (!object) return undefined;
  for (const key of keys) {
    const value = object[key];
    if (typeof value === "string" && value.trim()) return value.trim();
  }
  return undefined;
}

function answerWithId(
  response: ServiceResponse,
  idKey: string | undefined,
  keys: readonly string[],
): SendOutcome {
  if (classifyHttpStatus(response.status) !== "success") return failureFromAnswer(response, keys);
  const providerMessageId = idKey ? readJsonString(response.body, [idKey]) : undefined;
  return providerMessageId ? { ok: true, providerMessageId } : { ok: true };
}

const json = (credentialHeaders: [string, string][], extra: [string, string][] = []): [string, string][] => [
  ...credentialHeaders,
  ["Content-Type", "application/json"],
  ...extra,
];

const attachmentOf = (message: ComposedEmail) => message.attachments[0];

const resend: ProviderAdapter = {
  kind: "resend",
  buildRequest(_, credential, message) {
    const attachment = attachmentOf(message);
    const body = {
      from: formatMailbox(message.from),
      to: [formatMailbox(message.to)],
      subject: message.subject,
      text: message.text,
      ...(message.html && { html: message.html }),
      ...(message.replyTo && { reply_to: [formatMailbox(message.replyTo)] }),
      ...(message.bcc && { bcc: [formatMailbox(message.bcc)] }),
      ...(attachment && { attachments: [{ filename: attachment.filename, content: attachment.base64 }] }),
    };
    return {
      url: `${SERVICE_HOSTS.resend}/emails`,
      method: "POST",
      headers: json([["Authorization", `Bearer ${credential}`]]),
      body: JSON.stringify(body),
    };
  },
  classifyResponse: (response) => answerWithId(response, "id", ["message", "name", "error"]),
};

const sendgrid: ProviderAdapter = {
  kind: "sendgrid",
  buildRequest(_, credential, message) {
    const attachment = attachmentOf(message);
    const to: { email: string; name?: string } = { email: message.to.address };
    const recipientName = (message.to as { name?: string }).name;
    if (recipientName) to.name = recipientName;
    const body = {
      personalizations: [{ to: [to], ...(message.bcc && { bcc: [{ email: message.bcc.address }] }) }],
      from: { email: message.from.address, ...(message.from.name && { name: message.from.name }) },
      subject: message.subject,
      content: [
        { type: "text/plain", value: message.text },
        ...(message.html ? [{ type: "text/html", value: message.html }] : []),
      ],
      ...(message.replyTo && { reply_to: { email: message.replyTo.address } }),
      ...(attachment && {
        attachments: [
          {
            content: attachment.base64,
            filename: attachment.filename,
            type: attachment.mime,
            disposition: "attachment",
          },
        ],
      }),
    };
    return {
      url: `${SERVICE_HOSTS.sendgrid}/v3/mail/send`,
      method: "POST",
      headers: json([["Authorization", `Bearer ${credential}`]]),
      body: JSON.stringify(body),
    };
  },
  classifyResponse: (response) => answerWithId(response, undefined, ["errors", "message"]),
};

const POSTMARK_RETRYABLE = new Set([405, 429, 500]);
const POSTMARK_DETAIL = ["Message", "message"] as const;

const postmark: ProviderAdapter = {
  kind: "postmark",
  buildRequest(_, credential, message) {
    const attachment = attachmentOf(message);
    const body = {
      From: formatMailbox(message.from),
      To: formatMailbox(message.to),
      Subject: message.subject,
      TextBody: message.text,
      MessageStream: "outbound",
      ...(message.html && { HtmlBody: message.html }),
      ...(message.replyTo && { ReplyTo: formatMailbox(message.replyTo) }),
      ...(message.bcc && { Bcc: formatMailbox(message.bcc) }),
      ...(attachment && {
        Attachments: [
          { Name: attachment.filename, Content: attachment.base64, ContentType: attachment.mime },
        ],
      }),
    };
    return {
      url: `${SERVICE_HOSTS.postmark}/email`,
      method: "POST",
      headers: json([["X-Postmark-Server-Token", credential]], [["Accept", "application/json"]]),
      body: JSON.stringify(body),
    };
  },
  classifyResponse(response) {
    const code = parseObject(response.body)?.ErrorCode;
    const errorCode = typeof code === "number" ? code : undefined;
    const success = classifyHttpStatus(response.status) === "success";
    if (success && (errorCode === undefined || errorCode === 0)) {
      const providerMessageId = readJsonString(response.body, ["MessageID"]);
      return providerMessageId ? { ok: true, providerMessageId } : { ok: true };
    }
    if (errorCode === undefined) return failureFromAnswer(response, POSTMARK_DETAIL);
    const detail = extractErrorDetail(response.body, POSTMARK_DETAIL);
    return {
      ok: false,
      kind: POSTMARK_RETRYABLE.has(errorCode) ? "retryable" : "rejected",
      status: response.status,
      message: detail ? `Postmark ${errorCode} — ${detail}` : `Postmark error ${errorCode}`,
    };
  },
};

/** 32-bit FNV-1a over UTF-16 code units, as eight lower-case hexadecimal digits. */
function fnv1a(text: string): string {
  let hash = 2166136261;
  for (let index = 0; index < text.length; index++) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, "0");
}

export function mailgunBoundary(message: ComposedEmail): string {
  return `----tessaron${fnv1a(`${message.to.address}${message.subject}${message.text.length}`)}`;
}

function decodes(base64: string): Uint8Array | undefined {
  try {
    return fromBase64(base64);
  } catch {
    return undefined;
  }
}

function mailgunBody(message: ComposedEmail, boundary: string): Uint8Array {
  const encoder = new TextEncoder();
  const parts: [string, string][] = [
    ["from", formatMailbox(message.from)],
    ["to", formatMailbox(message.to)],
    ["subject", message.subject],
    ["text", message.text],
  ];
  if (message.html) parts.push(["html", message.html]);
  if (message.replyTo) parts.push(["h:Reply-To", formatMailbox(message.replyTo)]);
  if (message.bcc) parts.push(["bcc", formatMailbox(message.bcc)]);
  const chunks: Uint8Array[] = parts.map(([name, value]) =>
    encoder.encode(`--${boundary}\r\nContent-Disposition: form-data; name="${name}"\r\n\r\n${value}\r\n`),
  );
  const attachment = attachmentOf(message);
  const bytes = attachment && decodes(attachment.base64);
  if (attachment && bytes) {
    chunks.push(
      encoder.encode(
        `--${boundary}\r\nContent-Disposition: form-data; name="attachment"; filename="${attachment.filename}"\r\n` +
          `Content-Type: ${attachment.mime}\r\n\r\n`,
      ),
      bytes,
      encoder.encode("\r\n"),
    );
  }
  chunks.push(encoder.encode(`--${boundary}--\r\n`));
  return joinBytes(chunks);
}

const mailgun: ProviderAdapter = {
  kind: "mailgun",
  buildRequest(transport, credential, message) {
    const host = transport.region === "eu" ? SERVICE_HOSTS.mailgunEu : SERVICE_HOSTS.mailgunUs;
    const boundary = mailgunBoundary(message);
    return {
      url: `${host}/v3/${encodeURIComponent(transport.domain ?? "")}/messages`,
      method: "POST",
      headers: [
        ["Authorization", `Basic ${toBase64(`api:${credential}`)}`],
        ["Content-Type", `multipart/form-data; boundary=${boundary}`],
      ],
      bodyBase64: toBase64(mailgunBody(message, boundary)),
    };
  },
  classifyResponse: (response) => answerWithId(response, "id", ["message", "Error", "error"]),
};

export const providerAdapters: Readonly<Record<HttpServiceKind, ProviderAdapter>> = {
  resend,
  sendgrid,
  postmark,
  mailgun,
};
