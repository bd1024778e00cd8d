import { randomUUID } from "node:crypto";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { EmailOutboxRow, PurchasingView } from "@/native/bindings.gen";
import { type MailServer, startMailServer } from "../support/mail-server/index.ts";
import { type Service, startSendingServices } from "../support/sending-services/index.ts";
import { choose } from "./support/controls.ts";
import { type DemoVenue, expect, open, shots, signIn, test } from "./support/index.ts";
import { parsedMessages } from "./support/mail-message.ts";
import { pdfInfo } from "./support/pdf.ts";
import { ringUp } from "./support/sales.ts";
import { saveSupplier } from "./support/suppliers.ts";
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
async function mailingVenue(venue: DemoVenue, mail: MailServer) {
  venue.outsideReach = ["--trust-authority", mail.authority];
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

/** A cashier opens the send sheet of table 6's bill. */
async function billSheet(page: Page, venue: DemoVenue) {
  const till = await cashierAtOpenTill(page, venue);
  await till.openTable("6", 2);
  await till.tap("Espresso");
  await button(till.order, "Bill").click();
  await button(page.getByRole("dialog", { name: "Bill" }), "Email").click();
  return page.getByRole("dialog", { name: "Email this document" });
}

/** A cashier e-mails table 6's bill to the address; the order, and a read of its message on the master. */
async function billEmailedTo(page: Page, venue: DemoVenue, address: string) {
  const sheet = await billSheet(page, venue);
  await sheet.getByLabel("To").fill(address);
  await button(sheet, "Send").click();
  const [order] = await ordersOf(venue);
  const rowOf = async () =>
    (await venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId: order?.id }))[0];
  return { order, rowOf };
}

/** A customer with an address on file, and a closed order of theirs. */
async function customersClosedOrder(venue: DemoVenue) {
  await venue.configure({ "customers.enabled": "true" });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  const fields = { kind: "company", displayName: "Vake Supplies", email: "office@vake.example" };
  const { events } = await venue.submit("customer.create", { fields });
  const customerId = (events[0] as { payload: { customerId: string } }).payload.customerId;
  const closed = await ringUp(venue, { items: { espresso: 1 }, customerId, paidBy: "card" });
  return { fields, customerId, closed };
}

function watchConsole(page: Page): string[] {
  const lines: string[] = [];
  page.on("console", (message) => lines.push(message.text()));
  return lines;
}

test.describe("e-mail", () => {
  let mail: MailServer;
  test.beforeEach(async () => {
    mail = await startMailServer({ users: [`${SENDER}:${PASSWORD}`] });
  });
  test.afterEach(() => mail.stop());

  test("a bill e-mailed from the till arrives once as the PDF shown, and the order says where it went", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const console = watchConsole(page);
    const till = await cashierAtOpenTill(page, venue);
    // A bill states the minute it is made: the e-mailed one and the saved one are made seconds apart.
    await page.clock.setFixedTime(new Date());
    await till.openTable("4", 2);
    await till.tap("Espresso", "Croissant");
    await button(till.order, "Bill").click();
    const bill = page.getByRole("dialog", { name: "Bill" });
    await button(bill, "Email").click();

    const sheet = page.getByRole("dialog", { name: "Email this document" });
    const send = button(sheet, "Send");
    await sheet.getByLabel("To").fill("guest @example.com");
    await expect(send).toBeDisabled();
    await sheet.getByLabel("To").fill("guest@example");
    await expect(send).toBeDisabled();
    await expect(sheet.getByText("Type the whole address, with an @ and a domain.")).toBeVisible();
    await sheet.getByLabel("To").fill("guest@example.com");
    await expect(sheet.getByText("Type the whole address")).toHaveCount(0);
    await sheet.getByRole("radio", { name: /^Roll/u }).click();
    await shots(page, "email-sheet");
    await send.click();
    await expect(page.getByText(/^(Sent to|Queued for) guest@example\.com$/u)).toBeVisible();
    await expect(sheet).toBeHidden();
    await expect.poll(() => parsedMessages(mail.folder).length, { timeout: 20_000 }).toBe(1);

    const [arrived] = parsedMessages(mail.folder);
    expect(arrived?.subject).toBe("Your bill from Café Aurora");
    expect(arrived?.from).toBe(`"Aurora, Tbilisi" <${SENDER}>`);
    expect(arrived?.to).toBe("guest@example.com");
    expect(arrived?.text).toContain("It is not a receipt — payment has not been taken yet.");
    expect(mail.envelopes()).toMatchObject([{ tls: true, to: ["guest@example.com"] }]);

    // The attachment is the roll that the dialog saves. Every host here saves into the one Downloads folder, and
    // another worker's bill of the same number and second has the same name there: what is compared is what this
    // page handed over.
    const written = page.waitForResponse("**/invoke/downloads_write");
    await button(bill, "Save PDF").click();
    const response = await written;
    const saved: string = (await response.json()).data;
    try {
      const { base64 } = response.request().postDataJSON() as { base64: string };
      const [attachment] = arrived?.attachments ?? [];
      expect(attachment?.type).toBe("application/pdf");
      expect(pdfBody(attachment?.bytes ?? Buffer.alloc(0))).toBe(pdfBody(Buffer.from(base64, "base64")));
    } finally {
      rmSync(saved, { force: true });
    }

    // A second Send answers the message already sent, and nothing more leaves. The message reaches the server
    // before the drain hears back and marks it sent.
    const [order] = await ordersOf(venue);
    const rowsOf = () => venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId: order?.id });
    await expect.poll(async () => (await rowsOf())[0]?.status, { timeout: 20_000 }).toBe("sent");
    await button(bill, "Email").click();
    await sheet.getByLabel("To").fill("guest@example.com");
    await sheet.getByRole("radio", { name: /^Roll/u }).click();
    await button(sheet, "Send").click();
    await expect(page.getByText("Sent to guest@example.com")).toBeVisible();
    const rows = await rowsOf();
    expect(rows.map(({ status, recipient }) => [status, recipient])).toEqual([["sent", "guest@example.com"]]);
    await page.waitForTimeout(1500);
    expect(parsedMessages(mail.folder)).toHaveLength(1);

    await signIn(page, venue, "manager", `/orders?order=${order?.id}`);
    const detail = page.getByRole("complementary", { name: "Order" });
    await expect(detail.getByRole("list", { name: "Emailed" })).toContainText(
      /Emailed to guest@example\.com · \d\d:\d\d\s*Sent/u,
    );
    await shots(page, "email-order-lines");
    expect(console.join("\n")).not.toContain(PASSWORD);
    expect(readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8")).not.toContain(PASSWORD);
  });

  test("a receipt the server refused shows why under the order, and goes again from there", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const { order, rowOf } = await billEmailedTo(page, venue, "reply-550@example.com");
    await expect.poll(async () => (await rowOf())?.status, { timeout: 20_000 }).toBe("rejected");

    await signIn(page, venue, "manager", `/orders?order=${order?.id}`);
    const lines = page.getByRole("list", { name: "Emailed" });
    await expect(lines).toContainText("Refused");
    await expect(lines).toContainText("5.1.1 no such mailbox here");
    await shots(page, "email-order-refused");
    await button(lines, "Resend").click();
    await expect.poll(async () => (await rowOf())?.requestedBy).toBe(venue.staff.manager.id);
    await expect.poll(async () => (await rowOf())?.status, { timeout: 20_000 }).toBe("rejected");
    expect((await rowOf())?.lastError).toContain("5.1.1");
    expect(parsedMessages(mail.folder)).toHaveLength(0);

    await button(lines, "Send elsewhere").click();
    await expect(page.getByRole("dialog", { name: "Receipt" })).toBeVisible();
  });

  test("a receipt goes to the order's customer under their name of today, and a new address is kept", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const { fields, customerId, closed } = await customersClosedOrder(venue);
    // Renamed since: the order still carries the name it was sold under.
    await venue.submit("customer.update", {
      customerId,
      fields: { ...fields, displayName: "Kartli Trading" },
    });

    await signIn(page, venue, "manager", `/orders?order=${closed.id}`);
    await button(page.getByRole("complementary", { name: "Order" }), "Receipt").click();
    await button(page.getByRole("dialog", { name: /Receipt/u }), "Email").click();
    const sheet = page.getByRole("dialog", { name: "Email this document" });
    await expect(sheet.getByLabel("To")).toHaveValue("office@vake.example");
    await expect(sheet.getByRole("checkbox")).toHaveCount(0);
    await sheet.getByLabel("To").fill("accounts@kartli.example");
    await expect(sheet.getByRole("checkbox", { name: "Save this address to Kartli Trading" })).toBeChecked();
    await button(sheet, "Send").click();
    await expect(sheet).toBeHidden();
    await expect
      .poll(async () => {
        const { items } = await venue.invoke<{ items: { fields: { email?: string } }[] }>("customers_list", {
          query: "Kartli",
        });
        return items[0]?.fields.email;
      })
      .toBe("accounts@kartli.example");
    await expect
      .poll(() => parsedMessages(mail.folder).map(({ to }) => to), { timeout: 20_000 })
      .toEqual(["accounts@kartli.example"]);
  });

  test("an address the customer could not keep is said to be lost, and the message goes all the same", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const { closed } = await customersClosedOrder(venue);
    await page.route("**/invoke/submit_command*", (route) =>
      route.request().postData()?.includes("customer.update")
        ? route.fulfill({
            json: { status: "error", error: { kind: "internal", message: "the registry is busy" } },
          })
        : route.continue(),
    );
    await signIn(page, venue, "manager", `/orders?order=${closed.id}`);
    await button(page.getByRole("complementary", { name: "Order" }), "Receipt").click();
    await button(page.getByRole("dialog", { name: /Receipt/u }), "Email").click();
    const sheet = page.getByRole("dialog", { name: "Email this document" });
    await sheet.getByLabel("To").fill("accounts@vake.example");
    await button(sheet, "Send").click();
    await expect(
      page.getByText("The message is queued, but the address was not saved to Vake Supplies."),
    ).toBeVisible();
    await expect(page.getByText("the registry is busy")).toBeVisible();
    await expect
      .poll(() => parsedMessages(mail.folder).map(({ to }) => to), { timeout: 20_000 })
      .toEqual(["accounts@vake.example"]);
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
      .poll(() => parsedMessages(mail.folder).map(({ to }) => to), { timeout: 20_000 })
      .toEqual(["late@example.com"]);
    const [row] = await venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId: "order-1" });
    expect(row).toMatchObject({ status: "sent", provider: "smtp", attempts: 1 });
  });

  test("a master whose mailbox has no password says a manager sets one up, and does not send", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    await venue.store("email_credential_smtp", "");
    const sheet = await billSheet(page, venue);
    await expect(sheet).toContainText(
      "Email is on but no sender is configured. A manager sets one up in Settings → Email.",
    );
    await sheet.getByLabel("To").fill("guest@example.com");
    await expect(button(sheet, "Send")).toBeDisabled();
  });

  test("a path chosen again finds its password still stored", async ({ page, venue }) => {
    await mailingVenue(venue, mail);
    await signIn(page, venue, "owner", "/settings/email");
    const path = page.getByRole("region", { name: "How mail leaves" });
    await expect(path.getByText("Stored — replace")).toBeVisible();
    await path.getByLabel("Sending path").click();
    await page.getByRole("option", { name: "Resend" }).click();
    await expect(path.getByLabel("API key")).toHaveValue("");
    await expect(path.getByText("No sender yet")).toBeVisible();
    await path.getByLabel("Sending path").click();
    await page.getByRole("option", { name: "A mailbox (SMTP)" }).click();
    await expect(path.getByText("Stored — replace")).toBeVisible();
    expect(await venue.stored("email_credential_smtp")).toBe(PASSWORD);
  });

  test("the outbox cancels a message that waits to be tried again, and sends it again on request", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    const { rowOf } = await billEmailedTo(page, venue, "reply-451@example.com");
    await expect.poll(async () => (await rowOf())?.attempts, { timeout: 20_000 }).toBe(1);
    expect((await rowOf())?.status).toBe("pending");

    await signIn(page, venue, "manager", "/settings/email");
    await page.getByRole("tab", { name: "Outbox" }).click();
    await choose(page, "Show", "Queued");
    await expect(page.getByText("The 100 newest messages that are Queued")).toBeVisible();
    const ledger = page.getByRole("list", { name: "Outbox" });
    await expect(ledger).toContainText(/reply-451@example\.com\s*Queued/u);
    await expect(ledger).toContainText("1 attempt");
    await expect(button(ledger, "Resend")).toHaveCount(0);
    await button(ledger, "Cancel").click();
    const asked = page.getByRole("alertdialog", { name: "Cancel this message?" });
    await expect(button(asked, "Keep it")).toBeVisible();
    await shots(page, "email-outbox-cancel");
    await button(asked, "Cancel").click();
    await expect.poll(async () => (await rowOf())?.status).toBe("cancelled");
    await expect(page.getByText("Nothing here yet.")).toBeVisible();

    await choose(page, "Show", "Cancelled");
    await expect(button(ledger, "Cancel")).toHaveCount(0);
    // Whoever cancelled it by name, never by the id that the outbox keeps.
    await expect(ledger).toContainText("Cancelled by Marco Silva.");
    await expect(ledger).not.toContainText(venue.staff.manager.id);
    await button(ledger, "Resend").click();
    await expect.poll(async () => (await rowOf())?.requestedBy).toBe(venue.staff.manager.id);
    expect(parsedMessages(mail.folder)).toHaveLength(0);
  });

  test("a message that may have arrived waits in the outbox for someone to send it again or leave it", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    const sold = await ringUp(venue, { items: { espresso: 1 }, paidBy: "card" });
    // Two receipts whose end the mail server never answered, as the drain records them.
    const left = await enqueue(venue, "left@example.com", sold.id);
    const again = await enqueue(venue, "again@example.com", "order-again");
    await venue.invoke("email_outbox_next_batch", { limit: 5 });
    for (const { id } of [left, again])
      await venue.invoke("email_outbox_mark_failed", {
        id,
        error:
          "the mail server took the whole message but did not confirm it within 600s, so it may have arrived",
        classification: "unconfirmed",
        provider: "smtp",
      });
    const rowOf = async (id: string) =>
      (await venue.invoke<EmailOutboxRow[]>("email_outbox_list", { filter: {}, limit: 10, offset: 0 })).find(
        (row) => row.id === id,
      );

    // Under the order, as in the outbox.
    await signIn(page, venue, "manager", `/orders?order=${sold.id}`);
    const lines = page.getByRole("list", { name: "Emailed" });
    await expect(lines).toContainText("May have arrived");
    await expect(lines).toContainText("it may have arrived. Send it again only if it did not.");
    await expect(button(lines, "Send again")).toBeVisible();
    await expect(button(lines, "Leave it")).toBeVisible();
    await shots(page, "email-order-may-have-arrived");

    await open(page, venue, "/settings/email");
    await page.getByRole("tab", { name: "Outbox" }).click();
    const ledger = page.getByRole("list", { name: "Outbox" });
    const rowFor = (address: string) => ledger.getByRole("listitem").filter({ hasText: address });
    await expect(rowFor("left@example.com")).toContainText("May have arrived");
    await expect(rowFor("left@example.com")).toContainText(
      "The whole message went out but was never confirmed, so it may have arrived. Send it again only if it did not.",
    );
    await shots(page, "email-outbox-may-have-arrived");
    // Nothing goes again by itself, however long the drain runs.
    await page.waitForTimeout(3_000);
    expect(parsedMessages(mail.folder)).toHaveLength(0);

    await button(rowFor("left@example.com"), "Leave it").click();
    await expect(rowFor("left@example.com")).toContainText("Not sent again");
    await expect(button(rowFor("left@example.com"), "Leave it")).toHaveCount(0);
    expect((await rowOf(left.id))?.status).toBe("cancelled");
    expect((await rowOf(left.id))?.requestedBy).toBe(venue.staff.manager.id);

    await button(rowFor("again@example.com"), "Send again").click();
    await expect(rowFor("again@example.com")).toContainText("Sent", { timeout: 20_000 });
    expect(parsedMessages(mail.folder).map(({ to }) => to)).toEqual(["again@example.com"]);
    expect((await rowOf(again.id))?.unconfirmed).toBe(false);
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
  let mail: MailServer;
  test.beforeEach(async () => {
    mail = await startMailServer({ users: [`${SENDER}:${PASSWORD}`] });
  });
  test.afterEach(() => mail.stop());

  test("a manager turns e-mail on, sets up the mailbox, keeps its password on the master and sends a test", async ({
    page,
    venue,
  }) => {
    venue.outsideReach = ["--trust-authority", mail.authority];
    await venue.stop();
    await venue.start();
    const console = watchConsole(page);
    await signIn(page, venue, "owner", "/settings/email");
    await shots(page, "email-settings-off");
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
    // A relay that wants no sign-in is told nothing to mend.
    await path.getByLabel("Username").fill("");
    await path.getByLabel("Port").click();
    await expect(path).not.toContainText("Signing in needs");
    await path.getByLabel("Username").fill(SENDER);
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
    await expect.poll(() => parsedMessages(mail.folder).map(({ to }) => to)).toEqual(["manager@example.com"]);
    const [attachment] = parsedMessages(mail.folder)[0]?.attachments ?? [];
    expect(attachment?.filename).toBe("tessaron-test.pdf");
    // A whole PDF, which a mail program opens.
    const attached = join(mail.folder, "attached.pdf");
    writeFileSync(attached, attachment?.bytes ?? "");
    expect(pdfInfo(attached)).toMatch(/^Pages:\s+1$/mu);
    // The line is kept on this terminal for the next visit.
    await page.reload();
    await expect(page.getByRole("region", { name: "Send a test email" }).getByRole("status")).toContainText(
      /^Sent · /u,
    );

    await page.getByRole("tab", { name: "Documents and wording" }).click();
    // Said where it wraps, not as a placeholder that a one-line field cuts short.
    await expect(page.getByLabel("Subject")).toHaveAccessibleDescription(
      "Leave empty to use the wording that ships",
    );
    await expect(page.getByLabel("Subject")).not.toHaveAttribute("placeholder");
    await page.getByRole("switch", { name: "One guest's share" }).click();
    await page.getByLabel("Subject").fill("Thank you, from {venue}");
    await page.getByLabel("Footer").click();
    const preview = page.getByRole("region", { name: "Preview" });
    await expect(preview).toContainText("Thank you, from Café Aurora");
    // The sample order of the test message: a number, today and a total, not dashes.
    await expect(preview).toContainText(/for order 1 on \d.*€/su);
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
    await shots(page, "email-module");

    const config = JSON.stringify(await venue.invoke("list_venue_config"));
    for (const place of [
      console.join("\n"),
      config,
      readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8"),
    ])
      expect(place).not.toContain(PASSWORD);
  });

  test("in Arabic a server's refusal of the test is said in the screen's words, its own answer kept in its direction", async ({
    page,
    venue,
  }) => {
    await mailingVenue(venue, mail);
    await venue.configure({ locale: { uiLanguage: "ar" } });
    await signIn(page, venue, "owner", "/settings/email");
    const section = page.getByRole("region", { name: "إرسال رسالة تجريبية" });
    await section.getByRole("textbox").fill("reply-550@example.com");
    await button(section, "إرسال تجربة").click();
    // Set apart, the answer reads from the left inside the frame, its codes before its words.
    await expect(section.getByRole("status")).toContainText(
      "رفض خادم البريد عنوان المستلم. قال خادم البريد: «\u2068550 5.1.1 no such mailbox here\u2069»",
      { timeout: 15_000 },
    );
    await section.getByRole("status").scrollIntoViewIfNeeded();
    await shots(page, "email-test-refused-arabic");
    expect(parsedMessages(mail.folder)).toHaveLength(0);
  });

  test("a test message that the server is slow to take says Sent once it is taken", async ({
    page,
    venue,
  }) => {
    test.setTimeout(120_000);
    await mailingVenue(venue, mail);
    await signIn(page, venue, "owner", "/settings/email");
    const section = page.getByRole("region", { name: "Send a test email" });
    // The stand-in answers the recipient and the data eight seconds each: every answer in its time, and longer
    // in all than Send test waits for a message's turn. Its own send has begun, so it waits for that to end,
    // within the minute that it gives a send of its own.
    await section.getByLabel("Send it to").fill("slow-8@example.com");
    const began = Date.now();
    await button(section, "Send test").click();
    await expect(section.getByRole("status")).toContainText(/^Sent · /u, { timeout: 75_000 });
    expect(Date.now() - began).toBeGreaterThan(16_000);
    expect(parsedMessages(mail.folder).map(({ to }) => to)).toEqual(["slow-8@example.com"]);
  });
});

test("an outbox that has sent nothing yet says what will be listed there, and a filter that finds nothing says so", async ({
  page,
  venue,
}) => {
  await venue.configure({ "email.enabled": "true" });
  await signIn(page, venue, "manager", "/settings/email");
  await page.getByRole("tab", { name: "Outbox" }).click();
  await expect(page.getByText("No email yet")).toBeVisible();
  await expect(
    page.getByText(/Receipts, bills and purchase orders sent by email are listed here/),
  ).toBeVisible();
  // A count of the newest messages where there are none read as though a hundred were there.
  await expect(page.getByText("The 100 newest messages")).toHaveCount(0);
  await shots(page, "email-outbox-empty");
  await choose(page, "Show", "Failed");
  await expect(page.getByText("The 100 newest messages that are Failed")).toBeVisible();
  await expect(page.getByText("Nothing here yet.")).toBeVisible();
  await expect(page.getByText("No email yet")).toHaveCount(0);
});

test("Send test to a mail server that says nothing stops waiting a minute into its send, and says so beside it", async ({
  page,
  venue,
}) => {
  test.setTimeout(150_000);
  const silent = await startMailServer({ mode: "silent" });
  try {
    await mailingVenue(venue, silent);
    await signIn(page, venue, "owner", "/settings/email");
    const section = page.getByRole("region", { name: "Send a test email" });
    const send = button(section, "Send test");
    await section.getByLabel("Send it to").fill("manager@example.com");

    // Its own message is the first to go. The transport gives the greeting the five minutes that SMTP asks for;
    // the button stops waiting a minute in, and the send goes on.
    const began = Date.now();
    await send.click();
    await expect(section.getByRole("status")).toContainText("The mail server has not answered yet.", {
      timeout: 90_000,
    });
    expect(Date.now() - began).toBeGreaterThan(55_000);
    await expect(send).toBeEnabled();
    await shots(page, "email-test-silent");

    // Behind the first, still waiting on the same silence, and two receipts, the button gives up at its
    // patience, before its message's turn.
    await enqueue(venue, "first@example.com", "order-first");
    await enqueue(venue, "second@example.com", "order-second");
    await send.click();
    await expect(send).toBeDisabled();
    await expect(send).toBeEnabled({ timeout: 30_000 });
    await expect(section.getByRole("status")).toContainText("The mail server has not answered yet.");
  } finally {
    await silent.stop();
  }
});

const PDF = Buffer.from("%PDF-1.4\n%%EOF\n");

/** Queues one receipt in the master's outbox, as the till's sheet would. */
function enqueue(venue: DemoVenue, recipient: string, orderId: string) {
  const message = {
    from: { name: "Aurora, Tbilisi", address: SENDER },
    to: { address: recipient },
    replyTo: { address: "desk@cafe.example" },
    subject: "Your receipt from Café Aurora",
    text: "Thank you for visiting.",
    html: "<p>Thank you for visiting.</p>",
    attachment: { filename: "receipt-1.pdf", mime: "application/pdf", size: PDF.length },
  };
  return venue.invoke<EmailOutboxRow>("email_enqueue", {
    request: {
      kind: "receipt",
      subjectId: orderId,
      orderId,
      customerId: null,
      recipient,
      language: "en",
      variant: "original-roll",
      message: JSON.stringify(message),
      attachmentBase64: PDF.toString("base64"),
      requestedBy: "",
    },
  });
}

test("each sending service is asked in its own words, and what it answers decides the message's fate", async ({
  page,
  venue,
}) => {
  // One of the services is left without an answer until the relay gives up on it.
  test.setTimeout(90_000);
  const services = await startSendingServices();
  try {
    venue.outsideReach = services.reach;
    await venue.stop();
    await venue.start();
    await venue.configure({ "email.enabled": "true" });
    const console = watchConsole(page);
    await open(page, venue);

    /** Has the master's window drain once and answers the row as it then stands. */
    async function sendThrough(kind: Service, transport: object, recipient: string) {
      await venue.configure({ "email.transport": { kind, ...transport } });
      await venue.store(`email_credential_${kind}`, `key-${kind}-0042`);
      const orderId = `order-${recipient}`;
      await enqueue(venue, recipient, orderId);
      await page.evaluate(() => window.dispatchEvent(new Event("online")));
      const rowNow = async () =>
        (await venue.invoke<EmailOutboxRow[]>("email_outbox_for_order", { orderId }))[0];
      // Settled once it left the pending state or came back to it with the failure noted.
      await expect
        .poll(
          async () => {
            const row = await rowNow();
            return row?.status !== "pending" || row.lastError !== null;
          },
          { timeout: 30_000 },
        )
        .toBe(true);
      return rowNow();
    }
    const last = () => services.requests.at(-1);

    expect(await sendThrough("resend", {}, "a@example.com")).toMatchObject({
      status: "sent",
      provider: "resend",
    });
    expect(last()).toMatchObject({ host: "api.resend.com", method: "POST", path: "/emails" });
    expect(last()?.headers.authorization).toBe("Bearer key-resend-0042");
    expect(last()?.json).toEqual({
      from: `"Aurora, Tbilisi" <${SENDER}>`,
      to: ["a@example.com"],
      subject: "Your receipt from Café Aurora",
      text: "Thank you for visiting.",
      html: "<p>Thank you for visiting.</p>",
      reply_to: ["desk@cafe.example"],
      attachments: [{ filename: "receipt-1.pdf", content: PDF.toString("base64") }],
    });

    expect(await sendThrough("sendgrid", {}, "b@example.com")).toMatchObject({
      status: "sent",
      provider: "sendgrid",
    });
    expect(last()).toMatchObject({ host: "api.sendgrid.com", path: "/v3/mail/send" });
    expect(last()?.headers.authorization).toBe("Bearer key-sendgrid-0042");
    expect(last()?.json).toMatchObject({
      personalizations: [{ to: [{ email: "b@example.com" }] }],
      from: { email: SENDER, name: "Aurora, Tbilisi" },
      reply_to: { email: "desk@cafe.example" },
    });

    expect(await sendThrough("postmark", {}, "c@example.com")).toMatchObject({
      status: "sent",
      provider: "postmark",
    });
    expect(last()).toMatchObject({ host: "api.postmarkapp.com", path: "/email" });
    expect(last()?.headers["x-postmark-server-token"]).toBe("key-postmark-0042");
    expect(last()?.json).toMatchObject({
      To: "c@example.com",
      MessageStream: "outbound",
      ReplyTo: "desk@cafe.example",
    });

    const mailgun = await sendThrough(
      "mailgun",
      { domain: "mg.cafe.example", region: "eu" },
      "d@example.com",
    );
    expect(mailgun).toMatchObject({ status: "sent", provider: "mailgun" });
    expect(mailgun?.providerMessageId).toMatch(/@mg\.cafe\.example>$/u);
    expect(last()).toMatchObject({ host: "api.eu.mailgun.net", path: "/v3/mg.cafe.example/messages" });
    expect(last()?.headers.authorization).toBe(
      `Basic ${Buffer.from("api:key-mailgun-0042").toString("base64")}`,
    );
    expect(last()?.form?.fields).toEqual([
      ["from", `"Aurora, Tbilisi" <${SENDER}>`],
      ["to", "d@example.com"],
      ["subject", "Your receipt from Café Aurora"],
      ["text", "Thank you for visiting."],
      ["html", "<p>Thank you for visiting.</p>"],
      ["h:Reply-To", "desk@cafe.example"],
    ]);
    expect(last()?.form?.files).toMatchObject([
      { field: "attachment", filename: "receipt-1.pdf", mimeType: "application/pdf" },
    ]);
    expect(last()?.form?.files[0]?.bytes.equals(PDF)).toBe(true);

    // A refusal is final; a busy service and one that cut the line are tried again later.
    services.answerNext("resend", { status: 422, body: { message: "  Invalid `from` field.  " } });
    expect(await sendThrough("resend", {}, "e@example.com")).toMatchObject({
      status: "rejected",
      lastError: "HTTP 422 — Invalid `from` field.",
    });
    services.answerNext("resend", { status: 503, body: "" });
    expect(await sendThrough("resend", {}, "f@example.com")).toMatchObject({
      status: "pending",
      lastError: "HTTP 503",
    });
    services.answerNext("postmark", {
      status: 200,
      body: { ErrorCode: 300, Message: "Invalid email request" },
    });
    expect(await sendThrough("postmark", {}, "g@example.com")).toMatchObject({
      status: "rejected",
      lastError: "Postmark 300 — Invalid email request",
    });
    // A line cut after the service read the request: the relay sends it once, on a connection of its own,
    // and the outbox leaves it to a person, since the service may have taken it.
    services.answerNext("sendgrid", { status: 202, body: "" });
    await sendThrough("sendgrid", {}, "h0@example.com");
    const before = services.requests.length;
    services.answerNext("sendgrid", { drop: true });
    expect(await sendThrough("sendgrid", {}, "h1@example.com")).toMatchObject({
      status: "failed",
      unconfirmed: true,
    });
    expect(services.requests.length - before).toBe(1);
    // So is a request that went out whole and was never answered.
    services.answerNext("sendgrid", { hang: true });
    expect(await sendThrough("sendgrid", {}, "h@example.com")).toMatchObject({
      status: "failed",
      unconfirmed: true,
      lastError: "timed out after the whole request was sent — the service may have accepted it",
    });

    const ledger = JSON.stringify(
      await venue.invoke("email_outbox_list", { filter: {}, limit: 100, offset: 0 }),
    );
    const places = [console.join("\n"), ledger, readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8")];
    for (const place of places) expect(place).not.toMatch(/key-\w+-0042/u);
  } finally {
    await services.stop();
  }
});

/** An order of 24 Cola issued to Bebidas Lda at that address; the order's id and its revision once issued. */
async function issuedPurchaseOrder(venue: DemoVenue, email: string) {
  await venue.configure({ "inventory.enabled": "true", "purchasing.enabled": "true" });
  await venue.submit("inventory.track", { name: "Cola", unit: "pc" });
  const units = await venue.invoke<{ id: string; name: string }[]>("inventory_stock");
  const unit = units.find(({ name }) => name === "Cola");
  const supplier = await saveSupplier(venue, "Bebidas Lda", { email }, venue.staff.manager.id);
  const orderId = randomUUID();
  const line = {
    id: randomUUID(),
    stockUnitId: unit?.id ?? "",
    name: "Cola",
    supplierSku: null,
    measure: "pc",
  };
  await venue.submit(
    "purchasing.order_save",
    {
      id: orderId,
      expectedRevision: 0,
      supplierId: supplier.id,
      reference: "PO-7",
      note: "",
      lines: [{ ...line, qtyMilli: 24000, packMilli: null, unitCostMinor: null, packCostMinor: null }],
    },
    venue.staff.manager.id,
  );
  const revisionOf = async () =>
    (await venue.invoke<PurchasingView>("purchasing_book")).orders.find(({ id }) => id === orderId)
      ?.revision ?? 0;
  await venue.submit(
    "purchasing.order_transition",
    { id: orderId, expectedRevision: await revisionOf(), status: "issued" },
    venue.staff.manager.id,
  );
  return { orderId, issued: await revisionOf() };
}

test("an issued purchase order goes to its supplier from the purchasing page", async ({ page, venue }) => {
  const mail = await startMailServer({ users: [`${SENDER}:${PASSWORD}`] });
  try {
    await mailingVenue(venue, mail);
    const { orderId, issued } = await issuedPurchaseOrder(venue, "orders@bebidas.example");

    await signIn(page, venue, "manager", "/purchasing");
    await page.getByRole("button", { name: /PO-7/u }).first().click();
    await button(page.getByRole("region", { name: "Purchase order", exact: true }), "Email").click();
    const dialog = page.getByRole("dialog", { name: "Email purchase order" });
    await expect(dialog).toContainText("PO-7 · Bebidas Lda");
    await expect(dialog.getByLabel("Email")).toHaveValue("orders@bebidas.example");
    await shots(page, "email-purchase-order");
    await button(dialog, "Send").click();
    await expect(page.getByText("Queued for orders@bebidas.example")).toBeVisible();

    const [row] = await venue.invoke<EmailOutboxRow[]>("email_outbox_list", {
      filter: { kind: "purchase_order" },
      limit: 10,
      offset: 0,
    });
    expect(row).toMatchObject({
      subjectId: `${orderId}:${issued}`,
      recipient: "orders@bebidas.example",
      status: "pending",
    });
  } finally {
    await mail.stop();
  }
});

test("a purchase order that the supplier's mail server refused says why on the order, in German, and goes again from there", async ({
  page,
  venue,
}) => {
  const mail = await startMailServer({ users: [`${SENDER}:${PASSWORD}`] });
  try {
    await mailingVenue(venue, mail);
    await venue.configure({ locale: { uiLanguage: "de" } });
    const { orderId } = await issuedPurchaseOrder(venue, "reply-550@bebidas.example");
    const rowsOf = async () =>
      (
        await venue.invoke<EmailOutboxRow[]>("email_outbox_list", {
          filter: { kind: "purchase_order" },
          limit: 10,
          offset: 0,
        })
      ).filter(({ subjectId }) => subjectId?.startsWith(`${orderId}:`));

    await signIn(page, venue, "manager", "/purchasing");
    await page.getByRole("button", { name: /PO-7/u }).first().click();
    const order = page.getByRole("region", { name: "Einkaufsbestellung", exact: true });
    await button(order, "E-Mail").click();
    await button(page.getByRole("dialog"), "Senden").click();
    await expect.poll(async () => (await rowsOf()).length).toBe(1);
    // It leaves with the drain's next pass, which a page that opens starts at once.
    await page.reload();
    await expect.poll(async () => (await rowsOf())[0]?.status, { timeout: 20_000 }).toBe("rejected");
    await page.getByRole("button", { name: /PO-7/u }).first().click();

    const lines = order.getByRole("list", { name: "Per E-Mail gesendet" });
    await expect(lines).toContainText("reply-550@bebidas.example");
    await expect(lines).toContainText("Abgelehnt");
    // What the server answered is said as its words.
    await expect(lines).toContainText(
      "Der Mailserver hat die Adresse des Empfängers abgelehnt. Der Mailserver antwortete: „550 5.1.1 no such mailbox here“",
    );
    await shots(page, "email-purchase-order-refused");
    await button(lines, "Erneut senden").click();
    await expect.poll(async () => (await rowsOf())[0]?.requestedBy).toBe(venue.staff.manager.id);
    expect(await rowsOf()).toHaveLength(1);
    expect(parsedMessages(mail.folder)).toHaveLength(0);
    // Elsewhere is the order's own dialog, which takes another address.
    await button(lines, "An andere Adresse senden").click();
    await expect(page.getByRole("dialog").getByLabel("E-Mail")).toHaveValue("reply-550@bebidas.example");
  } finally {
    await mail.stop();
  }
});
