import type { Locator } from "@playwright/test";
import { press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";

const PLACES = ["Table 2", "Window", "Table t-9"];

/** Each table's order, by its place alone or, to be handed over, after its number. Never "Table Table 2". */
async function expectPlaces(within: Locator, handedOver = false) {
  for (const place of PLACES) {
    const order = handedOver
      ? within.getByRole("checkbox", { name: new RegExp(`^#\\d+\\W+${place} 1 line`) })
      : within.getByText(place, { exact: true });
    await expect(order).toHaveCount(1);
  }
  await expect(within).not.toContainText(/Table (Table|Window)/);
}

const table = (id: string, name: string | undefined) => ({ id, zone: "hall", name, seats: 4, active: true });

test("a table reads as its name, and as its number only where it has none, wherever its orders are listed", async ({
  page,
  venue,
}) => {
  // As the floor editor names them, as a venue renames one, and one that came without a name.
  await venue.configure({
    tables: [table("t-2", "Table 2"), table("w", "Window"), table("t-9", undefined)],
  });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  for (const tableId of ["t-2", "w", "t-9"]) await ringUp(venue, { tableId, items: { espresso: 1 } });

  await signIn(page, venue, "owner", "/orders");
  await expectPlaces(page.getByRole("main"));
  await shots(page, "orders-named-tables");

  await page.getByRole("link", { name: "Register" }).click();
  await press(page, "Close register");
  const dialog = page.getByRole("dialog");
  await expectPlaces(dialog);
  await dialog.getByRole("button", { name: "Close" }).first().click();

  await press(page, "Log out");
  await expectPlaces(dialog, true);
  await shots(page, "handover-named-tables");
});
