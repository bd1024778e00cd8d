import { readFileSync, rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { MailStandIn } from "./support/mail-stand-in.ts";
import { button, cashierAtOpenTill, ordersOf } from "./support/till.ts";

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
});
