import { describe, expect, it } from "vitest";
import type { ComposedEmail } from "@/domain/email/message";
import { fromBase64 } from "@/native/base64";
import { mailgunBoundary, providerAdapters, type ServiceResponse } from "./providers";

const message = (over: Partial<ComposedEmail> = {}): ComposedEmail => ({
  from: { name: "Smith, Jones", address: "till@cafe.example" },
  to: { address: "guest@example.com" },
  replyTo: { address: "desk@cafe.example" },
  bcc: { address: "books@cafe.example" },
  subject: "Your bill",
  text: "Here it is.",
  html: "<p>Here it is.</p>",
  attachments: [{ filename: "bill-7.pdf", mime: "application/pdf", base64: "JVBERi0=" }],
  ...over,
});

const answer = (status: number, body = ""): ServiceResponse => ({ status, body, contentType: null });
const json = (value: unknown) => JSON.stringify(value);

describe("the services' requests", () => {
  it("asks Resend and Postmark with the key in their own header and quoted mailboxes", () => {
    const resend = providerAdapters.resend.buildRequest({ kind: "resend" }, "re_key", message());
    expect(resend.url).toBe("https://api.resend.com/emails");
    expect(resend.headers).toEqual([
      ["Authorization", "Bearer re_key"],
      ["Content-Type", "application/json"],
    ]);
    expect(Object.keys(JSON.parse(resend.body ?? ""))).toEqual([
      "from",
      "to",
      "subject",
      "text",
      "html",
      "reply_to",
      "bcc",
      "attachments",
    ]);
    expect(JSON.parse(resend.body ?? "").from).toBe('"Smith, Jones" <till@cafe.example>');

    const postmark = providerAdapters.postmark.buildRequest(
      { kind: "postmark" },
      "pm",
      message({ html: "", replyTo: undefined, bcc: undefined }),
    );
    expect(postmark.headers[0]).toEqual(["X-Postmark-Server-Token", "pm"]);
    expect(JSON.parse(postmark.body ?? "")).toEqual({
      From: '"Smith, Jones" <till@cafe.example>',
      To: "guest@example.com",
      Subject: "Your bill",
      TextBody: "Here it is.",
      MessageStream: "outbound",
      Attachments: [{ Name: "bill-7.pdf", Content: "JVBERi0=", ContentType: "application/pdf" }],
    });
  });

  it("gives SendGrid its personalisations and the blind copy inside them", () => {
    const request = providerAdapters.sendgrid.buildRequest({ kind: "sendgrid" }, "SG.k", message());
    const body = JSON.parse(request.body ?? "");
    expect(request.url).toBe("https://api.sendgrid.com/v3/mail/send");
    expect(body.personalizations).toEqual([
      { to: [{ email: "guest@example.com" }], bcc: [{ email: "books@cafe.example" }] },
    ]);
    expect(body.from).toEqual({ email: "till@cafe.example", name: "Smith, Jones" });
    expect(body.content.map(({ type }: { type: string }) => type)).toEqual(["text/plain", "text/html"]);
    expect(body.reply_to).toEqual({ email: "desk@cafe.example" });
    expect(body.attachments[0].disposition).toBe("attachment");
  });

  it("posts Mailgun a multipart form with the raw PDF on the region's host", () => {
    const request = providerAdapters.mailgun.buildRequest(
      { kind: "mailgun", domain: "mg.cafe/x", region: "us" },
      "key-1",
      message(),
    );
    const boundary = mailgunBoundary(message());
    expect(boundary).toMatch(/^----tessaron[0-9a-f]{8}$/);
    expect(request.url).toBe("https://api.mailgun.net/v3/mg.cafe%2Fx/messages");
    expect(request.headers).toEqual([
      ["Authorization", `Basic ${btoa("api:key-1")}`],
      ["Content-Type", `multipart/form-data; boundary=${boundary}`],
    ]);
    const body = new TextDecoder("latin1").decode(fromBase64(request.bodyBase64 ?? ""));
    const names = [...body.matchAll(/; name="([^"]+)"/g)].map(([, name]) => name);
    expect(names).toEqual(["from", "to", "subject", "text", "html", "h:Reply-To", "bcc", "attachment"]);
    expect(body).toContain('filename="bill-7.pdf"\r\nContent-Type: application/pdf\r\n\r\n%PDF-\r\n');
    expect(body.endsWith(`--${boundary}--\r\n`)).toBe(true);
    expect(
      providerAdapters.mailgun.buildRequest({ kind: "mailgun", domain: "d", region: "eu" }, "k", message())
        .url,
    ).toBe("https://api.eu.mailgun.net/v3/d/messages");
    expect(mailgunBoundary(message({ text: "Other text." }))).toBe(boundary);
    expect(mailgunBoundary(message({ subject: "Another" }))).not.toBe(boundary);
  });
});

describe("reading the services' answers", () => {
  it.each([
    ["resend", answer(200, json({ id: " re-1 " })), { ok: true, providerMessageId: "re-1" }],
    [
      "resend",
      answer(422, json({ message: "  bad from  " })),
      { kind: "rejected", message: "HTTP 422 — bad from" },
    ],
    ["resend", answer(429), { kind: "retryable", message: "HTTP 429" }],
    ["resend", answer(503, "x".repeat(301)), { kind: "retryable", message: "HTTP 503" }],
    ["resend", answer(502, " Bad gateway "), { kind: "retryable", message: "HTTP 502 — Bad gateway" }],
    ["resend", answer(408), { kind: "retryable", message: "HTTP 408" }],
    ["resend", answer(301), { kind: "retryable", message: "HTTP 301" }],
    ["sendgrid", answer(202), { ok: true }],
    [
      "sendgrid",
      answer(400, json({ errors: [{ message: "one" }, { field: "x" }, { message: "two" }] })),
      { kind: "rejected", message: "HTTP 400 — one; two" },
    ],
    [
      "postmark",
      answer(200, json({ ErrorCode: 0, MessageID: "pm-9" })),
      { ok: true, providerMessageId: "pm-9" },
    ],
    [
      "postmark",
      answer(200, json({ ErrorCode: 300, Message: "Invalid email" })),
      { kind: "rejected", message: "Postmark 300 — Invalid email" },
    ],
    ["postmark", answer(422, json({ ErrorCode: 429 })), { kind: "retryable", message: "Postmark error 429" }],
    ["postmark", answer(503, "<html>"), { kind: "retryable", message: "HTTP 503 — <html>" }],
    [
      "mailgun",
      answer(200, json({ id: "<m@mg>", message: "Queued" })),
      { ok: true, providerMessageId: "<m@mg>" },
    ],
    ["mailgun", answer(401, "Forbidden"), { kind: "rejected", message: "HTTP 401 — Forbidden" }],
  ] as const)("%s answering %j is %j", (kind, response, outcome) => {
    expect(providerAdapters[kind].classifyResponse(response)).toMatchObject(outcome);
  });
});
