import { type ChildProcess, execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import type { CatalogDocument } from "@/domain/catalog/types";
import { DEMO_MENU, type DemoVenue, expect, linkBecomes, shots, signIn, test } from "./support/index.ts";
import { button, cashierAtOpenTill, ordersOf, Till } from "./support/till.ts";

/** The demonstration menu, with coffee beans that the venue's scale labels as product 00042. */
function menuWithLabelledBeans(): CatalogDocument {
  const menu = structuredClone(DEMO_MENU);
  for (const section of menu.brands[0]?.sections ?? [])
    for (const item of section.items) if (item.name.en === "Coffee beans") item.itemCode = "00042";
  return menu;
}

async function startScanning(page: Page, venue: DemoVenue, settings: Record<string, string>) {
  const menu = menuWithLabelledBeans();
  await venue.configure({ "catalog.local": menu, "scan.enabled": "true", ...settings });
  await venue.invoke("set_catalog_cache", {
    brand: "house",
    etag: "labelled",
    payload: JSON.stringify(menu),
  });
  return cashierAtOpenTill(page, venue);
}

/** What a keyboard scanner sends: the code's keys at machine speed, then Enter. */
async function scan(page: Page, code: string) {
  await page.keyboard.type(code);
  await page.keyboard.press("Enter");
}

/** The GS1 check digit of these digits, appended. */
function withCheck(digits: string): string {
  const sum = [...digits].reverse().reduce((total, digit, at) => total + Number(digit) * (at % 2 ? 1 : 3), 0);
  return digits + ((10 - (sum % 10)) % 10);
}

test("scans from a keyboard scanner land on the order", async ({ page, venue }) => {
  // What a scan does loads after the till is drawn; it is held back here until the first label is scanned.
  let loadScanning = () => {};
  const scanned = new Promise<void>((resolve) => {
    loadScanning = resolve;
  });
  let heldBack = false;
  await page.route("**/assets/till-scanner-*.js", async (route) => {
    heldBack = true;
    await scanned;
    await route.continue();
  });
  const till = await startScanning(page, venue, { "scan.labelLayout": "2IIIIIWWWWWC" });
  const beansLabel = withCheck("20004200350");

  // A cashier scans as soon as the till is there. A label goes through the steps of a tap, so with no order it
  // says what is missing.
  await expect(button(page.getByRole("region", { name: "Catalog" }), "Espresso")).toBeVisible();
  await scan(page, beansLabel);
  loadScanning();
  await expect(page.getByText("Open an order first")).toBeVisible();
  expect(heldBack).toBe(true);
  await scan(page, "(01)09506000134352(3922)450");
  await expect(page.getByText("Scanned, but no order is open.")).toBeVisible();

  await button(page.getByRole("listitem").filter({ hasText: "Open an order first" }), "New order").click();
  await till.dialog.getByRole("radio", { name: "Take-away" }).click();
  await button(till.dialog, "Open order").click();
  await expect(till.order.getByRole("heading")).toContainText("Take-away");
  await expect(page.getByRole("dialog")).toHaveCount(0);
  // An ordinary product code that also reads as a GS1 element string.
  await scan(page, "4006381333931");
  await expect(till.line("Tote bag")).toBeVisible();
  await scan(page, beansLabel);
  await expect(till.line("Coffee beans")).toContainText("0.35");
  await scan(page, "(01)09506000134352(3922)450");
  await expect(till.line("09506000134352")).toContainText("€4.50");
  await scan(page, "(01)09506000134352(3932)8401234");
  await expect(page.getByText("That ticket is priced in USD, this venue trades in EUR")).toBeVisible();
  await scan(page, "0000000000000001");
  await expect(page.getByText("That code means nothing to this terminal")).toBeVisible();

  const ticket = {
    v: 1,
    src: "bar",
    ref: "T-7",
    currency: "EUR",
    items: [
      { sku: "lager", name: "Pint of lager", qty: 2, priceMinor: 450, minimumAge: 18 },
      { sku: "nuts", name: "Salted nuts", qty: 1, priceMinor: 300 },
    ],
  };
  await scan(page, JSON.stringify(ticket));
  await expect(till.dialog).toContainText("Scanned ticket (2 items)");
  await shots(page, "scanned-ticket-age");
  await button(till.dialog, "ID document checked").click();
  await expect(page.getByText("Added 3 scanned items — €12.00")).toBeVisible();
  await expect(till.line("Pint of lager")).toBeVisible();

  // The same ticket again is refused by its reference.
  await scan(page, JSON.stringify(ticket));
  await expect(page.getByRole("listitem").filter({ hasText: /already/i })).toBeVisible();

  const [order] = await ordersOf(venue);
  expect(order?.items.map(({ name, qtyMilli }) => [name, qtyMilli])).toEqual([
    ["Tote bag", 1000],
    ["Coffee beans", 350],
    ["09506000134352", 1000],
    ["Pint of lager", 2000],
    ["Salted nuts", 1000],
  ]);
  expect(order?.ageVerifiedMin).toBe(18);
});

test("a label books nothing on an order kept offline, and says so", async ({ page, venue, pair }) => {
  const menu = menuWithLabelledBeans();
  await venue.configure({
    "catalog.local": menu,
    "scan.enabled": "true",
    "scan.labelLayout": "2IIIIIWWWWWC",
  });
  await venue.invoke("set_catalog_cache", {
    brand: "house",
    etag: "labelled",
    payload: JSON.stringify(menu),
  });
  const terminal = await pair("terminal");
  await signIn(page, terminal, "cashier");
  const till = new Till(page);
  await expect(page.getByText("Espresso", { exact: true })).toBeVisible();
  await venue.stop();
  await linkBecomes(terminal, "stale");

  await till.openTableOffline("1");
  await scan(page, withCheck("20004200350"));
  await expect(page.getByText("Scanned, but no order is open.")).toBeVisible();
  await expect(till.line("Coffee beans")).toHaveCount(0);
  expect(JSON.stringify(await terminal.invoke("list_offline_orders"))).not.toContain("Coffee beans");
});

/** A pseudo-terminal at `path`, which a test writes to as a serial scanner would. */
class SerialScanner {
  private readonly process: ChildProcess;

  constructor(readonly path: string) {
    const script = [
      "import os, pty, sys",
      "main, side = pty.openpty()",
      `os.symlink(os.ttyname(side), ${JSON.stringify(path)})`,
      "print('ready', flush=True)",
      "for line in sys.stdin.buffer:",
      "    os.write(main, line.rstrip(b'\\n'))",
    ].join("\n");
    this.process = spawn("python3", ["-c", script], { stdio: ["pipe", "pipe", "inherit"] });
  }

  async plugIn() {
    await once(this.process.stdout as NodeJS.ReadableStream, "data");
  }

  /** Sends the bytes of a code and its carriage return. */
  send(code: string) {
    this.process.stdin?.write(`${code}\r\n`);
  }

  unplug() {
    this.process.kill();
    rmSync(this.path, { force: true });
  }
}

test("a serial scanner's codes reach the order through the native reader", async ({ page, venue }) => {
  const folder = mkdtempSync(join(tmpdir(), "scanner-"));
  const scanner = new SerialScanner(join(folder, "scanner"));
  try {
    await scanner.plugIn();
    const till = await startScanning(page, venue, {
      "scan.transport": "serial",
      "scan.serialPort": scanner.path,
      "scan.serialBaud": "9600",
    });
    await till.openTakeAway();
    await expect(async () => {
      scanner.send("5901234123457");
      await expect(till.line("Sparkling water")).toBeVisible({ timeout: 1000 });
    }).toPass();
    scanner.send("4006381333931");
    await expect(till.line("Tote bag")).toHaveCount(1);
    await expect
      .poll(async () => (await ordersOf(venue))[0]?.items.filter(({ name }) => name === "Tote bag").length)
      .toBe(1);
  } finally {
    scanner.unplug();
    rmSync(folder, { recursive: true, force: true });
  }
});

test("the scanning page saves its settings and shows on its bench what a scan is", async ({
  page,
  venue,
}) => {
  await venue.configure({ "scan.enabled": "true" });
  await signIn(page, venue, "owner", "/settings/scanning");
  await page.getByRole("radio", { name: "Serial port (Virtual COM)" }).click();
  await expect(page.getByText("Speed")).toBeVisible();
  await shots(page, "scanning-scanner");
  await page.getByRole("radio", { name: "Keyboard (default)" }).click();
  await page.getByRole("tab", { name: "What it accepts" }).click();
  await page.getByRole("textbox", { name: "Layout" }).fill("2IIIIQ");
  await expect(page.getByText("Only I, W, P, C and digits are allowed.").first()).toBeVisible();
  await button(page, "2IIIIIWWWWWC").click();
  await page.getByRole("textbox", { name: "Test a label" }).fill(withCheck("20004200350"));
  await expect(page.getByText("Product 00042 · 0.35 of its unit")).toBeVisible();
  await page.getByRole("switch", { name: "GS1 code" }).click();
  await shots(page, "scanning-accepts");
  await button(page, "Save").click();
  await expect.poll(() => venue.setting("scan.labelLayout")).toBe("2IIIIIWWWWWC");
  expect(await venue.setting("scan.recognizers")).toBe('["handoff"]');

  await page.getByRole("tab", { name: "Bench" }).click();
  await button(page, "Capture a scan").click();
  await scan(page, "]E04006381333931");
  await expect(page.getByText("Keystrokes")).toBeVisible();
  await expect(page.getByText(/symbology identifier \]E0/)).toBeVisible();
  await page.getByRole("textbox", { name: "…or paste a code" }).fill("(01)09506000134352(3922)450");
  await expect(page.getByText("Looked up in the catalog")).toBeVisible();
  // A refused code is not looked up.
  await page
    .getByRole("textbox", { name: "…or paste a code" })
    .fill("https://till.example/tessaron/handoff/v1");
  await expect(page.getByText("That ticket could not be read")).toBeVisible();
  await expect(page.getByText("What its characters look like")).toBeVisible();
  await expect(page.getByText("Looked up in the catalog")).toHaveCount(0);
  const oldTicket = {
    v: 1,
    src: "bar",
    ref: "T-1",
    currency: "EUR",
    items: [{ sku: "a", name: "A", qty: 1, priceTetri: 90 }],
  };
  await page.getByRole("textbox", { name: "…or paste a code" }).fill(JSON.stringify(oldTicket));
  await expect(
    page.getByText("items[0].priceTetri is the old name of priceMinor, and is still refused."),
  ).toBeVisible();
  await expect(page.getByText("That ticket carries an amount", { exact: false })).toHaveCount(0);
  await expect(
    page.getByText("That code carries an amount this terminal cannot charge exactly"),
  ).toBeVisible();
  await page.getByRole("textbox", { name: "…or paste a code" }).clear();
  await expect(page.getByRole("img", { name: "5901234123457" })).toBeVisible();
  await button(page, "Self-test against this sample").click();
  await scan(page, "5901234123457");
  await expect(page.getByText("What arrived is exactly what was sent.")).toBeVisible();
  await button(page, "Self-test against this sample").click();
  await scan(page, "59O1234123457");
  await expect(page.getByText("“0” arrived as “O” (1×)")).toBeVisible();
  await shots(page, "scanning-bench");

  await page.goto(`${venue.url}/settings/scale`);
  await expect(page.getByText("Before you sell by this reading")).toBeVisible();
  await shots(page, "scale-settings");
});

/** What zbar reads off a drawing on the screen, one symbol a line as "TYPE:data". */
async function readBack(drawing: Locator, folder: string): Promise<string[]> {
  const picture = join(folder, "drawing.png");
  await drawing.screenshot({ path: picture });
  const read = execFileSync("zbarimg", ["--quiet", "-Supca.enable", picture], { encoding: "utf8" });
  return read.trim().split("\n");
}

test("the bench's samples are drawn so that a scanner reads back what they say", async ({ page, venue }) => {
  const folder = mkdtempSync(join(tmpdir(), "samples-"));
  try {
    await venue.configure({ "scan.enabled": "true", "scan.labelLayout": "2IIIIIWWWWWC" });
    await signIn(page, venue, "owner", "/settings/scanning");
    await page.getByRole("tab", { name: "Bench" }).click();
    const samples = page.getByRole("radiogroup", { name: "Samples to scan off the screen" });
    const drawing = page.getByRole("img").last();

    // The catalog's own product barcode.
    expect(await readBack(drawing, folder)).toEqual(["EAN-13:5901234123457"]);

    await samples.getByRole("radio", { name: "In-store label" }).click();
    expect(await readBack(drawing, folder)).toEqual([`UPC-A:${withCheck("21234500350")}`]);

    // A price and a batch run to a separator; the serial ends the code.
    await samples.getByRole("radio", { name: "GS1 label" }).click();
    await page.getByRole("radio", { name: "Price" }).click();
    await page.getByRole("textbox", { name: "Batch code" }).fill("B-7");
    await page.getByRole("textbox", { name: "Serial" }).fill("S_1");
    await expect(page.getByText("(01)05901234123457(3922)450(10)B-7(21)S_1")).toBeVisible();
    await drawing.scrollIntoViewIfNeeded();
    await shots(page, "scanning-sample-gs1");
    const separator = "\u001d";
    expect(await readBack(drawing, folder)).toEqual([
      `CODE-128:01059012341234573922450${separator}10B-7${separator}21S_1`,
    ]);

    await samples.getByRole("radio", { name: "Hand-off ticket" }).click();
    await page.getByRole("checkbox", { name: "As an address" }).click();
    const shown = page.locator("pre").last();
    await expect(shown).toHaveText(/^https:\/\/.+\/tessaron\/handoff\/v1\?d=/);
    const address = (await shown.textContent()) ?? "";
    await drawing.scrollIntoViewIfNeeded();
    await shots(page, "scanning-sample-handoff");
    expect(await readBack(drawing, folder)).toEqual([`QR-Code:${address}`]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
