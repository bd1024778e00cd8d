import { beforeEach, describe, expect, it, vi } from "vitest";
import type { EmailOutboxJob } from "@/native/bindings.gen";
import { drainEmailOutbox, messageInHand, sendJob } from "./drain";

const native = vi.hoisted(() => ({
  calls: [] as [string, unknown][],
  jobs: [] as unknown[],
  smtp: { status: "ok", data: { message: "" } } as unknown,
  http: { status: "ok", data: { status: 200, body: "", contentType: null } } as unknown,
  config: [] as [string, string][],
  credential: "" as unknown,
  /** What the drain said it was sending at each request. */
  inHand: [] as unknown[],
}));

vi.mock("@/native/bindings.gen", () => {
  const ok = (data: unknown = null) => Promise.resolve({ status: "ok", data });
  const record =
    (name: string, answer: () => unknown = () => ({ status: "ok", data: null })) =>
    (args: unknown) => {
      native.calls.push([name, args]);
      return Promise.resolve(answer());
    };
  return {
    commands: {
      listVenueConfig: () => ok(native.config),
      logWrite: () => ok(),
      storeGet: () => ok(native.credential),
      emailOutboxNextBatch: record("claim", () => ({ status: "ok", data: native.jobs.splice(0) })),
      emailOutboxMarkSent: record("sent"),
      emailOutboxMarkFailed: record("failed"),
      emailSmtpSend: record("smtp", () => native.smtp),
      emailHttp: record("http", () => {
        native.inHand.push(messageInHand());
        return native.http;
      }),
    },
  };
});

const stored = {
  from: { name: "Smith, Jones", address: "till@cafe.example" },
  to: { address: "guest@example.com" },
  subject: "Your bill",
  text: "Here it is.",
  html: "<p>Here it is.</p>",
  attachment: { filename: "bill-7.pdf", mime: "application/pdf", size: 5 },
};

const job = (
  over: { message?: string; attachmentBase64?: string | null; id?: string } = {},
): EmailOutboxJob =>
  ({
    row: { id: over.id ?? "row-1", message: over.message ?? JSON.stringify(stored) },
    attachmentBase64: over.attachmentBase64 === undefined ? "JVBERi0=" : over.attachmentBase64,
  }) as EmailOutboxJob;

const smtp = {
  kind: "smtp",
  host: "mail.cafe.example",
  port: 587,
  security: "starttls",
  username: "till",
} as const;

beforeEach(() => {
  native.calls = [];
  native.jobs = [];
  native.inHand = [];
});

describe("sending one message", () => {
  it("refuses what can no longer be sent without asking anyone", async () => {
    await expect(sendJob(job({ message: "{}" }), smtp, "pw")).resolves.toEqual({
      ok: false,
      kind: "rejected",
      message: "the stored message could not be read",
    });
    await expect(sendJob(job({ attachmentBase64: null }), { kind: "resend" }, "k")).resolves.toMatchObject({
      kind: "rejected",
      message: "the attached document is no longer held (stripped by retention)",
    });
    expect(native.calls).toEqual([]);
  });

  it("hands SMTP the quoted sender and reads the server's words either way", async () => {
    native.smtp = { status: "ok", data: { message: ` ${"2".repeat(300)} ` } };
    const sent = await sendJob(job(), smtp, "pw");
    expect(sent).toEqual({ ok: true, providerMessageId: "2".repeat(200) });
    expect(native.calls[0]).toEqual([
      "smtp",
      {
        config: { host: "mail.cafe.example", port: 587, security: "starttls", username: "till" },
        secret: "pw",
        message: expect.objectContaining({
          from: '"Smith, Jones" <till@cafe.example>',
          to: "guest@example.com",
          replyTo: null,
          bcc: null,
          attachmentFilename: "bill-7.pdf",
          attachmentBase64: "JVBERi0=",
        }),
      },
    ]);
    native.smtp = { status: "ok", data: { message: "  " } };
    await expect(sendJob(job(), smtp, "")).resolves.toEqual({ ok: true });
    native.smtp = { status: "error", error: { kind: "rejected", message: "550 5.1.1 no such mailbox" } };
    await expect(sendJob(job(), smtp, "")).resolves.toMatchObject({
      kind: "rejected",
      message: "550 5.1.1 no such mailbox",
    });
    native.smtp = { status: "error", error: { kind: "transient", message: "451 later" } };
    await expect(sendJob(job(), smtp, "")).resolves.toMatchObject({
      kind: "retryable",
      message: "451 later",
    });
    native.smtp = { status: "error", error: "unknown command email_smtp_send" };
    await expect(sendJob(job(), smtp, "")).resolves.toMatchObject({
      kind: "retryable",
      message: "the send could not be attempted",
    });
  });

  it("takes a relay that did not answer for a retry", async () => {
    native.http = {
      status: "error",
      error: { kind: "internal", message: "timed out — the sending service did not answer" },
    };
    await expect(sendJob(job(), { kind: "postmark" }, "k")).resolves.toMatchObject({
      kind: "retryable",
      message: "timed out — the sending service did not answer",
    });
    native.http = { status: "error", error: "connection refused" };
    await expect(sendJob(job(), { kind: "postmark" }, "k")).resolves.toMatchObject({
      kind: "retryable",
      message: "the sending service could not be reached",
    });
  });

  it("leaves a message that went out whole and was never answered to a person, by either path", async () => {
    const unanswered = "the mail server took the whole message but did not confirm it within 600s";
    native.smtp = { status: "error", error: { kind: "unconfirmed", message: unanswered } };
    await expect(sendJob(job(), smtp, "")).resolves.toEqual({
      ok: false,
      kind: "unconfirmed",
      message: unanswered,
    });
    for (const relayed of [
      "timed out after the whole request was sent — the service may have accepted it",
      "the connection ended after the whole request was sent — the service may have accepted it: Empty reply from server",
    ]) {
      native.http = { status: "error", error: { kind: "internal", message: relayed } };
      await expect(sendJob(job(), { kind: "resend" }, "k")).resolves.toEqual({
        ok: false,
        kind: "unconfirmed",
        message: relayed,
      });
    }
  });
});

describe("a pass of the drain", () => {
  const configure = (enabled: boolean, transport: unknown) => {
    native.config = [
      ["email.enabled", String(enabled)],
      ["email.transport", JSON.stringify(transport)],
    ];
  };

  it("claims nothing while e-mail is off or no path is chosen", async () => {
    configure(false, { kind: "resend" });
    expect(await drainEmailOutbox()).toBe(0);
    configure(true, { nope: 1 });
    expect(await drainEmailOutbox()).toBe(0);
    expect(native.calls).toEqual([]);
  });

  it("marks each claimed message by its outcome, one pass at a time", async () => {
    configure(true, { kind: "resend" });
    native.credential = "re_key";
    native.jobs = [job({ id: "a" }), job({ id: "c" }), job({ id: "b", attachmentBase64: null })];
    native.http = {
      status: "ok",
      data: { status: 200, body: '{"id":"re-1"}', contentType: "application/json" },
    };
    const [first, overlapping] = await Promise.all([drainEmailOutbox(), drainEmailOutbox()]);
    // The pass asked for during the first follows it, and finds nothing more to claim.
    expect([first, overlapping]).toEqual([3, 0]);
    expect(native.calls.map(([name]) => name)).toEqual([
      "claim",
      "http",
      "sent",
      "http",
      "sent",
      "failed",
      "claim",
    ]);
    expect(native.calls[2]?.[1]).toEqual({ id: "a", provider: "resend", providerMessageId: "re-1" });
    expect(native.calls[5]?.[1]).toMatchObject({ id: "b", classification: "rejected", provider: "resend" });
    // Each message is told as the one in hand while it is sent, and none once the pass is over.
    expect(native.inHand).toEqual(["a", "c"]);
    expect(messageInHand()).toBeUndefined();
    expect(JSON.stringify(native.calls[1]?.[1])).toContain('"Bearer re_key"');
  });
});
