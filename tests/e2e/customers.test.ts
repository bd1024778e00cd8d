import type { Page } from "@playwright/test";
import type { CustomerFields, CustomerListView } from "@/native/bindings.gen";
import { choose, press } from "./support/controls.ts";
import { expect, type Host, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";
import { button, ordersOf, Till } from "./support/till.ts";

/** Anna Maria Eriksson, born on 12 August 1974. */
const PASSPORT =
  "P<D<<ERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36D<<7408122F1204159ZE184226B<<<<<10\n";

/** A check digit of the machine-readable zone. */
const checkDigit = (text: string) =>
  [...text].reduce((sum, sign, at) => sum + (Number.parseInt(sign, 36) || 0) * ([7, 3, 1][at % 3] ?? 0), 0) %
  10;

/** The same passport with another birth date, "YYMMDD", or "<<<<<<" for none. */
function passportOf(born: string): string {
  const [number, birth, expiry, personal] = ["L898902C3", born, "320415", "<".repeat(14)].map(
    (field) => `${field}${checkDigit(field)}`,
  );
  const fields = `${number}${birth}${expiry}${personal}`;
  return `P<D<<ERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n${number}D<<${birth}F${expiry}${personal}${checkDigit(fields)}\n`;
}

/** A scanner is a keyboard that ends each line with Enter. */
const scan = (page: Page, text: string) => page.keyboard.type(text);

async function register(host: Host, fields: CustomerFields) {
  const { events } = await host.submit("customer.create", { fields });
  return (events[0] as { payload: { customerId: string } }).payload.customerId;
}

async function customersOf(host: Host) {
  return (await host.invoke<CustomerListView>("customers_list", { includeArchived: true })).items;
}

test.beforeEach(({ venue }) => venue.configure({ "customers.enabled": "true" }));

test("a customer is added from a search, checked, changed, archived and followed to their orders", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "customers.idCheck": "require",
    "customers.groups": { groups: [{ id: "trade", name: "Trade" }] },
  });
  const company = { kind: "company", displayName: "Atelier Norte", idNumber: "501964843", vatPayer: "yes" };
  const customerId = await register(venue, company);
  await ringUp(venue, { customerId, items: { espresso: 4 } });
  await ringUp(venue, { items: { fries: 1 } });
  await signIn(page, venue, "manager", "/customers");
  const dialog = page.getByRole("dialog").last();

  await page.getByRole("searchbox").fill("+351 912 345 678");
  await shots(page, "customers-quick-add");
  await press(page, "New customer with this phone");
  await dialog.getByLabel("Name", { exact: true }).fill(" Rui Costa ");
  await dialog.getByLabel("ID number").fill("123456780");
  await expect(dialog).toContainText("This is not a valid ID number.");
  await expect(button(dialog, "Save")).toBeDisabled();
  await shots(page, "customer-form");
  await dialog.getByLabel("ID number").fill("123456789");
  await choose(page, "VAT treatment", "VAT exempt");
  await press(dialog, "Save");
  await expect(button(page, "Rui Costa")).toContainText("VAT exempt");

  await page.getByRole("searchbox").clear();
  await button(page, "Atelier Norte").click();
  await press(dialog, "Edit");
  await choose(page, "Group", "Trade");
  await dialog.getByLabel("VAT number").fill("PT1");
  await expect(dialog).toContainText("This does not look like a valid VAT number.");
  await press(dialog, "Save");
  await expect(dialog).toContainText("GroupTrade");
  await shots(page, "customer");
  await press(dialog, "Archive");
  await press(page.getByRole("alertdialog"), "Archive");
  await expect(button(dialog, "Restore")).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByText("1 of 1 shown")).toBeVisible();
  await press(page, "Show archived");
  await shots(page, "customers");

  await button(page, "Atelier Norte").click();
  await dialog.getByRole("tab", { name: "Activity" }).click();
  await expect(dialog).toContainText("Open orders1");
  await press(dialog, "Orders…");
  await expect(page.getByRole("button", { name: /^#\d/ })).toHaveText([/Atelier Norte/]);
  expect((await customersOf(venue)).map(({ fields }) => fields)).toEqual([
    {
      kind: "individual",
      displayName: "Rui Costa",
      country: "PT",
      idNumber: "123456789",
      phone: "+351 912 345 678",
      vatTreatment: "exempt",
    },
    { ...company, groupId: "trade", vatNumber: "PT1", vatTreatment: "standard" },
  ]);
});

test("the form warns of a malformed e-mail and takes a birth date as the venue writes dates", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "manager", "/customers");
  const dialog = page.getByRole("dialog").last();
  await press(page, "New customer");
  await dialog.getByLabel("Name", { exact: true }).fill("João Silva");
  await dialog.getByLabel("E-mail").fill("joao@@bad");
  await expect(dialog).toContainText("This does not look like an e-mail address. It is saved as it stands.");

  const born = dialog.getByLabel("Date of birth");
  await expect(born).toHaveAttribute("placeholder", "DD.MM.YYYY");
  for (const [typed, problem] of [
    ["31.02.1990", "Type the date as DD.MM.YYYY."],
    ["12/24/1990", "Type the date as DD.MM.YYYY."],
    ["24.12.2990", "A date of birth cannot be in the future."],
  ] as const) {
    await born.fill(typed);
    await expect(dialog.getByRole("alert")).toHaveText(problem);
    await expect(button(dialog, "Save")).toBeDisabled();
  }
  await shots(page, "customer-form-checks");
  await born.fill("24.12.1990");
  await expect(dialog.getByRole("alert")).toBeHidden();
  await dialog.getByLabel("E-mail").click();
  await expect(born).toHaveValue("24.12.1990");
  await press(dialog, "Save");
  await button(page, "João Silva").click();
  await expect(dialog).toContainText("Date of birth24.12.1990");
  expect((await customersOf(venue)).map(({ fields }) => fields)).toMatchObject([
    { displayName: "João Silva", email: "joao@@bad", birthDate: "1990-12-24" },
  ]);

  // A venue that writes its dates the American way has them typed so.
  await venue.configure({ locale: { uiLanguage: "en", dateFormat: "MM/DD/YYYY" } });
  await press(dialog, "Edit");
  await expect(born).toHaveValue("12/24/1990");
  await born.fill("7/4/1990");
  await press(dialog, "Save");
  await expect(dialog).toContainText("Date of birth07/04/1990");
});

test("at the till a scanned passport makes a customer, finds her again and answers the age check", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "manager");
  const till = new Till(page);
  const { dialog } = till;

  await till.openTakeAway();
  await press(till.order, "Attach a customer");
  await dialog.getByRole("searchbox").click();
  await scan(page, PASSPORT);
  await expect(dialog).toContainText("No customer has the ID number L898902C3.");
  await shots(page, "customer-picker");
  await press(dialog, "Create from this document");
  await expect(dialog.getByLabel("Date of birth")).toHaveValue("12.08.1974");
  await press(dialog, "Save");
  await expect(till.order).toContainText("Anna Maria Eriksson");

  await press(till.order, "Detach the customer");
  await press(till.order, "Attach a customer");
  await dialog.getByRole("searchbox").click();
  await scan(page, PASSPORT);
  await expect(till.order).toContainText("Anna Maria Eriksson");
  await till.tap("Douro red");
  await expect(page.getByText("Age check cleared by the scanned ID (18+).")).toBeVisible();
  expect(await customersOf(venue)).toMatchObject([{ fields: { country: "DE", idNumber: "L898902C3" } }]);
});

test("at the till the picker shows a customer's ID number and phone only to whoever may read the customers", async ({
  page,
  venue,
}) => {
  await register(venue, {
    kind: "individual",
    displayName: "Lela Beridze",
    idNumber: "01001012345",
    phone: "+995 555 0142",
  });
  for (const [who, reads] of [
    ["manager", true],
    ["cashier", false],
  ] as const) {
    await signIn(page, venue, who);
    const till = new Till(page);
    await till.openTakeAway();
    await press(till.order, "Attach a customer");
    await till.dialog.getByRole("searchbox").fill("Lela");
    await expect(till.dialog.getByText("Lela Beridze")).toBeVisible();
    for (const detail of ["01001012345", "+995 555 0142"])
      await expect(till.dialog.getByText(detail, { exact: false })).toHaveCount(reads ? 1 : 0);
    await shots(page, `customer-picker-${who}`);
    await till.dialog.getByText("Lela Beridze").click();
    await expect(till.order).toContainText("Lela Beridze");
  }
});

test("the age check reads the document scanned while it is open, and no Enter of it presses a button", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "cashier");
  const till = new Till(page);
  await till.openTakeAway();
  await till.tap("Douro red");
  await expect(till.dialog).toContainText("Or scan their passport");

  await button(till.dialog, "Known guest").focus();
  await scan(page, PASSPORT.replace("740812", "740813"));
  await page.waitForTimeout(500);
  await scan(page, passportOf("150301"));
  await expect(till.dialog).toContainText("The scanned document does not clear 18+.");
  await page.waitForTimeout(500);
  await scan(page, passportOf("<<<<<<"));
  await expect(till.dialog).toContainText("The scanned document carries no birth date.");
  await expect(till.dialog).toContainText("Age check — 18+");
  await page.waitForTimeout(500);
  await scan(page, PASSPORT);
  await till.expectTotal("€5.20");
  expect(await ordersOf(venue)).toMatchObject([{ ageVerifiedMethod: "id_document" }]);
});

test("the settings keep a sound pattern and named groups only", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/customers");
  const stored = async (key: string) => JSON.parse((await venue.setting(key)) ?? "null");

  await page.getByRole("tab", { name: "ID numbers" }).click();
  await choose(page, "Individuals", "A pattern of our own");
  await page.getByLabel("Pattern").fill("M)(");
  await page.getByLabel("In words").fill("M and six digits");
  await expect(page.getByText("This is not a valid pattern")).toBeVisible();
  await shots(page, "customers-settings");
  expect(await stored("customers.idShape")).toBeNull();
  await page.getByLabel("Pattern").fill("M\\d{6}");
  await choose(page, "Companies", "Another country");
  await choose(page, "Country", "Georgia");
  await expect
    .poll(() => stored("customers.idShape"))
    .toEqual({
      individual: { by: "custom", pattern: "M\\d{6}", hint: "M and six digits" },
      company: { by: "country", country: "GE" },
    });

  await page.getByRole("tab", { name: "Groups" }).click();
  await press(page, "Add group");
  await expect(page.getByText("a group needs a name")).toBeVisible();
  await page.getByLabel("Name of a new group").fill("Trade");
  await press(page, "Add group");
  await page.getByLabel("Group name").fill("Wholesale");
  await page.keyboard.press("Enter");
  await expect.poll(() => stored("customers.groups")).toMatchObject({ groups: [{ name: "Wholesale" }] });
  await press(page, "Remove group");
  await press(page.getByRole("alertdialog"), "Remove group");
  await expect.poll(() => stored("customers.groups")).toEqual({ groups: [] });
});
