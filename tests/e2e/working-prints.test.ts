import { rmSync } from "node:fs";
import { press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { pdfInfo, pdfText } from "./support/pdf.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { ringUp, sendTab } from "./support/sales.ts";
import { button, cashierAtOpenTill, ordersOf } from "./support/till.ts";

const ESC = "\x1B";
const GS = "\x1D";

test("a fired take-away prints its kitchen ticket at the station and one bag slip at the counter", async ({
  page,
  venue,
}) => {
  const kitchen = await listeningPrinter();
  const counter = await listeningPrinter();
  try {
    await venue.configure({
      printers: [
        networkPrinter("k1", "Pass", kitchen.port, ["kitchen"]),
        networkPrinter("c1", "Counter", counter.port, ["receipt"]),
      ],
      stations: [{ id: "hot", name: "Hot kitchen", printerId: "k1", output: "printer" }],
      "documents.kitchen": { copies: 2 },
      "documents.bagSlip": { enabled: true, footerLines: ["Enjoy!"] },
      receipt: { printOnClose: false },
    });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTakeAway();
    await till.tap("Espresso");
    await till.sendAndPay();

    await expect.poll(() => kitchen.jobs.length, { timeout: 10_000 }).toBe(2);
    const ticket = kitchen.jobs[0]?.toString("latin1") ?? "";
    expect(ticket).toContain("Hot kitchen");
    expect(ticket).toContain("1 x Espresso");
    // Without a table or tab the order number is the large line, bold and twice as wide and high
    // (GS ! 0x11), and the small line in plain text leaves it out.
    expect(ticket).toMatch(new RegExp(`${GS}!\x11${ESC}E\x01\\d+${ESC}d`));
    expect(ticket).toMatch(new RegExp(`${ESC}E\x00take_away {2}house {2}\\d\\d:\\d\\d${ESC}d`));
    expect(kitchen.jobs[1]?.equals(kitchen.jobs[0] ?? Buffer.alloc(0))).toBe(true);

    await expect.poll(() => counter.jobs.length, { timeout: 10_000 }).toBe(1);
    const slip = counter.jobs[0]?.toString("latin1") ?? "";
    expect(slip).toContain("BAG SLIP");
    expect(slip).toContain("TAKE-AWAY");
    expect(slip).toContain("ITEMS: 1");
    expect(slip).toContain("Enjoy!");
    // Nothing else comes out for the same firing a while later.
    await page.waitForTimeout(1500);
    expect(counter.jobs.length).toBe(1);
    expect(kitchen.jobs.length).toBe(2);
  } finally {
    kitchen.server.close();
    counter.server.close();
  }
});

test("a take-away fired to two stations at once gets one bag slip", async ({ page, venue }) => {
  const counter = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("c1", "Counter", counter.port, ["receipt"])],
      stations: [
        { id: "kitchen", name: "Kitchen", output: "screen" },
        { id: "bar", name: "Bar", output: "screen" },
      ],
      routing: [{ match: { catalogItemId: "espresso" }, stationId: "bar" }],
      "documents.bagSlip": { enabled: true, copies: 2 },
      receipt: { printOnClose: false },
    });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTakeAway();
    await till.tap("Espresso", "Croissant");
    await till.sendAndPay();
    // Two copies of the one slip, and no more for the second station's ticket.
    await expect.poll(() => counter.jobs.length, { timeout: 10_000 }).toBe(2);
    await page.waitForTimeout(1500);
    expect(counter.jobs.length).toBe(2);
    expect(counter.jobs[0]?.toString("latin1")).toContain("ITEMS: 2");
    const [order] = await ordersOf(venue);
    const tickets = await venue.invoke<{ station: string }[]>("get_order_tickets", { orderId: order?.id });
    expect(tickets.map(({ station }) => station).sort()).toEqual(["bar", "kitchen"]);
  } finally {
    counter.server.close();
  }
});

test("a station that only shows prints no ticket", async ({ page, venue }) => {
  const kitchen = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("k1", "Pass", kitchen.port, ["kitchen"])],
      stations: [{ id: "hot", name: "Hot kitchen", printerId: "k1", output: "screen" }],
    });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTakeAway();
    await till.tap("Espresso");
    await till.sendAndPay();
    await page.waitForTimeout(2000);
    expect(kitchen.jobs.length).toBe(0);
  } finally {
    kitchen.server.close();
  }
});

test("the register's X report is previewed and printed on the report printer", async ({ page, venue }) => {
  const office = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("r1", "Back office", office.port, ["report"])],
      "documents.reports": { signatureLabels: ["Cashier"], noteLines: 1 },
    });
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    await signIn(page, venue, "manager", "/register");
    await page.getByRole("button", { name: "X report" }).click();
    const dialog = page.getByRole("dialog");
    const preview = dialog.getByRole("figure", { name: "Preview" });
    await expect(preview).toContainText("X REPORT (non-fiscal)");
    await expect(preview).toContainText(/Opening float +100\.00/);
    await expect(dialog).toContainText("Prints on Back office");
    await shots(page, "x-report");
    // Saved, it is the slip as a PDF of the roll's width, named by the report and its business date.
    const written = page.waitForResponse("**/invoke/downloads_write");
    await button(dialog, "Save PDF").click();
    const path: string = (await (await written).json()).data;
    try {
      expect(path).toMatch(/x-report-\d{4}-\d\d-\d\d-\d{14}\.pdf$/u);
      expect(pdfInfo(path)).toMatch(/Page size:\s+226\.\d+ x /u);
      expect(pdfText(path)).toMatch(/Opening float +100\.00/u);
    } finally {
      rmSync(path, { force: true });
    }
    await dialog.getByRole("button", { name: "Print X report" }).click();
    await expect.poll(() => office.jobs.length, { timeout: 10_000 }).toBe(1);
    const text = office.jobs[0]?.toString("latin1") ?? "";
    expect(text).toContain("X REPORT (non-fiscal)");
    expect(text).toMatch(/Expected cash +100\.00/);
    expect(text).toMatch(/Cashier: _{8,}/);
  } finally {
    office.server.close();
  }
});

test("without a report or receipt printer the report can be read but not printed", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await signIn(page, venue, "manager", "/register");
  await page.getByRole("button", { name: "X report" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByRole("figure", { name: "Preview" })).toContainText("X REPORT (non-fiscal)");
  await expect(dialog).toContainText("No report or receipt printer on this device");
  await expect(dialog.getByRole("button", { name: "Print X report" })).toBeDisabled();
});

test("a take-away's bag slip is previewed and printed by hand from the orders list", async ({
  page,
  venue,
}) => {
  const counter = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("c1", "Counter", counter.port, ["receipt"])],
      "documents.bagSlip": { prices: true, venueNameLine: true, footerLines: ["Enjoy your meal"] },
    });
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    const sale = await ringUp(venue, { items: { espresso: 2, croissant: 1 }, paidBy: "cash" });
    await signIn(page, venue, "cashier", `/orders?order=${sale.id}`);
    await button(page, "Bag slip").click();
    const dialog = page.getByRole("dialog");
    const preview = dialog.getByRole("figure", { name: "Preview" });
    await expect(preview).toContainText("BAG SLIP");
    await expect(preview).toContainText("ITEMS: 3");
    await expect(preview).toContainText(/2 x Espresso +3\.60/u);
    await expect(preview).toContainText("Enjoy your meal");
    await shots(page, "bag-slip");
    await button(dialog, "Print bag slip").click();
    await expect.poll(() => counter.jobs.length, { timeout: 10_000 }).toBe(1);
    expect(counter.jobs[0]?.toString("latin1")).toMatch(/TOTAL +5\.80/u);
  } finally {
    counter.server.close();
  }
});

test("the kitchen board prints a card's ticket again on its station's printer", async ({ page, venue }) => {
  const pass = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("k1", "Pass", pass.port, ["kitchen"])],
      // The station shows its tickets and prints none by itself; a reprint is asked for.
      stations: [{ id: "hot", name: "Hot kitchen", printerId: "k1", output: "screen" }],
    });
    await sendTab(venue, "Ana", [["latte", 360]]);
    await signIn(page, venue, "owner", "/?kds=1");
    const card = page.getByRole("article").filter({ hasText: "Ana" });
    await card.getByRole("button", { name: "Print ticket" }).click();
    await expect(page.getByText("Ticket printed")).toBeVisible();
    await expect.poll(() => pass.jobs.length).toBe(1);
    const ticket = pass.jobs[0]?.toString("latin1") ?? "";
    expect(ticket).toContain("Hot kitchen");
    expect(ticket).toContain("Ana");
    expect(ticket).toContain("1 x Latte");
  } finally {
    pass.server.close();
  }
});

test("closing the register opens the drawer and prints the Z copy", async ({ page, venue }) => {
  const counter = await listeningPrinter();
  try {
    await venue.configure({
      printers: [networkPrinter("c1", "Counter", counter.port, ["receipt"])],
      drawer: { printerId: "c1", kickOn: ["register_close"] },
    });
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    await signIn(page, venue, "manager", "/register");
    await press(page, "Close register");
    const dialog = page.getByRole("dialog");
    await expect(dialog).toContainText("Count all the cash");
    await page.keyboard.type("100");
    await press(dialog, "Continue");
    await press(dialog, "Continue");
    await press(dialog, "Close register");
    await expect(dialog).toContainText("The register is closed");

    await expect.poll(() => counter.jobs.length, { timeout: 10_000 }).toBe(2);
    const jobs = counter.jobs.map((job) => job.toString("latin1"));
    expect(jobs.some((job) => job.includes(`${ESC}p\x00\x19\xff`))).toBe(true);
    const z = jobs.find((job) => job.includes("Z COPY (non-fiscal)")) ?? "";
    expect(z).toMatch(/Counted +100\.00/);
    expect(z).toMatch(/Closed by +Marco Silva/);
  } finally {
    counter.server.close();
  }
});
