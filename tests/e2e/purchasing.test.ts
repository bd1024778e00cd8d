import { rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { PurchasingView, StockUnitView } from "@/native/bindings.gen";
import { press } from "./support/controls.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { pdfText } from "./support/pdf.ts";
import { saveSupplier } from "./support/suppliers.ts";

const dialogOf = (page: Page) => page.getByRole("dialog").last();

async function trackUnit(venue: DemoVenue, name: string, unit: string, details: object = {}) {
  await venue.submit("inventory.track", { name, unit });
  const units = await venue.invoke<StockUnitView[]>("inventory_stock");
  const id = units.find((each) => each.name === name)?.id ?? "";
  if (Object.keys(details).length > 0)
    await venue.submit("inventory.update_unit", { stockUnitId: id, ...details });
  return id;
}

const book = (venue: DemoVenue) => venue.invoke<PurchasingView>("purchasing_book");

async function documentText(page: Page): Promise<string> {
  await press(page, "Preview document");
  const dialog = dialogOf(page);
  await expect(dialog.locator("iframe")).toBeVisible();
  const written = page.waitForResponse("**/invoke/downloads_write");
  await press(dialog, "Save PDF");
  const path: string = (await (await written).json()).data;
  expect(path).toMatch(/purchase-[0-9a-f-]{36}-\d{14}\.pdf$/u);
  try {
    return pdfText(path);
  } finally {
    rmSync(path);
    await press(dialog, "Close");
  }
}

async function setUp(venue: DemoVenue) {
  await venue.configure({
    "inventory.enabled": "true",
    "purchasing.enabled": "true",
    "costing.enabled": "true",
    "inventory.fields": ["lot", "expiry"],
  });
  const cola = await trackUnit(venue, "Cola", "pc", {
    packMilli: 24000,
    reorderMilli: 10000,
    parMilli: 48000,
  });
  await venue.submit("inventory.receive", { lines: [{ stockUnitId: cola, qtyMilli: 6000 }] });
  const lemons = await trackUnit(venue, "Lemons", "kg");
  return { cola, lemons };
}

test("a supplier's e-mail that is no address is said under it, kept, and nothing is saved until it is one", async ({
  page,
  venue,
}) => {
  await setUp(venue);
  await signIn(page, venue, "manager", "/purchasing");
  await press(page, "New supplier");
  const dialog = dialogOf(page);
  await dialog.getByLabel("Name").fill("Sol");
  const email = dialog.getByLabel("Email");
  await email.fill("orders at sol.example");
  // Said under the box itself, as its description.
  await expect(email).toHaveAccessibleDescription(
    "This is not an e-mail address. Type it as orders@supplier.com, or leave it empty.",
  );
  await expect(email).toHaveAttribute("aria-invalid", "true");
  await expect(email).toHaveValue("orders at sol.example");
  await expect(dialog.getByRole("button", { name: "Save" })).toBeDisabled();
  expect((await book(venue)).suppliers).toEqual([]);

  await email.fill("orders@sol.example");
  await expect(email).not.toHaveAttribute("aria-invalid", "true");
  await press(dialog, "Save");
  await expect(dialog).toBeHidden();
  expect((await book(venue)).suppliers).toMatchObject([{ name: "Sol", email: "orders@sol.example" }]);
});

test("a line's quantity or price that is no number is said under its box in German, kept, and nothing is saved", async ({
  page,
  venue,
}) => {
  await setUp(venue);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await saveSupplier(venue, "Bebidas Lda");
  await signIn(page, venue, "manager", "/purchasing");
  await press(page, "Neue Einkaufsbestellung");
  const editor = dialogOf(page);
  await editor.getByRole("searchbox").fill("cola");
  await editor.getByRole("button", { name: /Cola/ }).click();
  const line = dialogOf(page);
  const done = line.getByRole("button", { name: "Fertig" });
  // Cola comes in packs of 24: half a pack is none.
  await line.getByLabel("Gebinde", { exact: true }).fill("1,5");
  await expect(line.getByLabel("Gebinde", { exact: true })).toHaveAccessibleDescription(
    "Eine ganze Zahl von Gebinden über null",
  );
  await line.getByRole("radio", { name: "In Stk." }).click();
  await line.getByLabel("Menge").fill("zwei");
  await expect(line.getByLabel("Menge")).toHaveAccessibleDescription("Eine Zahl über null, etwa 2.5");
  await line.getByLabel("Menge").fill("2");
  await line.getByLabel("Preis je Stk.").fill("0,5x");
  await expect(line.getByLabel("Preis je Stk.")).toHaveAccessibleDescription(
    // The example is written as the venue writes its amounts.
    "Einen Einkaufspreis wie 12.50 eingeben oder leer lassen",
  );
  await expect(line.getByLabel("Preis je Stk.")).toHaveValue("0,5x");
  await expect(done).toBeDisabled();
  await shots(page, "purchase-line-no-number");
  await line.getByLabel("Preis je Stk.").fill("0,50");
  await expect(line.getByLabel("Preis je Stk.")).not.toHaveAttribute("aria-invalid");
  await press(line, "Fertig");
  await expect(editor.getByRole("list", { name: "Positionen" })).toContainText("Cola");
  expect((await book(venue)).orders).toEqual([]);
});

test("a purchase order is drafted, issued, partly received, reversed and closed", async ({ page, venue }) => {
  const { cola } = await setUp(venue);
  await signIn(page, venue, "manager", "/purchasing");
  await expect(
    page.getByText("No purchase orders yet. Add a supplier, then prepare your first order."),
  ).toBeVisible();
  await expect(page.getByRole("button", { name: "New purchase order" })).toBeDisabled();

  await press(page, "New supplier");
  const dialog = dialogOf(page);
  await dialog.getByLabel("Name").fill("Bebidas Lda");
  await dialog.getByLabel("Email").fill("orders@bebidas.example");
  const add = dialog.getByRole("button", { name: "Add company identifier" });
  for (let count = 0; count < 20; count++) await add.click();
  await expect(add).toBeDisabled();
  await expect(dialog.getByRole("button", { name: "Save" })).toBeDisabled();
  const identifiers = dialog.getByRole("list", { name: "Company identifiers" }).getByRole("listitem");
  await expect(identifiers).toHaveCount(20);
  while ((await identifiers.count()) > 1)
    await identifiers.last().getByRole("button", { name: "Remove this identifier" }).click();
  await expect(add).toBeEnabled();
  await identifiers.first().getByLabel("Country code (2 letters)").fill("p1");
  await identifiers.first().getByLabel("Identifier type").fill("NIF");
  await identifiers.first().getByLabel("Identifier", { exact: true }).fill("509123456");
  await expect(dialog.getByRole("button", { name: "Save" })).toBeDisabled();
  // The country's error stands under its own box, and the boxes beside it stay in line with it.
  await expect(identifiers.first().getByText("Two letters, such as PT")).toBeVisible();
  const tops = await Promise.all(
    ["Country code (2 letters)", "Identifier type"].map(
      async (label) => (await identifiers.first().getByLabel(label).boundingBox())?.y,
    ),
  );
  expect(tops[1]).toBe(tops[0]);
  await identifiers.first().getByLabel("Country code (2 letters)").fill("pt");
  await press(dialog, "Save");
  await expect(dialog).toBeHidden();
  // The engine trims and upper-cases what was sent as typed.
  expect((await book(venue)).suppliers).toMatchObject([
    { name: "Bebidas Lda", identifiers: [{ country: "PT", kind: "NIF", value: "509123456" }] },
  ]);

  await press(page, "New purchase order");
  const editor = dialogOf(page);
  await press(editor, "Add items needing reorder");
  // 6 on the shelf, reorder at 10, up to 48: 42 wanted, which is two packs of 24.
  await expect(editor.getByRole("list", { name: "Lines" })).toContainText("Cola48 pc");
  await editor.getByRole("searchbox").fill("lem");
  await editor
    .getByRole("list", { name: "Stock units found" })
    .getByRole("button", { name: /Lemons/ })
    .click();
  let line = dialogOf(page);
  // What no line can be is marked in its box, and Done waits for it.
  await line.getByLabel("Quantity").fill("-2");
  await expect(line.getByLabel("Quantity")).toHaveAttribute("aria-invalid", "true");
  await expect(line.getByLabel("Quantity")).toHaveAccessibleDescription("A number above zero, such as 2.5");
  await expect(line.getByRole("button", { name: "Done" })).toBeDisabled();
  await line.getByLabel("Quantity").fill("2.5");
  await expect(line.getByLabel("Quantity")).not.toHaveAttribute("aria-invalid");
  await line.getByLabel("Price per kg").fill("1.20");
  await press(line, "Done");
  await editor.getByRole("button", { name: /^Cola/ }).click();
  line = dialogOf(page);
  await expect(line.getByText("Each pack contains 24 pc.")).toBeVisible();
  await expect(line.getByLabel("Packs", { exact: true })).toHaveValue("2");
  await line.getByLabel("Supplier item code").fill(" C-24 ");
  await line.getByLabel("Price of a pack of 24 pc").fill("10.00");
  await shots(page, "purchasing-line");
  await press(line, "Done");
  await editor.getByLabel("Reference").fill("PO-7");
  await shots(page, "purchasing-editor");
  await press(editor, "Save");
  await expect(editor).toBeHidden();

  const panel = page.getByRole("region", { name: "Purchase order", exact: true });
  await expect(page.getByRole("heading", { name: "PO-7" })).toBeVisible();
  // Amounts as every other screen writes them; the hint about issuing is for the screen alone.
  await expect(panel).toContainText("Quoted total€23.00");
  await expect(panel).toContainText("Issuing records the commitment. It does not notify the supplier.");
  const draft = await documentText(page);
  expect(draft).toContain("Café Aurora");
  expect(draft).toMatch(/Purchase order/u);
  expect(draft).toMatch(/Reference\s+PO-7/u);
  expect(draft).toMatch(/Status\s+Draft/u);
  expect(draft).toMatch(/Deliver to\s+Rua das Flores 12\s+Lisboa\s+1200-195/u);
  expect(draft).toMatch(/Supplier\s+Bebidas Lda\s+orders@bebidas\.example\s+PT NIF: 509123456/u);
  expect(draft).toMatch(/Cola · C-24\s+48 pc\s+€20\.00/u);
  expect(draft).toMatch(/Lemons\s+2\.5 kg\s+€3\.00/u);
  expect(draft).toContain("Quoted total: €23.00");
  expect(draft).not.toContain("Issuing records");
  expect(draft).not.toContain("Issued on");

  await press(page, "Issue order");
  await expect(panel.getByText("Issued").first()).toBeVisible();
  // The page the supplier gets carries the day it was issued.
  const issued = await documentText(page);
  expect(issued).toMatch(/Status\s+Issued\s+Issued on\s+\d\d\.\d\d\.\d{4}/u);
  expect(issued).not.toContain("Issuing records");
  await press(page, "Receive");
  const receiving = dialogOf(page);
  await receiving.getByRole("listitem", { name: "Cola" }).getByRole("button").click();
  line = dialogOf(page);
  await line.getByLabel("Packs", { exact: true }).fill("3");
  await expect(line.getByRole("button", { name: "Done" })).toBeEnabled();
  await press(line, "Done");
  await expect(receiving.getByText("More than is outstanding")).toBeVisible();
  await expect(receiving.getByRole("button", { name: "Receive" })).toBeDisabled();
  await receiving.getByRole("listitem", { name: "Cola" }).getByRole("button").first().click();
  await dialogOf(page).getByLabel("Packs", { exact: true }).fill("1");
  await press(dialogOf(page), "Done");
  await receiving.getByLabel("Lot / batch").fill("L-9");
  await receiving.getByLabel("Reference").fill("DN-301");
  await shots(page, "purchasing-receive");
  await press(receiving, "Receive");
  await expect(receiving).toBeHidden();
  await expect(panel).toContainText("Outstanding: 24 pc / 48 pc");
  await expect(page.getByRole("list", { name: "Deliveries" })).toContainText("DN-301Cola: 24 pc");
  expect(
    (await venue.invoke<StockUnitView[]>("inventory_stock")).find(({ id }) => id === cola)?.onHandMilli,
  ).toBe(30000);

  // Taken back, the delivery is outstanding again.
  await page
    .getByRole("list", { name: "Deliveries" })
    .getByRole("button", { name: "Reverse delivery" })
    .click();
  await press(page.getByRole("alertdialog"), "Reverse delivery");
  await expect(page.getByRole("list", { name: "Deliveries" })).toContainText("Reversed");
  await expect(panel).toContainText("Outstanding: 48 pc / 48 pc");

  await press(page, "Receive");
  await dialogOf(page).getByRole("listitem", { name: "Cola" }).getByRole("button").click();
  await dialogOf(page).getByLabel("Packs", { exact: true }).fill("1");
  await press(dialogOf(page), "Done");
  await press(dialogOf(page), "Receive");
  await expect(panel).toContainText("Outstanding: 24 pc / 48 pc");

  await press(page, "Close outstanding balance");
  const closing = dialogOf(page);
  await expect(closing.getByRole("button", { name: "Close outstanding balance" })).toBeDisabled();
  await closing.getByLabel("Reason for closing the remaining quantity").fill("The rest is out of stock");
  await press(closing, "Close outstanding balance");
  await expect(closing).toBeHidden();
  await expect(panel).toContainText("Undelivered: 24 pc / 48 pc");
  await expect(panel).toContainText("Reason for closing the remaining quantity: The rest is out of stock");
  await expect(page.getByRole("button", { name: "Receive" })).toHaveCount(0);
  await shots(page, "purchasing-closed");
  expect((await book(venue)).orders).toMatchObject([
    { status: "closed", closureNote: "The rest is out of stock" },
  ]);
});

test("an order of at most 200 lines, a refusal that keeps the editor, and what a buyer who may only look sees", async ({
  page,
  venue,
}) => {
  const { cola } = await setUp(venue);
  const supplier = await saveSupplier(venue, "Mercado Central");
  // 201 units that each want ordering.
  const names = Array.from({ length: 201 }, (_, index) => `Spice ${String(index + 1).padStart(3, "0")}`);
  for (const name of names) await venue.submit("inventory.track", { name, unit: "g" });
  const spices = (await venue.invoke<StockUnitView[]>("inventory_stock")).filter(({ name }) =>
    name?.startsWith("Spice"),
  );
  await venue.submit("inventory.receive", {
    lines: spices.map(({ id }) => ({ stockUnitId: id, qtyMilli: 1000 })),
  });
  for (const { id } of spices)
    await venue.submit("inventory.update_unit", { stockUnitId: id, reorderMilli: 2000, parMilli: 5000 });

  await signIn(page, venue, "manager", "/purchasing");
  // Without a supplier that is not archived there is nobody to order from.
  const suppliers = page.getByRole("list", { name: "Suppliers" });
  await suppliers.getByRole("button", { name: "Archive" }).click();
  await expect(suppliers).toContainText("Mercado Central · Archived");
  await expect(page.getByRole("button", { name: "New purchase order" })).toBeDisabled();
  await suppliers.getByRole("button", { name: "Restore" }).click();
  await press(page.getByRole("alertdialog"), "Restore");
  await expect(page.getByRole("button", { name: "New purchase order" })).toBeEnabled();

  await press(page, "New purchase order");
  const editor = dialogOf(page);
  await press(editor, "Add items needing reorder");
  await expect(editor.getByText("202 of at most 200 lines")).toBeVisible();
  await expect(editor.getByRole("button", { name: "Save" })).toBeDisabled();
  const lines = editor.getByRole("list", { name: "Lines" }).getByRole("listitem");
  await lines.first().getByRole("button", { name: "Remove" }).click();
  await lines.first().getByRole("button", { name: "Remove" }).click();
  await expect(editor.getByText("200 of at most 200 lines")).toBeVisible();
  await editor.getByLabel("Reference").fill("BIG-1");
  await press(editor, "Save");
  await expect(editor).toBeHidden();
  const saved = (await book(venue)).orders[0];
  expect(saved?.lines).toHaveLength(200);

  // Someone else changes the draft meanwhile: the editor says so and keeps what was typed.
  await press(page.getByRole("region", { name: "Purchase order", exact: true }), "Edit");
  await dialogOf(page).getByLabel("Note").fill("Call before noon");
  await venue.submit("purchasing.order_save", {
    id: saved?.id ?? "",
    expectedRevision: 1,
    supplierId: supplier.id,
    reference: "BIG-2",
    note: "",
    lines: saved?.lines.slice(0, 1) ?? [],
  });
  await press(dialogOf(page), "Save");
  await expect(page.getByText("this document changed — reload before saving")).toBeVisible();
  await expect(dialogOf(page).getByLabel("Note")).toHaveValue("Call before noon");
  await press(dialogOf(page), "Cancel");

  // Issued, with a price, for the buyer who may only look.
  await venue.submit("purchasing.order_save", {
    id: saved?.id ?? "",
    expectedRevision: 2,
    supplierId: supplier.id,
    reference: "BIG-2",
    note: "",
    lines: [
      {
        id: crypto.randomUUID(),
        supplierSku: null,
        stockUnitId: cola,
        name: "Cola",
        measure: "pc",
        qtyMilli: 24000,
        packMilli: null,
        unitCostMinor: 50,
        packCostMinor: null,
      },
    ],
  });
  await venue.submit("purchasing.order_transition", {
    id: saved?.id ?? "",
    expectedRevision: 3,
    status: "issued",
  });
  const roles = await venue.invoke<{ role: string; bundle: string | null; grants: string[] }[]>("get_roles");
  await venue.invoke("set_roles", {
    entries: roles.map((entry) =>
      entry.role === "waiter"
        ? { ...entry, bundle: null, grants: ["purchasing.read", "inventory.read"] }
        : entry,
    ),
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  await signIn(page, venue, "waiter", "/purchasing");
  await page.getByRole("list", { name: "Purchase orders" }).getByRole("button", { name: /BIG-2/ }).click();
  await expect(page.getByRole("heading", { name: "BIG-2" })).toBeVisible();
  for (const act of [
    "New supplier",
    "New purchase order",
    "Edit",
    "Issue order",
    "Cancel order",
    "Receive",
    "Close outstanding balance",
    "Archive",
  ])
    await expect(page.getByRole("button", { name: act, exact: true })).toHaveCount(0);
  await expect(page.getByText("Quoted total")).toHaveCount(0);
  await shots(page, "purchasing-read-only");
  const document = await documentText(page);
  expect(document).toMatch(/Cola\s+24 pc\s*\n/u);
  expect(document).not.toContain("Quoted total");
  expect(document).not.toContain("12.00");
});

test("Supply shows where the venue is, and goes away when it is switched off", async ({ page, venue }) => {
  await venue.configure({ "supply.enabled": "true" });
  await signIn(page, venue, "manager", "/supply");
  await expect(page.getByText("Coming soon")).toBeVisible();
  await expect(page.getByText("Add your city to show which area suppliers would serve.")).toBeVisible();
  await press(page, "Add the city");
  await page.getByLabel("City").fill("  Lisboa ");
  await shots(page, "supply-settings");
  await press(page, "Save");
  await expect(page.getByText("All changes saved")).toBeVisible();
  expect(await venue.setting("supply.city")).toBe("Lisboa");
  await page.getByRole("link", { name: "Supply" }).click();
  await expect(page.getByText("Lisboa, Portugal")).toBeVisible();
  await expect(page.getByText("No suppliers are available yet.")).toBeVisible();
  await shots(page, "supply");
});

test("Purchasing is switched on from its settings, and its screen and entry follow", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await signIn(page, venue, "manager", "/purchasing");
  await expect(page.getByText(/^Turning Purchasing off hides its screens/u)).toBeVisible();
  await expect(page.getByRole("link", { name: "Purchasing" })).toHaveCount(0);
  await page.goto(`${venue.url}/settings/purchasing`);
  await page.getByRole("switch", { name: "Enable Purchasing" }).click();
  await expect.poll(() => venue.setting("purchasing.enabled")).toBe("true");
  await shots(page, "purchasing-settings");
  await page.getByRole("link", { name: "Purchasing" }).click();
  await expect(
    page.getByText("No purchase orders yet. Add a supplier, then prepare your first order."),
  ).toBeVisible();
});

test("a French order's outstanding line is written as French writes it", async ({ page, venue }) => {
  const { cola } = await setUp(venue);
  await venue.configure({ locale: { uiLanguage: "fr" } });
  const supplier = await saveSupplier(
    venue,
    "Bebidas Lda",
    { id: "a7d1c2e0-0000-4000-8000-000000000001" },
    venue.staff.manager.id,
  );
  const line = {
    id: "a7d1c2e0-0000-4000-8000-000000000002",
    stockUnitId: cola,
    name: "Cola",
    supplierSku: null,
  };
  await venue.submit(
    "purchasing.order_save",
    {
      id: "a7d1c2e0-0000-4000-8000-000000000003",
      expectedRevision: 0,
      supplierId: supplier.id,
      reference: "PO-7",
      note: "",
      lines: [
        {
          ...line,
          measure: "pc",
          qtyMilli: 24000,
          packMilli: null,
          unitCostMinor: null,
          packCostMinor: null,
        },
      ],
    },
    venue.staff.manager.id,
  );
  await signIn(page, venue, "manager", "/purchasing");
  await page.getByRole("button", { name: /PO-7/u }).first().click();
  const panel = page.getByRole("region", { name: "Bon de commande", exact: true });
  expect(await panel.getByText(/^Reste à livrer/u).textContent()).toBe(
    "Reste à livrer\u00a0: 24 pce / 24 pce",
  );
});
