import { crc32, deflateSync } from "node:zlib";
import type { Page } from "@playwright/test";
import { press } from "./support/controls.ts";
import { type DemoVenue, expect, open, shots, signIn, test } from "./support/index.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { ringUp } from "./support/sales.ts";
import { button, cashierAtOpenTill, ordersOf } from "./support/till.ts";

async function withReceiptPrinter(venue: DemoVenue, port: number) {
  await venue.configure({ printers: [networkPrinter("a1b2c3d4", "Counter", port, ["receipt"])] });
}

async function sellAnEspresso(page: Page, venue: DemoVenue) {
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  await till.tap("Espresso");
  await till.sendAndPay();
  await till.takeAndSettle();
  return till;
}

/** A black square, as a venue's logo. */
function blackSquarePng(side: number): string {
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, check]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 0, 0, 0, 0], 8);
  const rows = Buffer.alloc((side + 1) * side);
  for (let row = 0; row < side; row++) rows[row * (side + 1)] = 0;
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]).toString("base64");
}

const ESC = "\x1B";
const GS = "\x1D";

test("a sale prints its receipt once at the venue's network printer", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await withReceiptPrinter(venue, printer.port);
    // A second window of the same device follows the same events, and must not print them again.
    const second = await page.context().newPage();
    await open(second, venue);
    await page.bringToFront();
    const till = await sellAnEspresso(page, venue);

    await expect.poll(() => printer.jobs.length, { timeout: 10_000 }).toBe(1);
    const text = printer.jobs[0]?.toString("latin1") ?? "";
    expect(text.startsWith(`${ESC}@`)).toBe(true);
    expect(text).toContain("SALES RECEIPT");
    expect(text).toMatch(/Espresso {2,}1\.80/);
    expect(text).toMatch(/Total: {2,}1\.80/);
    expect(text).toMatch(/VAT 13%: {2,}0\.21/);
    expect(text).toContain(`${GS}V`);

    // The print is recorded once, and nothing prints a second time after a while.
    await expect
      .poll(async () => {
        const [order] = await ordersOf(venue);
        const events = await venue.invoke<{ eventType: string }[]>("get_order_events", {
          orderId: order?.id,
        });
        return events.filter(({ eventType }) => eventType === "receipt.printed").length;
      })
      .toBe(1);
    // Printed once already, so another from the till is a copy; the preview prints nothing.
    await button(till.order, "Receipt").click();
    const preview = till.dialog.getByRole("figure", { name: "Preview" });
    await expect(preview).toContainText("SALES RECEIPT COPY");
    await shots(page, "take-away-receipt");
    await button(till.dialog, "Cancel").click();
    await page.waitForTimeout(1000);
    expect(printer.jobs).toHaveLength(1);
  } finally {
    printer.server.close();
  }
});

test("a printer that is off is named in a message that says what to do, and the sale stands", async ({
  page,
  venue,
}) => {
  const printer = await listeningPrinter();
  const { port } = printer;
  await new Promise((resolve) => printer.server.close(resolve));
  await withReceiptPrinter(venue, port);
  await sellAnEspresso(page, venue);

  const notice = page
    .getByRole("region", { name: /Notifications/ })
    .locator("[data-sonner-toast]")
    .filter({ hasText: "Counter: receipt print failed" });
  await expect(notice).toBeVisible({ timeout: 15_000 });
  await expect(notice).toContainText("The sale is saved. Check power and paper, then tap Receipt.");
  // Read in passing at the till: what to do fits in two lines.
  const lines = await notice
    .locator("[data-description]")
    .evaluate(
      (text) => text.getBoundingClientRect().height / Number.parseFloat(getComputedStyle(text).lineHeight),
    );
  expect(Math.round(lines)).toBeLessThanOrEqual(2);
  // What the system said is for whoever puts the printer right: the printers page has it, the notice not.
  await expect(notice).not.toContainText(/IO error|refused/i);
  await shots(page, "printer-off");
  expect(await ordersOf(venue)).toMatchObject([{ status: "closed", paidMinor: 180 }]);

  await signIn(page, venue, "owner", "/settings/printers");
  await expect(page.getByRole("article", { name: "Counter" }).getByRole("status")).toContainText(
    /Last print from this device failed at \d\d:\d\d: The connection was refused at that address and port — check the port, and that the printer is on\./,
  );
  await shots(page, "printers-page-failure");
});

test("the bill is previewed as it prints, and after payment the receipt", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await withReceiptPrinter(venue, printer.port);
    const logo = "local://venue/logo.png";
    await venue.invoke("images_put", { url: logo, contentType: "image/png", base64: blackSquarePng(64) });
    await venue.configure({ receipt: { printOnClose: false, footerLines: ["See you soon"], logo } });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTable("4", 2);
    await till.tap("Espresso", "Croissant");
    await button(till.order, "Bill").click();

    const preview = till.dialog.getByRole("figure", { name: "Preview" });
    await expect(preview).toContainText("BILL NOT A RECEIPT");
    await expect(preview).toContainText("** UNPAID PAYMENT PENDING **");
    await expect(preview).toContainText("See you soon");
    await expect(till.dialog).toContainText("Prints on Counter");
    await expect(preview.locator("img")).toBeVisible();
    await shots(page, "bill-preview");
    await button(till.dialog, "Print bill").click();
    await expect.poll(() => printer.jobs.length).toBe(1);
    const bill = printer.jobs[0]?.toString("latin1") ?? "";
    // The logo goes first, centred, as a raster image; then the text.
    const positions = [`${ESC}a\x01`, `${GS}v0`, `${ESC}a\x00`, "BILL NOT A RECEIPT"].map((part) =>
      bill.indexOf(part),
    );
    expect(positions.every((at, index) => at > (positions[index - 1] ?? -1))).toBe(true);

    await till.sendAndPay();
    await till.takeAndSettle();
    await button(till.order, "Receipt").click();
    await expect(preview).toContainText("SALES RECEIPT");
    await expect(preview).not.toContainText("COPY");
    await shots(page, "receipt-preview");
    await button(till.dialog, "Print receipt").click();
    await expect.poll(() => printer.jobs.length).toBe(2);
    expect(printer.jobs[1]?.toString("latin1")).toMatch(/Cash: +\d/);
  } finally {
    printer.server.close();
  }
});

test("each check of a split bill is previewed alone", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await withReceiptPrinter(venue, printer.port);
    await venue.configure({ receipt: { printOnClose: false } });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTable("2", 2);
    await till.tap("Espresso", "Croissant");
    await till.sendAndPay();
    const [order] = await ordersOf(venue);
    const [espresso = "", croissant = ""] = order?.items.map(({ id }) => id) ?? [];
    await venue.submit("order.split", {
      orderId: order?.id ?? "",
      checks: [
        { lines: [{ orderItemId: espresso, qty: 1 }] },
        { lines: [{ orderItemId: croissant, qty: 1 }] },
      ],
    });

    await till.payment.getByRole("button", { name: "Bill of Check 2" }).click();
    const preview = till.dialog.getByRole("figure", { name: "Preview" });
    await expect(preview).toContainText("Check 2 of 2");
    await expect(preview).toContainText("Croissant");
    await expect(preview).not.toContainText("Espresso");
    await expect(preview).toContainText("Due now");
    await shots(page, "check-bill");
    await button(till.dialog, "Print bill").click();
    await expect.poll(() => printer.jobs.length).toBe(1);
    expect(printer.jobs[0]?.toString("latin1")).toMatch(/Total: +2\.20/);
  } finally {
    printer.server.close();
  }
});

test("a finished order's receipt is reprinted as the original, a copy or a gift receipt", async ({
  page,
  venue,
}) => {
  const printer = await listeningPrinter();
  try {
    await withReceiptPrinter(venue, printer.port);
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    const sale = await ringUp(venue, { tableId: "3", items: { croissant: 2, espresso: 1 }, paidBy: "card" });
    await signIn(page, venue, "manager", `/orders?order=${sale.id}`);
    const detail = page.getByRole("complementary", { name: "Order" });
    const dialog = page.getByRole("dialog").last();
    const preview = dialog.getByRole("figure", { name: "Preview" });

    await press(detail, "Receipt");
    await expect(preview).toContainText("SALES RECEIPT");
    await expect(preview).not.toContainText("COPY");
    await dialog.getByRole("checkbox", { name: "Gift receipt" }).click();
    await expect(preview).toContainText("GIFT RECEIPT");
    await expect(preview).toContainText("2 x Croissant");
    await expect(preview).not.toContainText("2.20");
    await shots(page, "gift-receipt");
    await press(dialog, "Print gift receipt");
    await expect.poll(() => printer.jobs.length).toBe(1);

    await press(detail, "Receipt");
    await press(dialog, "Print receipt");
    await expect.poll(() => printer.jobs.length).toBe(2);
    await press(detail, "Receipt");
    await expect(dialog).toContainText("The original receipt has been printed");
    await expect(preview).toContainText("SALES RECEIPT COPY");
    await shots(page, "receipt-copy");

    // A return prints its slip by itself.
    await press(dialog, "Cancel");
    await press(detail, "Return goods");
    await dialog.getByRole("button", { name: "Increase" }).first().click();
    await press(dialog, "Faulty");
    await dialog.getByLabel("Refund · Card").fill("2.2");
    await press(dialog, "Return and refund €2.20");
    await expect.poll(() => printer.jobs.length).toBe(3);
    expect(printer.jobs[2]?.toString("latin1")).toMatch(
      /RETURN[\s\S]*Goods returned: +2\.20[\s\S]*Back to Card: +2\.20/,
    );
  } finally {
    printer.server.close();
  }
});
