import { type AddressInfo, createServer } from "node:net";
import { closeNotices, press } from "./support/controls.ts";
import { type DemoVenue, expect, keepEnglish, open, shots, signIn, test } from "./support/index.ts";
import { listeningPrinter } from "./support/printers.ts";

/**
 * A receipt head on loopback that knows the identity and status queries: it answers GS I with its texts and
 * DLE EOT with the bytes given, and keeps whatever else it is sent, one entry per connection.
 */
async function answeringPrinter(status: { printer: number; paper: number }) {
  const identity: Record<number, string> = {
    65: "_1.02 ESC/POS",
    66: "_Acme",
    67: "_TR-80",
    69: "_CHINA GB18030",
  };
  return listeningPrinter((chunk, socket) => {
    const [a, b, n = 0] = chunk;
    if (a === 29 && b === 73 && identity[n]) socket.write(Buffer.from(identity[n], "latin1"));
    else if (a === 16 && b === 4) socket.write(Buffer.from([n === 1 ? status.printer : status.paper]));
  });
}

async function storedPrinters(venue: DemoVenue) {
  const text = await venue.invoke<string | null>("get_venue_config", { key: "printers" });
  return JSON.parse(text ?? "[]") as Record<string, unknown>[];
}

test("a network printer is added, identified and buzzed from the printers page", async ({ page, venue }) => {
  const head = await answeringPrinter({ printer: 0x12, paper: 0x60 });
  try {
    await signIn(page, venue, "owner", "/settings/printers");
    await expect(page.getByText("No printers yet")).toBeVisible();
    await press(page, "Add a printer");
    const editor = page.getByRole("dialog");
    await expect(editor.getByRole("button", { name: "Add printer" })).toBeDisabled();
    await editor.getByRole("textbox", { name: "Name" }).fill("Bar");
    // An address that no printer could have is refused beside it, and the form keeps what was typed.
    await editor.getByRole("textbox", { name: "Address" }).fill("127.0.0.1:abc");
    await press(editor, "Add printer");
    await expect(editor.getByText("“abc” after the colon is not a port.")).toBeVisible();
    await expect(editor.getByRole("textbox", { name: "Name" })).toHaveValue("Bar");
    expect(await storedPrinters(venue)).toEqual([]);
    await editor.getByRole("textbox", { name: "Address" }).fill("127.0.0.1");
    // Cleared, the port box stays empty for the port typed key by key.
    const port = editor.getByRole("textbox", { name: "Port" });
    await port.fill("");
    await expect(port).toHaveValue("");
    await port.pressSequentially(String(head.port));
    await shots(page, "printer-editor");
    await press(editor, "Add printer");
    await expect(editor).toBeHidden();

    expect(await storedPrinters(venue)).toMatchObject([
      {
        name: "Bar",
        transport: "network",
        address: "127.0.0.1",
        port: head.port,
        roles: ["receipt"],
        paperWidth: "80mm",
        encoding: "ascii",
        ownerDeviceId: "master",
      },
    ]);
    const row = page.getByRole("article", { name: "Bar" });
    await expect(row).toContainText("Receipts and bills");

    await press(row, "Identify");
    await expect(row).toContainText("Out of paper");
    await expect(row).toContainText("Acme TR-80 · firmware 1.02 ESC/POS · font set CHINA GB18030");
    await expect(row).toContainText("Use transliterate to Latin, or ascii.");
    await expect(row).toContainText("Asked just now.");

    await press(row, "Buzzer");
    await expect(
      row.getByRole("status").filter({ hasText: "Bar: buzzer sent — silence means this head has none" }),
    ).toBeVisible();
    await expect.poll(() => head.jobs.some((job) => job.includes(Buffer.from([27, 66, 2, 2])))).toBe(true);
    await press(row, "Test print");
    // The test's answer is said on the printer's row, and no notice covers the page.
    await expect(row.getByRole("status").filter({ hasText: "Bar: test sent" })).toBeVisible();
    await expect(
      page.getByRole("region", { name: /Notifications/ }).locator("[data-sonner-toast]"),
    ).toHaveCount(0);
    await expect
      .poll(() => head.jobs.some((job) => job.toString("latin1").includes("WIDTH 48 COLS")))
      .toBe(true);
    await shots(page, "printers-page");
  } finally {
    head.server.close();
  }
});

test("a printer that refuses the connection is told of in the screen's language, and what to check", async ({
  page,
  venue,
}) => {
  const closed = createServer();
  await new Promise<void>((listening) => closed.listen(0, "127.0.0.1", listening));
  const { port } = closed.address() as AddressInfo;
  await new Promise((done) => closed.close(done));
  await venue.configure({
    locale: { uiLanguage: "de" },
    printers: [
      {
        id: "p1",
        name: "Bar",
        transport: "network",
        address: "127.0.0.1",
        port,
        roles: ["receipt"],
        ownerDeviceId: "master",
      },
    ],
  });
  await signIn(page, venue, "owner", "/settings/printers");
  const row = page.getByRole("article", { name: "Bar" });
  const refused =
    "Die Verbindung wurde unter dieser Adresse und diesem Port abgelehnt — den Port prüfen und ob der Drucker eingeschaltet ist.";
  const notices = page.getByRole("region", { name: /Notifications/ }).locator("[data-sonner-toast]");
  await press(row, "Testdruck");
  await expect(row.getByRole("status").filter({ hasText: "Bar: Testdruck fehlgeschlagen" })).toBeVisible();
  await expect(row.getByRole("status").filter({ hasText: refused })).toHaveCount(1);
  await expect(row).not.toContainText("Connection refused");
  await shots(page, "printer-refused");
  // Asked who it is, the printer's row says that it was not reached, beside the failed print, and no notice.
  await press(row, "Abfragen");
  await expect(row.getByRole("status").filter({ hasText: refused })).toHaveCount(2);
  await expect(page.getByText("Connection refused")).toHaveCount(0);
  await expect(notices).toHaveCount(0);
  // Its buzzer, too, fails on the row, in place of the other buttons' answers, and no notice covers the page.
  await press(row, "Summer");
  await expect(row.getByRole("status").filter({ hasText: "Bar: Summer fehlgeschlagen" })).toBeVisible();
  await expect(row.getByRole("status").filter({ hasText: "Bar: Testdruck fehlgeschlagen" })).toHaveCount(0);
  await expect(notices).toHaveCount(0);
  await shots(page, "printer-buzzer-refused");
});

test("a printer without roles prints nothing, and a removed one leaves the list", async ({ page, venue }) => {
  await venue.configure({
    printers: [
      { id: "p1", name: "Spare", transport: "usb", roles: [], ownerDeviceId: "master" },
      { id: "p2", name: "Office", transport: "document", roles: [], ownerDeviceId: "master" },
    ],
  });
  await signIn(page, venue, "owner", "/settings/printers");
  const spare = page.getByRole("article", { name: "Spare" });
  await expect(spare).toContainText("No USB device chosen yet");
  await expect(spare).toContainText("Prints nothing");
  const office = page.getByRole("article", { name: "Office" });
  await expect(office).toContainText("Page documents");
  await expect(office.getByRole("button", { name: "Identify" })).toHaveCount(0);

  await press(spare, "Edit");
  const editor = page.getByRole("dialog");
  await press(editor, "Type the ids");
  await editor.getByRole("textbox", { name: "Vendor id" }).fill("04B8");
  await editor.getByRole("textbox", { name: "Product id" }).fill("zz");
  await press(editor, "Save changes");
  await expect(editor).toBeHidden();
  expect((await storedPrinters(venue))[0]).toMatchObject({ vendorId: 1208 });
  expect((await storedPrinters(venue))[0]).not.toHaveProperty("productId");

  await press(spare, "Remove");
  await press(page.getByRole("alertdialog"), "Remove");
  await expect(spare).toBeHidden();
  expect((await storedPrinters(venue)).map(({ id }) => id)).toEqual(["p2"]);
});

test("the cash drawer is saved with the save bar, and only with a printer", async ({ page, venue }) => {
  await venue.configure({
    printers: [
      { id: "p1", name: "Counter", transport: "network", roles: ["receipt"], ownerDeviceId: "master" },
    ],
  });
  await signIn(page, venue, "owner", "/settings/printers");
  const section = page.getByRole("region", { name: "Cash drawer" });
  await section.getByRole("combobox").click();
  await page.getByRole("option", { name: "Counter" }).click();
  await expect(section.getByRole("checkbox", { name: "After a cash payment" })).toBeChecked();
  await section.getByRole("checkbox", { name: "When the register closes" }).click();
  await press(section, "Test kick");
  await expect(page.getByText("Pick the drawer printer first")).toBeVisible();
  await press(page, "Save");
  await expect
    .poll(async () =>
      JSON.parse((await venue.invoke<string>("get_venue_config", { key: "drawer" })) ?? "null"),
    )
    .toEqual({ kickOn: ["cash_tender", "register_close"], printerId: "p1" });
});

test("the documents page previews the sample order and saves its six settings together", async ({
  page,
  venue,
}) => {
  await venue.configure({
    printers: [
      {
        id: "p1",
        name: "Counter",
        transport: "network",
        address: "127.0.0.1",
        roles: ["receipt"],
        ownerDeviceId: "master",
      },
    ],
    receipt: { footerLines: ["Ciao!"], keptByOthers: 7 },
  });
  await signIn(page, venue, "owner", "/settings/documents");
  const preview = page.getByRole("figure", { name: "Preview" });
  await expect(preview).toContainText("SALES RECEIPT");
  await expect(preview).toContainText("Dumplings");
  await expect(preview).toContainText(/Total: +45\.00/);
  await expect(preview).toContainText("Ciao!");
  await expect(page.getByText("As Counter prints it (80mm, ascii).")).toBeVisible();
  await shots(page, "documents-receipt");
  await page.getByRole("radio", { name: "57mm" }).click();
  await expect(page.getByText("Trying 57mm · ascii here only.")).toBeVisible();
  await page.getByRole("radio", { name: "Bill" }).click();
  await expect(preview).toContainText("BILL NOT A RECEIPT");

  await page.getByRole("switch", { name: /Number every paid receipt/ }).click();
  await page.getByRole("textbox", { name: "First number" }).fill("0");
  await page.getByRole("textbox", { name: "Prefix" }).fill("ABCDEFGHIJ");
  await press(page, "Add profile");
  await expect(
    page.getByText("every document profile needs a name — it appears in the Bill dialog’s picker"),
  ).toBeVisible();
  await page.getByRole("textbox", { name: "Profile name" }).fill("Wolt bags");
  await press(page, "Add rule");
  await page.getByRole("combobox", { name: "Platform" }).click();
  await page.getByRole("option", { name: "Wolt" }).click();
  await shots(page, "documents-profiles");
  await press(page, "Save");

  const stored = async (key: string) =>
    JSON.parse((await venue.invoke<string>("get_venue_config", { key })) ?? "null");
  await expect
    .poll(() => stored("documents.assign"))
    .toEqual([{ match: { platform: "wolt" }, profileId: "profile" }]);
  expect(await stored("receipt")).toMatchObject({
    footerLines: ["Ciao!"],
    keptByOthers: 7,
    numbering: { mode: "local", start: 1, prefix: "ABCDEFGH" },
  });
  expect(await stored("documents.profiles")).toMatchObject([
    { id: "profile", name: "Wolt bags", footerLines: ["Ciao!"] },
  ]);

  // The settings are stored before the page says so; its notice would lie over the tabs.
  await expect(page.getByText("Settings saved")).toBeVisible();
  await closeNotices(page);
  await page.getByRole("tab", { name: "Register X/Z" }).click();
  await page.getByRole("textbox", { name: "Signature lines" }).fill("Counted by\n\n  Checked by ");
  await expect(preview).toContainText("Z COPY");
  await expect(preview).toContainText("Z-0042");
  await expect(preview).toContainText("Checked by");
  await page.getByRole("radio", { name: "X", exact: true }).click();
  await expect(preview).toContainText("X REPORT");
  await shots(page, "documents-reports");
  await page.getByRole("tab", { name: "Kitchen ticket" }).click();
  await expect(preview).toContainText("5 x Dumplings");
  await expect(preview).toContainText("T7");
  await shots(page, "documents-kitchen");
  await page.getByRole("tab", { name: "Bag slip" }).click();
  await page.getByRole("switch", { name: "Platform line" }).click();
  await expect(preview).toContainText("BOLT FOOD");
  await shots(page, "documents-bag");
  await press(page, "Save");
  await expect
    .poll(() => stored("documents.reports"))
    .toEqual({ signatureLabels: ["Counted by", "Checked by"] });
});

test("the documents page says in the user's words what its preview stands for and what a language follows", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/documents");
  // "On a 80mm roll" was wrong English, and "UI language" a developer's.
  await expect(
    page.getByText("No printer prints Receipts and bills yet; shown on a roll of 80mm."),
  ).toBeVisible();
  await page.getByRole("tab", { name: "Register X/Z" }).click();
  await expect(page.getByRole("combobox", { name: "Language" })).toContainText("— Same as the screens —");
});

test("a line stays in the row it is typed in, and the numbering takes what is typed", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/documents");
  const second = page.getByRole("textbox", { name: "Header lines 2" });
  await second.pressSequentially("Mill");
  await expect(second).toHaveValue("Mill");
  await expect(page.getByRole("textbox", { name: "Header lines 1" })).toHaveValue("");

  await page.getByRole("switch", { name: /Number every paid receipt/ }).click();
  const first = page.getByRole("textbox", { name: "First number" });
  await first.fill("");
  await expect(first).toHaveValue("");
  await first.pressSequentially("25");
  await page.getByRole("textbox", { name: "Prefix" }).pressSequentially("A B-");
  await press(page, "Save");

  await expect
    .poll(async () =>
      JSON.parse((await venue.invoke<string>("get_venue_config", { key: "receipt" })) ?? "null"),
    )
    .toMatchObject({ headerLines: ["Mill"], numbering: { mode: "local", start: 25, prefix: "A B-" } });
});

test.describe("in a venue's first run", () => {
  test.use({ timezoneId: "Europe/Lisbon" });

  test("the first run's printer step refuses what is no address, and says what a test print came to", async ({
    page,
    host,
  }) => {
    const head = await listeningPrinter();
    const gone = await listeningPrinter();
    await new Promise((resolve) => gone.server.close(resolve));
    try {
      await host.invoke("setup_master");
      await open(page, host);
      await keepEnglish(page);
      await page.getByLabel("Venue name").fill("Loja");
      await press(page, "Continue");
      await press(page, "Continue");
      await page.getByLabel("Your name").fill("Rui");
      for (const label of ["PIN", "PIN again"]) await page.getByLabel(label, { exact: true }).fill("2468");
      while (await page.getByLabel("Item 1", { exact: true }).isHidden()) await press(page, "Continue");
      await page.getByLabel("Item 1", { exact: true }).fill("Bica");
      await page.getByLabel("Price of item 1").fill("1");
      await press(page, "Continue");

      await expect(page.getByRole("heading", { name: "Set up a receipt printer" })).toBeVisible();
      await expect(page.getByText("No printer is attached to this computer.")).toBeVisible();
      const address = page.getByRole("textbox", { name: "Address" });
      for (const [typed, refusal] of [
        ["printer.local:abc", "“abc” after the colon is not a port."],
        ["printer local", "An address has no spaces."],
      ] as const) {
        await address.fill(typed);
        await press(page, "Add network printer");
        await expect(page.getByText(refusal)).toBeVisible();
        await expect(address).toHaveValue(typed);
      }
      await shots(page, "first-run-printer-refused");
      expect(await host.setting("printers")).toBeNull();

      await address.fill(`127.0.0.1:${head.port}`);
      await press(page, "Add network printer");
      const added = page.getByRole("article", { name: "127.0.0.1", exact: true });
      await expect(added).toContainText(`127.0.0.1:${head.port}`);
      await expect(added).toContainText("Added. Print a test slip to be sure that it is reached.");
      await expect(address).toHaveValue("");
      expect(JSON.parse((await host.setting("printers")) ?? "[]")).toMatchObject([
        {
          name: "127.0.0.1",
          transport: "network",
          address: "127.0.0.1",
          port: head.port,
          roles: ["receipt"],
        },
      ]);
      await press(added, "Test print");
      await expect(added.getByRole("status")).toContainText("127.0.0.1: test sent");
      await expect
        .poll(() => head.jobs.some((job) => job.toString("latin1").includes("WIDTH 48 COLS")))
        .toBe(true);

      await address.fill("127.0.0.1");
      await page.getByRole("textbox", { name: "Port" }).fill(String(gone.port));
      await press(page, "Add network printer");
      const off = page.getByRole("article", { name: "127.0.0.1 2" });
      await press(off, "Test print");
      await expect(off.getByRole("status")).toContainText("127.0.0.1 2: test print failed");
      await expect(off.getByRole("status")).toContainText(
        "The connection was refused at that address and port — check the port, and that the printer is on.",
      );
      await expect(off.getByRole("status")).not.toContainText(/IO error|os error/);
      await shots(page, "first-run-printer");
      await press(page, "Finish");
      await expect(page.getByText("Rui", { exact: true })).toBeVisible();
    } finally {
      head.server.close();
    }
  });
});

test("a template on page paper is previewed as its page and keeps its layout", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/documents");
  await page.getByRole("combobox", { name: "Paper" }).click();
  await page.getByRole("option", { name: /^Page/ }).click();
  await expect(page.getByText(/print on the bill only/)).toBeVisible();
  await expect(page.locator("iframe")).toBeVisible();
  const due = page.getByRole("textbox", { name: "Due in days" });
  await due.pressSequentially("14.7");
  await expect(due).toHaveValue("14.7");
  await page.getByRole("switch", { name: "Signature line" }).click();
  await shots(page, "documents-page-paper");
  await press(page, "Save");
  await expect
    .poll(async () =>
      JSON.parse((await venue.invoke<string>("get_venue_config", { key: "receipt" })) ?? "{}"),
    )
    .toMatchObject({ page: "page", pageLayout: { dueDays: 14, signatureLine: true } });
});
