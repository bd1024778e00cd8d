import { readFileSync, rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { type DemoVenue, expect, open, shots, signIn, test } from "./support/index.ts";
import { MailStandIn } from "./support/mail-stand-in.ts";
import { button, cashierAtOpenTill, ordersOf, Till } from "./support/till.ts";

const PASSWORD = "s3cret-pass-4711";
const SENDER = "till@cafe.example";

/** What a PDF is once the moment it was made and its random file id are left out. */
const pdfBody = (bytes: Buffer) =>
  bytes
    .toString("latin1")
    .replace(/\/CreationDate \(D:[^)]*\)/u, "")
    .replace(/\/ID \[[^\]]*\]/u, "");

/** The venue's mail server stands in on loopback; the master trusts its test authority and sends through it. */
async function mailingVenue(venue: DemoVenue, mail: MailStandIn) {
  venue.options = mail.hostOptions;
  await venue.stop();
  await venue.start();
  await venue.configure({
    "email.enabled": "true",
    // A comma in the name: the From address must quote it.
    "email.sender": { fromName: "Aurora, Tbilisi", fromAddress: SENDER },
    "email.transport": {
      kind: "smtp",
      host: "localhost",
      port: mail.port,
      security: "starttls",
      username: SENDER,
    },
    "email.attachment": "roll",
  });
  await venue.store("email_credential_smtp", PASSWORD);
}

function watchConsole(page: Page): string[] {
  const lines: string[] = [];
  page.on("console", (message) => lines.push(message.text()));
  return lines;
}

test.describe("e-mail", () => {
  let mail: MailStandIn;
  test.beforeEach(async () => {
    mail = await new MailStandIn().start(["--user", `${SENDER}:${PASSWORD}`]);
  });
  test.afterEach(() => mail.stop());

  test("a bill e-mailed from the till arrives once as the PDF shown, and the order says where it went", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const console = watchConsole(page);
    const till = await cashierAtOpenTill(page, venue);
    await till.openTable("4", 2);
    await till.tap("Espresso", "Croissant");
    await button(till.order, "Bill").click();
    const bill = page.getByRole("dialog", { name: "Bill" });
    await button(bill, "Email").click();

    const sheet = page.getByRole("dialog", { name: "Email this document" });
    const send = button(sheet, "Send");
    await sheet.getByLabel("To").fill("guest @example.com");
    await expect(send).toBeDisabled();
    await sheet.getByLabel("To").fill("guest@example.com");
    await sheet.getByRole("radio", { name: /^Roll/u }).click();
    await shots(page, "email-sheet");
    await send.click();
    await expect(page.getByText(/^(Sent to|Queued for) guest@example\.com$/u)).toBeVisible();
    await expect(sheet).toBeHidden();
    await expect.poll(() => mail.messages().length, { timeout: 20_000 }).toBe(1);

    const [arrived] = mail.messages();
    expect(arrived?.subject).toBe("Your bill from Café Aurora");
    expect(arrived?.from).toBe(`"Aurora, Tbilisi" <${SENDER}>`);
    expect(arrived?.to).toBe("guest@example.com");
    expect(arrived?.text).toContain("It is not a receipt — payment has not been taken yet.");
    expect(mail.envelopes()).toMatchObject([{ tls: true, to: ["guest@example.com"] }]);

    // The attachment is the roll that the dialog saves.
    const written = page.waitForResponse("**/invoke/downloads_write");
    await button(bill, "Save PDF").click();
    const saved: string = (await (await written).json()).data;
    try {
      const [attachment] = arrived?.attachments ?? [];
      expect(attachment?.type).toBe("application/pdf");
      expect(pdfBody(attachment?.bytes ?? Buffer.alloc(0))).toBe(pdfBody(readFileSync(saved)));
    } finally {
      rmSync(saved, { force: true });
    }

    // A second Send answers the message already sent, and nothing more leaves.
    await button(bill, "Email").click();
    await sheet.getByLabel("To").fill("guest@example.com");
    await sheet.getByRole("radio", { name: /^Roll/u }).click();
    await button(sheet, "Send").click();
    await expect(page.getByText("Sent to guest@example.com")).toBeVisible();
    const [order] = await ordersOf(venue);
    const rows = await venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId: order?.id });
    expect(rows.map(({ status, recipient }) => [status, recipient])).toEqual([["sent", "guest@example.com"]]);
    await page.waitForTimeout(1500);
    expect(mail.messages()).toHaveLength(1);

    await signIn(page, venue, "manager", `/orders?order=${order?.id}`);
    const detail = page.getByRole("complementary", { name: "Order" });
    await expect(detail.getByRole("list", { name: "Emailed" })).toContainText(
      /Emailed to guest@example\.com · \d\d:\d\d\s*Sent/u,
    );
    await shots(page, "email-order-lines");
    expect(console.join("\n")).not.toContain(PASSWORD);
    expect(readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8")).not.toContain(PASSWORD);
  });

  test("the outbox drains with nobody signed in and the window out of sight", async ({ page, venue }) => {
    await mailingVenue(venue, mail);
    await open(page, venue);
    await expect(page.getByRole("button", { name: /Olivia Hart/u })).toBeVisible();
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden" });
      Object.defineProperty(document, "hidden", { value: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const message = {
      from: { name: "Café Aurora", address: SENDER },
      to: { address: "late@example.com" },
      subject: "Your receipt from Café Aurora",
      text: "Thank you.",
      html: "<p>Thank you.</p>",
      attachment: { filename: "receipt-1.pdf", mime: "application/pdf", size: 15 },
    };
    await venue.invoke("email_enqueue", {
      request: {
        kind: "receipt",
        subjectId: "order-1",
        orderId: "order-1",
        customerId: null,
        recipient: "late@example.com",
        language: "en",
        variant: "original-roll",
        message: JSON.stringify(message),
        attachmentBase64: Buffer.from("%PDF-1.4\n%%EOF\n").toString("base64"),
        requestedBy: "",
      },
    });
    // The network coming back is one of the moments a pass starts, besides the minute's.
    await page.evaluate(() => window.dispatchEvent(new Event("online")));
    await expect
      .poll(() => mail.messages().map(({ to }) => to), { timeout: 20_000 })
      .toEqual(["late@example.com"]);
    const [row] = await venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId: "order-1" });
    expect(row).toMatchObject({ status: "sent", provider: "smtp", attempts: 1 });
  });

  test("a terminal says at once that mail leaves from the master, and does not send", async ({
    page,
    venue,
    pair,
  }) => {
    await mailingVenue(venue, mail);
    const terminal = await pair();
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    await signIn(page, terminal, "cashier");
    const till = new Till(page);
    await till.openTable("5", 2);
    await till.tap("Espresso");
    await button(till.order, "Bill").click();
    await button(page.getByRole("dialog", { name: "Bill" }), "Email").click();
    const sheet = page.getByRole("dialog", { name: "Email this document" });
    await expect(sheet).toContainText("Mail leaves from the master. Send this from the master till.");
    await sheet.getByLabel("To").fill("guest@example.com");
    await expect(button(sheet, "Send")).toBeDisabled();
    await shots(page, "email-sheet-terminal");
  });
});

test.describe("the e-mail settings", () => {
  let mail: MailStandIn;
  test.beforeEach(async () => {
    mail = await new MailStandIn().start(["--user", `${SENDER}:${PASSWORD}`]);
  });
  test.afterEach(() => mail.stop());

  test("a manager turns e-mail on, sets up the mailbox, keeps its password on the master and sends a test", async ({
    page,
    venue,
  }) => {
    venue.options = mail.hostOptions;
    await venue.stop();
    await venue.start();
    const console = watchConsole(page);
    await signIn(page, venue, "owner", "/settings/email");
    await page.getByRole("switch", { name: "Send documents by email" }).click();
    await expect(page.getByRole("tab", { name: "Sender" })).toBeVisible();

    await page.getByLabel("From name").fill("Café Aurora");
    await page.getByLabel("From address").fill(SENDER);
    await page.getByLabel("Reply-To").click();
    const path = page.getByRole("region", { name: "How mail leaves" });
    await expect(path.getByText("No sender yet")).toBeVisible();
    await path.getByLabel("Sending path").click();
    await page.getByRole("option", { name: "A mailbox (SMTP)" }).click();
    await path.getByLabel("Server").fill("localhost");
    await path.getByLabel("Port").click();
    await path.getByLabel("Port").fill(String(mail.port));
    await path.getByLabel("Username").click();
    await path.getByLabel("Username").fill(SENDER);
    await path.getByLabel("Encryption").click();
    await page.getByRole("option", { name: "None" }).click();
    await expect(path).toContainText("Signing in needs STARTTLS or TLS");
    await expect(path.getByLabel("Port")).toHaveValue("25");
    await path.getByLabel("Encryption").click();
    await page.getByRole("option", { name: "STARTTLS" }).click();
    await path.getByLabel("Port").fill(String(mail.port));
    await path.getByLabel("Password").fill(PASSWORD);
    await button(path, "Save").click();
    await expect(page.getByText("Saved on this terminal.")).toBeVisible();
    await expect(path.getByText("Stored — replace")).toBeVisible();
    await expect(path.getByText("Configured", { exact: true })).toBeVisible();
    await shots(page, "email-settings-sender");

    const test = page.getByRole("region", { name: "Send a test email" });
    await test.getByLabel("Send it to").fill("manager@example.com");
    await button(test, "Send test").click();
    await expect(test.getByRole("status")).toContainText(/^Sent · /u, { timeout: 15_000 });
    await expect.poll(() => mail.messages().map(({ to }) => to)).toEqual(["manager@example.com"]);
    expect(mail.messages()[0]?.attachments[0]?.filename).toBe("tessaron-test.pdf");
    // The line is kept on this terminal for the next visit.
    await page.reload();
    await expect(page.getByRole("region", { name: "Send a test email" }).getByRole("status")).toContainText(
      /^Sent · /u,
    );

    await page.getByRole("tab", { name: "Documents and wording" }).click();
    await page.getByRole("switch", { name: "One guest's share" }).click();
    await page.getByLabel("Subject").fill("Thank you, from {venue}");
    await page.getByLabel("Footer").click();
    await expect(page.getByRole("region", { name: "Preview" })).toContainText("Thank you, from Café Aurora");
    await shots(page, "email-settings-wording");
    await expect.poll(() => venue.setting("email.templates")).toContain("Thank you, from {venue}");
    expect(JSON.parse((await venue.setting("email.documents")) ?? "{}")).toEqual({ check: false });

    await page.getByRole("tab", { name: "Outbox" }).click();
    const ledger = page.getByRole("list", { name: "Outbox" });
    await expect(ledger.getByRole("listitem")).toHaveCount(1);
    await expect(ledger).toContainText(/manager@example\.com\s*Sent/u);
    await expect(ledger.getByRole("button")).toHaveCount(0);
    await shots(page, "email-settings-outbox");

    // Without its password the mailbox can no longer send, which the modules list says too.
    await page.getByRole("tab", { name: "Sender" }).click();
    await button(path, "Clear").click();
    await button(page.getByRole("alertdialog"), "Clear").click();
    await expect(path.getByText("No sender yet")).toBeVisible();
    await page.goto(`${venue.url}/settings/modules`);
    await expect(page.getByRole("button", { name: /^Email/u })).toContainText("No sender yet");

    const config = JSON.stringify(await venue.invoke("list_venue_config"));
    for (const place of [
      console.join("\n"),
      config,
      readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8"),
    ])
      expect(place).not.toContain(PASSWORD);
  });
});
