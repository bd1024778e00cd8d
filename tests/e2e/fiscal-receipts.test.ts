import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { OrderView } from "@/native/bindings.gen";
import { type FiscalDevice, startFiscalDevice } from "../support/fiscal-device/index.ts";
import { publishedItem } from "./support/catalog.ts";
import { press } from "./support/controls.ts";
import { DEMO_IDENTITY, DEMO_MENU, type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { wordsOf } from "./support/texts.ts";

const PASSWORD = "4711";

async function withDevice(venue: DemoVenue, options: { busyMs?: number; password?: string } = {}) {
  const { password = PASSWORD, ...rest } = options;
  const device = await startFiscalDevice({ passwords: { 1: password }, ...rest });
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE" },
    "venue.country": "GE",
    "fiscal.path": '"daisy"',
    "fiscal.device": { driverId: "daisy", settings: { port: device.path, baud: "9600" } },
  });
  await venue.invoke("store_set", { key: "fiscal_operator_credential", value: { password } });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  return device;
}

/** Every venue setting and every file the device keeps (its database, log and secret store among them), as bytes. */
async function everythingKept(venue: DemoVenue): Promise<Buffer> {
  const settings = Buffer.from(JSON.stringify(await venue.invoke("list_venue_config")));
  const files = [venue.dataDir, `${venue.dataDir}-backups`]
    .filter((folder) => existsSync(folder))
    .flatMap((folder) => readdirSync(folder, { recursive: true, withFileTypes: true }))
    .filter((entry) => entry.isFile())
    .map((entry) => readFileSync(join(entry.parentPath, entry.name)));
  return Buffer.concat([settings, ...files]);
}

/**
 * Signs the owner in where the cable is, and waits until the window follows the payments: it rings each as it
 * hears of it, and one paid before it listens is not heard. The window that follows holds the lock of that work.
 */
async function signInAtDevice(page: Page, venue: DemoVenue) {
  await signIn(page, venue, "owner");
  await expect
    .poll(() =>
      page.evaluate(async () =>
        (await navigator.locks.query()).held?.some((lock) => lock.name === "tessaron.fiscaliser"),
      ),
    )
    .toBe(true);
}

/** An order of two burgers at 13.50 each, 27.00 in all, paid as given. */
async function sale(venue: DemoVenue, paid: { method: "cash" | "card"; amountMinor: number }) {
  const opened = await venue.submit("order.open", {
    orderType: "take_away",
    channel: "takeaway",
    brand: "house",
  });
  const orderId = opened.events[0]?.orderId ?? "";
  await venue.submit("item.add", {
    orderId,
    brand: "house",
    catalogItemId: "house-burger",
    qty: 2,
    unitPriceMinor: 1350,
  });
  await venue.submit("tender.apply", { orderId, ...paid });
  return orderId;
}

/** Counts an empty drawer and goes on to the close's last step, the Z; answers the close's dialog. */
async function toZStep(page: Page) {
  const dialog = page.getByRole("dialog");
  await page.getByRole("button", { name: "Close register" }).click();
  await dialog.getByRole("button", { name: "0", exact: true }).click();
  await dialog.getByRole("button", { name: "Continue" }).click();
  await dialog.getByRole("button", { name: "Continue" }).click();
  return dialog;
}

const tenderOf = async (venue: DemoVenue, orderId: string) =>
  (await venue.invoke<OrderView>("get_order", { orderId })).tenders[0];

/** The menu with a dish at 20.00, of which a guest has two, each a line of its own. */
async function sellTwoAtTwenty(venue: DemoVenue, page: Page) {
  const menu = structuredClone(DEMO_MENU);
  menu.brands[0]?.sections[0]?.items.push({ id: "khachapuri", name: { en: "Khachapuri" }, priceMinor: 2000 });
  await venue.configure({ "catalog.local": menu });
  await signInAtDevice(page, venue);
  await expect.poll(() => publishedItem(venue, "Khachapuri")).toBeTruthy();
  const opened = await venue.submit("order.open", {
    orderType: "take_away",
    channel: "takeaway",
    brand: "house",
  });
  const orderId = opened.events[0]?.orderId ?? "";
  for (let line = 0; line < 2; line++)
    await venue.submit("item.add", {
      orderId,
      brand: "house",
      catalogItemId: "khachapuri",
      qty: 1,
      unitPriceMinor: 2000,
    });
  await venue.submit("tender.apply", { orderId, method: "cash", amountMinor: 5000 });
  return orderId;
}

/** Every payment the window hears of reaches it twice, as after a reconnect that replays what came before. */
async function hearPaymentsTwice(page: Page) {
  await page.addInitScript(() => {
    const Stream = window.EventSource;
    window.EventSource = class extends Stream {
      override set onmessage(handler: ((message: MessageEvent) => void) | null) {
        super.onmessage =
          handler &&
          ((message) => {
            handler.call(this, message);
            if (String(message.data).includes('"tender.applied"')) handler.call(this, message);
          });
      }
      override get onmessage() {
        return super.onmessage;
      }
    };
  });
}

test.describe("automatic fiscal receipts", () => {
  let device: FiscalDevice;
  test.afterEach(async () => device?.stop());

  test("cash of 50.00 on two dishes of 20.00 rings two lines and tenders 50.00, once though the window hears it twice", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    await hearPaymentsTwice(page);
    const orderId = await sellTwoAtTwenty(venue, page);
    await expect.poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    await page.waitForTimeout(1500);
    const receipts = device.documents.filter((document) => document.kind === "receipt");
    expect(receipts).toHaveLength(1);
    expect(receipts[0]).toMatchObject({
      lines: [
        { text: "Khachapuri", priceMinor: 2000 },
        { text: "Khachapuri", priceMinor: 2000 },
      ],
      payments: [{ code: "P", tenderedMinor: 5000 }],
      changeMinor: 1000,
    });
    expect(device.requests("openFiscal")).toHaveLength(1);
  });

  test("a cash payment rings its lines once and takes the device's reference; a card is not sent", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 3000 });
    await expect
      .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef)
      .toMatch(/^.+\/\d+\/\d+$/);
    const receipts = device.documents.filter((document) => document.kind === "receipt");
    expect(receipts).toHaveLength(1);
    expect(receipts[0]).toMatchObject({
      lines: [{ priceMinor: 1350, quantityThousandths: 2000 }],
      payments: [{ code: "P", tenderedMinor: 3000 }],
      changeMinor: 300,
    });
    const reference = (await tenderOf(venue, orderId))?.fiscalReceiptRef;
    const receipt = receipts[0] as { number: number; zNumber: number };
    expect(reference).toBe(`${device.serial}/${receipt.zNumber}/${receipt.number}`);

    await sale(venue, { method: "card", amountMinor: 2700 });
    await page.waitForTimeout(1500);
    expect(device.documents.filter((document) => document.kind === "receipt")).toHaveLength(1);
    // The password crossed the line inside the open-receipt command only.
    const carrying = device.framesCarrying(PASSWORD);
    expect(carrying.length).toBeGreaterThan(0);
    expect(carrying.every((frame) => frame.request?.command === "openFiscal")).toBe(true);
    expect(device.receipt).toBeNull();
  });

  test("the operator password is in no setting, file, log or console of the device, and on the line only to open a receipt", async ({
    page,
    venue,
  }) => {
    const password = "Kq7!v3x9";
    device = await withDevice(venue, { password });
    const said: string[] = [];
    page.on("console", (message) => said.push(message.text()));
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect.poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    // A refused receipt is logged and told, and what is logged must not carry it either.
    device.set({ paper: "out" });
    await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText("The fiscal device refused the sale: Out of paper.")).toBeVisible();

    expect(said.some((line) => line.includes("fiscalization failed"))).toBe(true);
    expect(said.join("\n")).not.toContain(password);
    // The log is among what is searched: it holds the refusal.
    await expect
      .poll(async () => (await everythingKept(venue)).includes(Buffer.from("fiscalization failed")))
      .toBe(true);
    expect((await everythingKept(venue)).includes(Buffer.from(password))).toBe(false);
    const carrying = device.framesCarrying(password);
    expect(carrying.length).toBeGreaterThanOrEqual(2);
    expect(new Set(carrying.map((frame) => frame.request?.command))).toEqual(new Set(["openFiscal"]));
  });

  test("a part payment rings one Total line for what it paid", async ({ page, venue }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 1000 });
    await expect.poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    expect(device.documents).toMatchObject([
      { kind: "receipt", lines: [{ text: "Total", priceMinor: 1000 }], payments: [{ tenderedMinor: 1000 }] },
    ]);
  });

  test("paper out refuses before a receipt opens, and the payment stands with the notice", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    device.set({ paper: "out" });
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText("The fiscal device refused the sale: Out of paper.")).toBeVisible();
    await expect(page.getByText(/Ring the sale on the fiscal device/)).toBeVisible();
    expect((await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeNull();
    expect(device.receipt).toBeNull();

    // In French the refusal is said in French, with the settings page's words for what the device reported.
    await venue.configure({ locale: { uiLanguage: "fr" } });
    await signInAtDevice(page, venue);
    await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText("L’appareil fiscal a refusé la vente : Plus de papier.")).toBeVisible();
    await expect(page.getByText(/no_paper|device refused/)).toHaveCount(0);
    await shots(page, "fiscal-refused-fr");
  });

  test("a subtotal one unit off is cancelled on the device", async ({ page, venue }) => {
    device = await withDevice(venue);
    device.set({ subtotalOffsetMinor: 1 });
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(
      page.getByText(
        "The fiscal device's subtotal did not match the order's total, so it cancelled the receipt.",
      ),
    ).toBeVisible();
    expect(device.documents.map((document) => document.kind)).toEqual(["cancelled"]);
    expect(device.receipt).toBeNull();
    // The cancelled receipt took a document number: it is no legal receipt of the payment.
    expect((await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeNull();
  });

  test("low paper rings with a warning", async ({ page, venue }) => {
    device = await withDevice(venue);
    device.set({ paper: "low" });
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(
      page.getByText("The fiscal receipt printed. The device says: Nearly out of paper."),
    ).toBeVisible();
    expect((await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    expect(device.receipt).toBeNull();
  });

  test("a silent device is given up on after six attempts, and a bad checksum is refused and not written again", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    device.set({ silent: true });
    await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(
      page.getByText("The fiscal device did not answer. Check that it is on and its cable is plugged in."),
    ).toBeVisible();
    const unanswered = device.log.filter((entry) => entry.kind === "unanswered" || entry.kind === "repeat");
    expect(unanswered.length).toBeGreaterThanOrEqual(6);
    device.set({ silent: false });
    expect(device.receipt).toBeNull();

    const written = device.log.length;
    device.fault("badChecksum");
    await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText(/^The fiscal device's answer could not be read\./)).toBeVisible();
    expect(device.log.slice(written).filter((entry) => entry.kind === "repeat")).toHaveLength(0);
    expect(device.receipt).toBeNull();
  });

  test("a cable pulled and put back: the next payment rings", async ({ page, venue }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    const rung = async (orderId: string) =>
      expect
        .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef, { timeout: 10_000 })
        .toBeTruthy();
    await rung(await sale(venue, { method: "cash", amountMinor: 2700 }));

    device.unplug();
    const lost = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText(/Ring the sale on the fiscal device/)).toBeVisible();
    expect((await tenderOf(venue, lost))?.fiscalReceiptRef).toBeNull();

    await device.plug();
    await rung(await sale(venue, { method: "cash", amountMinor: 2700 }));
    expect(device.documents.filter((document) => document.kind === "receipt")).toHaveLength(2);
    expect(device.receipt).toBeNull();
  });

  test("torn frames, SYNs and a stale reply are waited through", async ({ page, venue }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    device.fault("torn", 2);
    device.fault("syn", 2);
    device.fault("staleSequence");
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect
      .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef, { timeout: 20_000 })
      .toBeTruthy();
    expect(device.documents.filter((document) => document.kind === "receipt")).toHaveLength(1);
    expect(device.receipt).toBeNull();
  });
});

test("the owner's close runs the device's Z once, through a refused close and a reload", async ({
  page,
  venue,
}) => {
  const device = await withDevice(venue);
  try {
    await signIn(page, venue, "owner", "/register");
    const dialog = page.getByRole("dialog");
    const toDeviceZ = async () => {
      await toZStep(page);
      await expect(dialog.getByText("The fiscal device runs its Z report")).toBeVisible();
    };
    await toDeviceZ();
    await shots(page, "fiscal-close-z");

    let refused = false;
    await page.route("**/invoke/submit_command*", async (route) => {
      if (!refused && route.request().postData()?.includes("register.close")) {
        refused = true;
        return route.fulfill({
          contentType: "application/json",
          body: JSON.stringify({ status: "error", error: "the master is away" }),
        });
      }
      return route.fallback();
    });
    await dialog.getByRole("button", { name: "Run Z report and close" }).click();
    await expect.poll(() => refused).toBe(true);
    await expect(dialog.getByRole("button", { name: "Run Z report and close" })).toBeEnabled();
    // A window that went away after the Z and before the close was recorded runs no second Z either.
    await page.reload();
    await toDeviceZ();
    await dialog.getByRole("button", { name: "Run Z report and close" }).click();
    await expect(page.getByRole("heading", { name: "The register is closed" })).toBeVisible();
    const reports = device.documents.filter((document) => document.kind === "z_report");
    expect(reports).toHaveLength(1);
    const closure = (reports[0] as { closure: number }).closure;
    const [session] = await venue.invoke<{ zReportRef?: string | null }[]>("register_history", {});
    expect(session?.zReportRef).toBe(`${device.serial}/${closure}`);
  } finally {
    await device.stop();
  }
});

test("when this terminal's device cannot run its Z, the close takes it as typed, with the device's answer beside it", async ({
  page,
  venue,
}) => {
  const device = await withDevice(venue);
  try {
    device.unplug();
    await signIn(page, venue, "owner", "/register");
    const dialog = await toZStep(page);
    await dialog.getByRole("button", { name: "Run Z report and close" }).click();
    await expect(dialog.getByText("The fiscal device did not run its Z report")).toBeVisible();
    await expect(dialog.getByText(/^no device at .+ — check the cable/)).toBeVisible();
    await dialog.getByLabel("Z reference").fill("DT517985/42");
    await shots(page, "fiscal-close-device-failed");
    await dialog.getByRole("button", { name: "Close register" }).click();
    await expect(page.getByRole("heading", { name: "The register is closed" })).toBeVisible();
    const [session] = await venue.invoke<{ zReportRef?: string | null }[]>("register_history", {});
    expect(session?.zReportRef).toBe("DT517985/42");
  } finally {
    await device.stop();
  }
});

test("a Z that the device refuses is said in French beside the Z the close then takes as typed", async ({
  page,
  venue,
}) => {
  const device = await withDevice(venue);
  try {
    device.set({ paper: "out" });
    await venue.configure({ locale: { uiLanguage: "fr" } });
    await signIn(page, venue, "owner", "/register");
    const fr = wordsOf("fr");
    const dialog = page.getByRole("dialog");
    await page.getByRole("button", { name: fr("tessaron.register.close") }).click();
    await dialog.getByRole("button", { name: "0", exact: true }).click();
    await dialog.getByRole("button", { name: fr("common.continue") }).click();
    await dialog.getByRole("button", { name: fr("common.continue") }).click();
    await dialog.getByRole("button", { name: fr("tessaron.register.z_run_and_close") }).click();
    await expect(dialog.getByText(fr("tessaron.register.z_failed"))).toBeVisible();
    await expect(dialog.getByText("Il a refusé le rapport Z : Plus de papier.")).toBeVisible();
    await expect(dialog.getByText(/device refused|no_paper/)).toHaveCount(0);
    await shots(page, "fiscal-close-z-refused-fr");
  } finally {
    await device.stop();
  }
});

test("the close asks for no Z on a pending path, and types it without blaming another terminal when no device is set up", async ({
  page,
  venue,
}) => {
  const dialog = page.getByRole("dialog");
  for (const [path, typed] of [
    ["bank_terminal", false],
    ["daisy", true],
  ] as const) {
    await venue.configure({
      "venue.local": { ...DEMO_IDENTITY, country: "GE" },
      "venue.country": "GE",
      "fiscal.path": JSON.stringify(path),
    });
    if (path === "bank_terminal") await venue.submit("register.open", { openingFloatMinor: 0 });
    await signIn(page, venue, "owner", "/register");
    await toZStep(page);
    await expect(dialog.getByText("Confirm the count to end the session.")).toBeVisible({ visible: !typed });
    await expect(dialog.getByLabel("Z reference")).toBeVisible({ visible: typed });
    await expect(dialog.getByText(/connected to another terminal/)).toHaveCount(0);
    await page.keyboard.press("Escape");
  }
});

test.describe("a window that goes away", () => {
  let device: FiscalDevice;
  test.afterEach(async () => device?.stop());

  test("between the printed receipt and its recorded number: after the reload the number is recorded and nothing rings twice", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    await page.route("**/invoke/submit_command*", (route) =>
      route.request().postData()?.includes("tender.fiscalize")
        ? route.fulfill({
            contentType: "application/json",
            body: JSON.stringify({ status: "error", error: "gone" }),
          })
        : route.fallback(),
    );
    await signInAtDevice(page, venue);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(
      page.getByText("The fiscal receipt printed, but its number could not be read from the device."),
    ).toBeVisible();
    await expect(page.getByText(/its fiscal receipt printed/)).toBeVisible();
    await page.unroute("**/invoke/submit_command*");
    await page.reload();
    await expect.poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    expect(device.documents.map((document) => document.kind)).toEqual(["receipt"]);
    expect(device.requests("cancelReceipt")).toHaveLength(0);
  });

  test("in the middle of a receipt: after the reload it is cancelled and rung once", async ({
    page,
    venue,
  }) => {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    device.fault("late", 4);
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await device.until(() => device.receipt !== null);
    await page.reload();
    await expect
      .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef, { timeout: 20_000 })
      .toBeTruthy();
    expect(device.documents.map((document) => document.kind)).toEqual(["cancelled", "receipt"]);
    expect(device.receipt).toBeNull();
  });
});

test.describe("a window killed", () => {
  let device: FiscalDevice;
  test.afterEach(async () => device?.stop());

  /**
   * Closes the page as a crash would, with nothing of its own left to run; the device, held at a frame until then,
   * goes on; and the till opens afresh.
   */
  async function killAndReopen(page: Page, venue: DemoVenue, path = "/") {
    await page.close({ runBeforeUnload: false });
    device.release();
    const next = await page.context().newPage();
    await signIn(next, venue, "owner", path);
    return next;
  }

  /** A cash payment whose receipt the device holds open, frozen at its subtotal. */
  async function heldAtSubtotal(page: Page, venue: DemoVenue) {
    device = await withDevice(venue);
    await signInAtDevice(page, venue);
    const atSubtotal = device.holdAt("subtotal");
    const orderId = await sale(venue, { method: "cash", amountMinor: 2700 });
    await atSubtotal;
    return orderId;
  }

  test("between the close of the receipt and its number: the next window records it and rings nothing", async ({
    page,
    venue,
  }) => {
    const orderId = await heldAtSubtotal(page, venue);
    // The receipt closes; the window dies while it asks for the receipt's number.
    const afterClose = device.holdAt("lastDocument");
    await afterClose;
    expect(device.documents.map((document) => document.kind)).toEqual(["receipt"]);
    await killAndReopen(page, venue);
    await expect
      .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef, { timeout: 20_000 })
      .toBe(
        `${device.serial}/${(device.documents[0] as { zNumber: number }).zNumber}/${device.documents[0]?.number}`,
      );
    expect(device.documents.map((document) => document.kind)).toEqual(["receipt"]);
    expect(device.requests("cancelReceipt")).toHaveLength(0);
    expect(device.receipt).toBeNull();
  });

  test("in the middle of a receipt: the next window cancels it and rings the payment once", async ({
    page,
    venue,
  }) => {
    const orderId = await heldAtSubtotal(page, venue);
    await killAndReopen(page, venue);
    await expect
      .poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef, { timeout: 20_000 })
      .toBeTruthy();
    // The cancelled receipt took a number too, and is not taken for the payment's.
    const receipt = device.documents.find((document) => document.kind === "receipt");
    expect(device.documents.map((document) => document.kind)).toEqual(["cancelled", "receipt"]);
    expect((await tenderOf(venue, orderId))?.fiscalReceiptRef).toMatch(new RegExp(`/${receipt?.number}$`));
    expect(device.receipt).toBeNull();
  });

  test("during the close's Z: the next window runs no second Z", async ({ page, venue }) => {
    device = await withDevice(venue, { busyMs: 2500 });
    const runZ = async (on: Page) =>
      (await toZStep(on)).getByRole("button", { name: "Run Z report and close" }).click();
    await signIn(page, venue, "owner", "/register");
    await runZ(page);
    await device.until(() => device.requests("dailyReport").length > 0);
    const next = await killAndReopen(page, venue, "/register");
    await device.until(() => device.documents.some((document) => document.kind === "z_report"));
    await runZ(next);
    await expect(next.getByText("The register is closed").first()).toBeVisible({ timeout: 20_000 });
    const reports = device.documents.filter((document) => document.kind === "z_report");
    expect(reports).toHaveLength(1);
    const [session] = await venue.invoke<{ zReportRef?: string | null }[]>("register_history", {});
    expect(session?.zReportRef).toBe(`${device.serial}/${(reports[0] as { closure: number }).closure}`);
  });
});

test("a terminal that does not own the device never talks to it, and its close asks for the Z by hand", async ({
  page,
  venue,
  pair,
}) => {
  const device = await withDevice(venue);
  try {
    const terminal = await pair("terminal");
    await terminal.invoke("store_set", { key: "fiscal_operator_credential", value: { password: PASSWORD } });
    await signIn(page, terminal, "owner", "/register");
    await sale(terminal, { method: "cash", amountMinor: 2700 });
    await page.waitForTimeout(2000);
    expect(device.log.filter((entry) => entry.from === "till")).toHaveLength(0);
    // Its process never opened the port at all.
    await expect(terminal.invoke("fiscal_port_write", { path: device.path, base64: "" })).rejects.toThrow(
      /is not open/,
    );

    const dialog = await toZStep(page);
    await expect(
      dialog.getByText(/connected to another terminal, so this one cannot take the Z reading/),
    ).toBeVisible();
    await expect(dialog.getByLabel("Z reference")).toBeVisible();
    await shots(page, "fiscal-close-elsewhere");
    await page.keyboard.press("Escape");

    // Made the owner, the same terminal rings the next cash payment and records it in its own name.
    await venue.configure({
      "fiscal.device": {
        driverId: "daisy",
        ownerDeviceId: terminal.deviceId,
        settings: { port: device.path },
      },
    });
    const orderId = await sale(terminal, { method: "cash", amountMinor: 2700 });
    await expect.poll(async () => (await tenderOf(venue, orderId))?.fiscalReceiptRef).toBeTruthy();
    expect(device.documents.filter((document) => document.kind === "receipt")).toHaveLength(1);
  } finally {
    await device.stop();
  }
});

test("a password typed on the owner after a payment found none reaches the next payment without a reload", async ({
  page,
  venue,
}) => {
  const device = await withDevice(venue);
  try {
    // As on a master that took over from the device where the password was typed.
    await venue.invoke("store_remove", { key: "fiscal_operator_credential" });
    await signIn(page, venue, "owner", "/settings/fiscal");
    const first = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect(page.getByText(/Missing: Operator password/).first()).toBeVisible();
    expect((await tenderOf(venue, first))?.fiscalReceiptRef).toBeNull();

    await page.getByRole("textbox", { name: "Operator password" }).fill(PASSWORD);
    await press(page, "Keep");
    await expect(page.getByRole("textbox", { name: "Operator password" })).toHaveAttribute(
      "placeholder",
      "Stored on this device",
    );
    const next = await sale(venue, { method: "cash", amountMinor: 2700 });
    await expect.poll(async () => (await tenderOf(venue, next))?.fiscalReceiptRef).toBeTruthy();
    expect(device.documents.filter((document) => document.kind === "receipt")).toHaveLength(1);
  } finally {
    await device.stop();
  }
});
