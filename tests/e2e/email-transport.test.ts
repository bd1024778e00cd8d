// The outboxes' native road out, driven as the master's drain drives it: the relay to each sending service, and a
// message over SMTP with the host cut off at each point of its send.

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "@playwright/test";
import { startMailServer } from "../support/mail-server/index.ts";
import { type SendingServices, startSendingServices } from "../support/sending-services/index.ts";
import { Host } from "./support/host.ts";
import { test } from "./support/index.ts";

type Row = { id: string; status: string; attempts: number; nextAttemptAt: string | null };
type Job = { row: Row & { recipient: string }; attachmentBase64: string | null };

const pdf = Buffer.from("%PDF-1.7\n% a receipt\n");

let services: SendingServices;
test.beforeAll(async () => {
  services = await startSendingServices();
});
test.afterAll(async () => services.stop());

/** No file of the device holds `secret`: not the database, the log nor the device settings. */
function expectNowhereOnTheDevice(host: Host, secret: string) {
  for (const file of readdirSync(host.dataDir, { recursive: true, withFileTypes: true })) {
    if (file.isFile()) expect(readFileSync(join(file.parentPath, file.name), "latin1")).not.toContain(secret);
  }
}

async function master(extra: string[] = []): Promise<Host> {
  const host = new Host();
  host.outsideReach = [...services.reach, ...extra];
  await host.start();
  await host.invoke("setup_master", {});
  return host;
}

test("each sending service's request reaches it as composed, and its answer comes back", async () => {
  const host = await master();
  try {
    const relay = (request: object) =>
      host.invoke<{ status: number; contentType: string | null; body: string }>("email_http", {
        request: { headers: [], ...request },
      });
    const resend = await relay({
      url: "https://api.resend.com/emails",
      method: "post",
      headers: [
        ["Authorization", "Bearer re_test"],
        ["Content-Type", "application/json"],
      ],
      body: JSON.stringify({ to: ["guest@example.com"], subject: "Receipt" }),
    });
    expect(resend.status).toBe(200);
    expect(JSON.parse(resend.body).id).toMatch(/^[0-9a-f-]{36}$/);

    const boundary = "tessaron-form";
    const form = Buffer.concat([
      Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="to"\r\n\r\nguest@example.com\r\n`),
      Buffer.from(
        `--${boundary}\r\nContent-Disposition: form-data; name="attachment"; filename="receipt.pdf"\r\n` +
          "Content-Type: application/pdf\r\n\r\n",
      ),
      pdf,
      Buffer.from(`\r\n--${boundary}--\r\n`),
    ]);
    const mailgun = await relay({
      url: "https://api.eu.mailgun.net/v3/mg.harbour.example/messages",
      method: "POST",
      headers: [["Content-Type", `multipart/form-data; boundary=${boundary}`]],
      bodyBase64: form.toString("base64"),
    });
    expect(JSON.parse(mailgun.body).message).toBe("Queued. Thank you.");

    services.answerNext("sendgrid", { status: 401, body: { errors: [{ message: "bad key" }] } });
    const sendgrid = await relay({
      url: "https://api.sendgrid.com/v3/mail/send",
      method: "POST",
      body: "{}",
    });
    expect(sendgrid).toEqual({
      status: 401,
      contentType: "application/json; charset=utf-8",
      body: '{"errors":[{"message":"bad key"}]}',
    });

    // Cut off once the service has the whole request: it may have taken it, and says so.
    services.answerNext("postmark", { drop: true });
    await expect(
      relay({ url: "https://api.postmarkapp.com/email", method: "POST", body: "{}" }),
    ).rejects.toThrow(
      /the connection ended after the whole request was sent — the service may have accepted it: /,
    );

    const seen = services.requests.slice(-4);
    expect(seen.map((request) => `${request.service} ${request.method} ${request.path}`)).toEqual([
      "resend POST /emails",
      "mailgun POST /v3/mg.harbour.example/messages",
      "sendgrid POST /v3/mail/send",
      "postmark POST /email",
    ]);
    expect(seen[0]?.headers.authorization).toBe("Bearer re_test");
    expect(seen[1]?.form?.fields).toEqual([["to", "guest@example.com"]]);
    expect(seen[1]?.form?.files[0]?.bytes.equals(pdf)).toBe(true);

    await expect(
      host.invoke("b2b_http", {
        request: { url: "https://api.resend.com/emails", method: "GET", headers: [] },
      }),
    ).rejects.toThrow("refused: https://api.resend.com/emails is not a Revenue Service host");
    // The key went to the service alone.
    expectNowhereOnTheDevice(host, "re_test");
  } finally {
    await host.remove();
  }
});

test("a host cut off at each point of a send leaves each message once at the mail server", async () => {
  const mail = await startMailServer({ users: ["till:hunter2-never-stored"], authority: services.authority });
  const host = await master();
  try {
    const enqueue = (recipient: string) =>
      host.invoke<Row>("email_enqueue", {
        request: {
          kind: "receipt",
          subjectId: "order-17",
          orderId: "order-17",
          recipient,
          language: "en",
          variant: "original-page",
          message: JSON.stringify({ subject: "Your receipt" }),
          attachmentBase64: pdf.toString("base64"),
          requestedBy: "",
        },
      });
    const send = (job: Job) =>
      host.invoke<{ message: string }>("email_smtp_send", {
        config: { host: "mail.test", port: mail.port, security: "starttls", username: "till" },
        secret: "hunter2-never-stored",
        message: {
          from: '"Harbour, Café" <till@harbour.example>',
          to: job.row.recipient,
          subject: "Your receipt",
          text: "Thank you.",
          attachmentFilename: "receipt.pdf",
          attachmentBase64: job.attachmentBase64,
        },
      });
    host.outsideReach = [...services.reach, "--reach", `mail.test=${mail.port}`];
    await host.stop();
    await host.start();

    // Killed after the enqueue's answer: the row is there.
    await enqueue("guest@example.com");
    await enqueue("hold-3@example.com");
    await host.stop("SIGKILL");
    await host.start();

    // Killed after the claim: the lease holds both rows back.
    const jobs = await host.invoke<Job[]>("email_outbox_next_batch", { limit: 5 });
    expect(jobs.map((job) => job.row.attempts)).toEqual([1, 1]);
    await host.stop("SIGKILL");
    await host.start();
    expect(await host.invoke("email_outbox_next_batch", { limit: 5 })).toEqual([]);

    // Killed between the server's acceptance and the mark, and while the server holds the data.
    expect((await send(jobs[0] as Job)).message).toMatch(/^250 2\.0\.0 Ok: queued as /);
    const held = send(jobs[1] as Job).catch(() => "cut off");
    await expect.poll(() => mail.envelopes().length).toBe(2);
    await host.stop("SIGKILL");
    expect(await held).toBe("cut off");
    await host.start();

    // Once its lease has passed the drain sends each again: the same message under the same Message-ID.
    for (const job of jobs) {
      const reply = await send(job);
      await host.invoke("email_outbox_mark_sent", {
        id: job.row.id,
        provider: "smtp",
        providerMessageId: reply.message,
      });
    }
    const envelopes = mail.envelopes();
    expect(envelopes.map((envelope) => envelope.tls)).toEqual([true, true, true, true]);
    expect(envelopes.map((envelope) => envelope.user)).toEqual(["till", "till", "till", "till"]);
    expect(envelopes[0]?.messageId).toBe(envelopes[2]?.messageId);
    expect(envelopes[1]?.messageId).toBe(envelopes[3]?.messageId);
    expect(mail.messages()).toHaveLength(2);
    const ledger = await host.invoke<Row[]>("email_outbox_list", { filter: {}, limit: 10, offset: 0 });
    expect(ledger.map((row) => row.status)).toEqual(["sent", "sent"]);

    // The password went to the mail server alone.
    expectNowhereOnTheDevice(host, "hunter2");
  } finally {
    await host.remove();
    await mail.stop();
  }
});
