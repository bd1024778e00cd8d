import type { EventSearchResult, ExternalOrderView } from "@/native/bindings.gen";
import { expect, type Host, shots, signIn, test } from "./support";
import { type Delivery, receiveDelivery } from "./support/intake.ts";

const externalOrderId = "offer-1";
const PERSONAL = /Nino|555-0101|Rua Augusta|Giorgi/;

const OFFER = {
  externalOrderId,
  platform: "direct",
  displayCode: "A7",
  paymentType: "prepaid",
  customerName: "Nino",
  customerPhone: "555-0101",
  customerNote: "Ask for Nino",
  deliveryAddress: { street: "Rua Augusta 3" },
  items: [{ externalId: "1", name: "Espresso", qty: 2, unitPriceMinor: 220, modifiers: [] }],
  totalMinor: 440,
} satisfies Delivery;

async function whatItHolds(device: Host): Promise<string> {
  const log = await device.invoke<EventSearchResult>("event_log", { types: [] });
  const order = await device.invoke<ExternalOrderView | null>("get_external_order", { externalOrderId });
  return JSON.stringify([log, order]);
}

test("a terminal reports on a platform order, and forgets its customer when the master does", async ({
  page,
  venue,
  pair,
}) => {
  const terminal = await pair();
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await receiveDelivery(venue, OFFER);
  await venue.submit("external_order.accept", { externalOrderId });
  await venue.submit("external_order.courier_assign", { externalOrderId, courierName: "Giorgi" });
  await expect.poll(() => whatItHolds(terminal)).toMatch(/Giorgi/);

  await signIn(page, terminal, "owner", "/reports");
  await expect(page.getByRole("group", { name: "Gross revenue", exact: true })).toContainText("€4.40");
  await page.getByRole("tab", { name: "Log" }).click();
  await expect(page.getByRole("button", { name: "direct · A7" })).toBeVisible();

  await expect(terminal.submit("external_order.cancel", { externalOrderId })).rejects.toThrow(
    "only the master intake service",
  );
  await venue.submit("external_order.cancel", { externalOrderId });
  await venue.submit("external_order.redact", { externalOrderId });
  await expect.poll(() => whatItHolds(terminal)).toMatch(/external_order\.redacted/);
  expect(await whatItHolds(terminal)).not.toMatch(PERSONAL);
});

test("a refused order's reason is shown in German, and kept as the platform was told it", async ({
  page,
  venue,
}) => {
  await venue.configure({ "intake.enabled": "true", locale: { uiLanguage: "de" } });
  await receiveDelivery(venue, OFFER);
  // What the board's reason sends: the platform is told in English, whatever the screen's language.
  await venue.submit("external_order.reject", { externalOrderId, reason: "Item out of stock" });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("tab", { name: "Verlauf" }).click();
  await page.getByRole("button", { name: /#A7 Nino .* Abgelehnt/ }).click();
  const details = page.getByRole("dialog", { name: /#A7/ });
  await expect(details.getByText("Vom Betrieb abgelehnt — Artikel nicht vorrätig")).toBeVisible();
  await expect(details.getByText(/Item out of stock/)).toHaveCount(0);
  await shots(page, "delivery-rejected-reason-de");
  const kept = await venue.invoke<ExternalOrderView | null>("get_external_order", { externalOrderId });
  expect(kept?.endReason).toBe("Item out of stock");
});
