import { rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { OrderView, ReservationFields, ReservationView } from "@/native/bindings.gen";
import { closeNotices, press } from "./support/controls.ts";
import { DEMO_IDENTITY, type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { pdfText } from "./support/pdf.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { Till } from "./support/till.ts";

/** The venue's calendar day, which is what a booking's start is written in. */
const venueToday = () =>
  new Intl.DateTimeFormat("en-CA", { timeZone: DEMO_IDENTITY.timezone }).format(new Date());

async function book(venue: DemoVenue, fields: Partial<ReservationFields>) {
  const { events } = await venue.submit("reservation.create", {
    fields: { partyName: "Walk-in", startsAt: `${venueToday()}T20:00`, durationMin: 90, ...fields },
  });
  return (events[0] as { payload: { reservationId: string } }).payload.reservationId;
}

const bookingsOf = (venue: DemoVenue) =>
  venue.invoke<ReservationView[]>("reservations_list", { from: null, to: null, customerId: null });

const dialogOf = (page: Page) => page.getByRole("dialog").last();

test.beforeEach(({ venue }) => venue.configure({ "reservations.enabled": "true" }));

test("a booking seated onto a table of the plan opens its order", async ({ page, venue }) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await book(venue, {
    partyName: "Nakamura",
    startsAt: `${venueToday()}T20:00`,
    resources: [{ resourceKind: "table", resourceId: "3" }],
  });
  await signIn(page, venue, "manager", "/reservations");
  const dialog = dialogOf(page);

  await press(page, "New booking");
  await dialog.getByLabel("Name", { exact: true }).fill("  Ana Lopes ");
  await dialog.getByLabel("Guests").fill("3");
  await dialog.getByLabel("Time").fill("20:30");
  await press(dialog, "Choose on the plan");
  const plan = dialogOf(page).locator("[data-slot=floor-canvas]");
  await expect(plan.getByRole("button", { name: "3", exact: true })).toContainText("Booked");
  await plan.getByRole("button", { name: "3", exact: true }).click();
  await shots(page, "booking-picker");
  await press(dialogOf(page), "Done");
  await expect(dialog).toContainText("Also booked at this time: Hall: 3.");
  await dialog.getByLabel("Phone").fill("+351 912 000 111");
  await shots(page, "booking-form");
  await press(dialog, "Save");

  await expect(dialog.getByRole("heading")).toHaveText("Ana Lopes");
  await shots(page, "booking");
  // This device has no receipt printer, so the slip becomes a page in Downloads.
  const written = page.waitForResponse("**/invoke/downloads_write");
  await press(dialog, "More");
  await page.getByRole("menuitem", { name: "Print slip" }).click();
  const path: string = (await (await written).json()).data;
  // The slip as the roll would print it, under the booking's date and the time it was saved.
  expect(path).toMatch(new RegExp(`reservation-${venueToday()}-\\d{14}\\.pdf$`));
  expect(pdfText(path)).toMatch(/RESERVATION[\s\S]*Name +Ana Lopes[\s\S]*Thank you for your visit!/);
  rmSync(path);
  await expect(page.getByText("the slip was saved to Downloads as a PDF")).toBeVisible();
  await press(dialog, "Seat");
  const till = new Till(page);
  await expect(till.order.getByRole("heading")).toContainText("Table 3");
  await expect(page.getByText("Ana Lopes is seated")).toBeVisible();

  const seated = (await bookingsOf(venue)).find(({ fields }) => fields.partyName === "Ana Lopes");
  expect(seated).toMatchObject({
    status: "seated",
    fields: { partySize: 3, durationMin: 90, phone: "+351 912 000 111", startsAt: `${venueToday()}T20:30` },
  });
  const order = await venue.invoke<OrderView>("get_order", { orderId: seated?.orderId });
  expect(order).toMatchObject({ tableId: "3", guestCount: 3 });
});

test("the day is listed and drawn as lanes, a tap on a lane books it, and bookings end cancelled, missed or completed", async ({
  page,
  venue,
}) => {
  await venue.configure({ "customers.enabled": "true", "reservations.deposits": "true" });
  const { events } = await venue.submit("customer.create", {
    fields: { kind: "individual", displayName: "Rui Costa", phone: "+351 912 345 678" },
  });
  const customerId = (events[0] as { payload: { customerId: string } }).payload.customerId;
  await book(venue, {
    partyName: "Nakamura",
    partySize: 4,
    depositMinor: 2000,
    resources: [{ resourceKind: "table", resourceId: "3" }],
  });
  await book(venue, { partyName: "Sato", startsAt: `${venueToday()}T13:00` });
  await book(venue, {
    partyName: "Early",
    startsAt: `${venueToday()}T12:00`,
    resources: [{ resourceKind: "table", resourceId: "11" }],
  });
  await signIn(page, venue, "manager", "/reservations");
  const dialog = dialogOf(page);
  const rows = page.getByRole("button", { name: /^\d\d:\d\d–/ });

  await expect(rows).toHaveText([
    /^12:00–13:30Early.*Terrace: 11/,
    /^13:00–14:30Sato/,
    /^20:00–21:30Nakamura.*Party of 4.*Hall: 3.*Deposit €20\.00/,
  ]);
  await shots(page, "bookings");

  await page.getByRole("radio", { name: "Timeline" }).click();
  await expect(page.locator("[data-lane='table:3']")).toContainText("Nakamura");
  await expect(page.locator("[data-lane=unassigned]")).toContainText("Sato");
  await shots(page, "bookings-timeline");
  // The opening hours are 08:00 to 23:00, so the lanes begin at 07:00, two pixels a minute.
  await page.locator("[data-lane='table:2']").click({ position: { x: (14 * 60 + 4 - 7 * 60) * 2, y: 20 } });
  await expect(dialog.getByLabel("Time")).toHaveValue("14:00");
  await expect(dialog.getByRole("button", { name: "2", exact: true })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await dialog.getByLabel("Name", { exact: true }).fill("Ruiz");
  await dialog.getByLabel("Phone").fill("912345678");
  await expect(dialog).toContainText("Linked to Rui Costa, whose number this is.");
  await expect(dialog.getByLabel("Deposit", { exact: true })).toBeVisible();
  await press(dialog, "Save");
  await expect(dialog.getByRole("heading")).toHaveText("Ruiz");
  await page.keyboard.press("Escape");

  await page.getByRole("radio", { name: "List" }).click();
  await rows.filter({ hasText: "Sato" }).click();
  await press(dialog, "More");
  await page.getByRole("menuitem", { name: "Cancel booking" }).click();
  await dialogOf(page).getByLabel("Reason").fill("  ill ");
  await press(dialogOf(page), "Cancel booking");
  await expect(dialog.getByText("Cancelled")).toBeVisible();
  await page.keyboard.press("Escape");

  await closeNotices(page);
  await rows.filter({ hasText: "Early" }).click();
  await press(dialog, "More");
  await page.getByRole("menuitem", { name: "No-show" }).click();
  await press(page.getByRole("alertdialog"), "No-show");
  await expect(dialog.getByText("No-show", { exact: true })).toBeVisible();
  await page.keyboard.press("Escape");

  await rows.filter({ hasText: "Nakamura" }).click();
  await press(dialog, "More");
  await page.getByRole("menuitem", { name: "Mark completed" }).click();
  await expect(dialog.getByText("Completed", { exact: true })).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(rows.filter({ hasText: "Sato" })).toContainText("Cancelled");
  await shots(page, "bookings-ended");

  const byName = Object.fromEntries((await bookingsOf(venue)).map((each) => [each.fields.partyName, each]));
  expect(Object.fromEntries(Object.entries(byName).map(([name, { status }]) => [name, status]))).toEqual({
    Early: "no_show",
    Sato: "cancelled",
    Ruiz: "booked",
    Nakamura: "completed",
  });
  expect(byName.Ruiz?.fields).toMatchObject({
    startsAt: `${venueToday()}T14:00`,
    customerId,
    customerDisplayName: "Rui Costa",
    phone: "912345678",
    resources: [{ resourceKind: "table", resourceId: "2" }],
  });

  await page.goto(`${venue.url}/reservations?customer=${customerId}`);
  await expect(page.getByRole("heading", { name: "Bookings of Rui Costa" })).toBeVisible();
  await expect(rows).toHaveCount(0);
  await expect(page.getByRole("button", { name: /Ruiz/ })).toContainText("14:00–15:30");
  await shots(page, "bookings-customer");
});

test("the settings switch the book, keep one kind booked, and store a bad number of minutes as the default", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/reservations");
  await page.getByRole("checkbox", { name: "Staff" }).click();
  await expect.poll(() => venue.setting("reservations.bookableKinds")).toBe('["table","staff"]');
  await page.getByRole("checkbox", { name: "Tables" }).click();
  await expect.poll(() => venue.setting("reservations.bookableKinds")).toBe('["staff"]');
  await expect(page.getByRole("checkbox", { name: "Staff" })).toBeDisabled();

  await page.getByLabel("Default duration").fill("0");
  await page.keyboard.press("Enter");
  await expect.poll(() => venue.setting("reservations.defaultDurationMin")).toBe("90");
  await page.getByLabel("Timeline snap").fill("30");
  await page.keyboard.press("Enter");
  await expect.poll(() => venue.setting("reservations.slotMin")).toBe("30");
  await shots(page, "bookings-settings");

  await page.getByRole("switch", { name: "Reservations" }).click();
  await expect(page.getByText("Bookings are switched off. They are kept.")).toBeVisible();
  expect(await venue.setting("reservations.enabled")).toBe("false");
});

test("a booking's slip prints on this device's receipt printer", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await venue.configure({ printers: [networkPrinter("c1", "Counter", printer.port, ["receipt"])] });
    await book(venue, {
      partyName: "Nakamura",
      partySize: 4,
      note: "By the window, with a high chair for the youngest",
      resources: [{ resourceKind: "table", resourceId: "3" }],
    });
    await signIn(page, venue, "manager", "/reservations");
    await page.getByRole("button", { name: /Nakamura/ }).click();
    await press(dialogOf(page), "More");
    await page.getByRole("menuitem", { name: "Print slip" }).click();
    await expect(page.getByText("The slip was printed on Counter")).toBeVisible();
    await expect.poll(() => printer.jobs.length).toBe(1);
    const text = printer.jobs[0]?.toString("latin1") ?? "";
    expect(text).toContain(`${" ".repeat(18)}RESERVATION`);
    expect(text).toMatch(/Name {2,}Nakamura/);
    expect(text).toMatch(/Time {2,}20:00/);
    expect(text).toMatch(/Duration {2,}\d+ min/);
    expect(text).toMatch(/Guests {2,}4/);
    expect(text).toMatch(/Table {2,}Hall: 3/);
    expect(text).toContain("By the window, with a high chair");
    expect(text).toMatch(/Printed {2,}\d{4}-\d\d-\d\d \d\d:\d\d/);
    expect(text).toContain("Thank you for your visit!");
  } finally {
    printer.server.close();
  }
});
