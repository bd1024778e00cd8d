import type { Page } from "@playwright/test";
import type { OrderView, ReservationFields, ReservationView } from "@/native/bindings.gen";
import { press } from "./support/controls.ts";
import { DEMO_IDENTITY, type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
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
