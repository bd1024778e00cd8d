import type { StockUnitView } from "@/native/bindings.gen";
import { choose, press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";

test("on a phone a shelf row says what its one figure is, or that nothing is counted yet", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await venue.submit("inventory.track", { name: "Lemons", unit: "kg" });
  await venue.submit("inventory.track", { name: "Napkins" });
  const units = () => venue.invoke<StockUnitView[]>("inventory_stock");
  const lemons = (await units()).find(({ name }) => name === "Lemons");
  if (!lemons) throw new Error("Lemons are not tracked");
  await venue.submit("inventory.receive", { lines: [{ stockUnitId: lemons.id, qtyMilli: 3000 }] });

  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, venue, "manager", "/inventory");
  await expect(page.getByRole("button", { name: /Lemons/u })).toContainText(/3 kg\s*Available/u);
  await expect(page.getByRole("button", { name: /Napkins/u })).toContainText("Not counted yet");
  await shots(page, "stock-shelf-phone");
});

test("a product whose tracking stopped can be tracked again from Track something, and a live one cannot", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "sparkling-water" });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "tote-bag" });
  await venue.submit("inventory.untrack", { stockUnitId: "item:house:sparkling-water" });

  await signIn(page, venue, "manager", "/inventory");
  const dialog = page.getByRole("dialog");
  await press(page, "More");
  await page.getByRole("menuitem", { name: "Track something…" }).click();
  await choose(page, "Product", "Tote bag");
  await expect(dialog.getByText("already tracked")).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Track" })).toBeDisabled();
  await choose(page, "Product", "Sparkling water");
  await expect(dialog.getByText("already tracked")).toHaveCount(0);
  await press(dialog, "Track");
  await expect(dialog).toBeHidden();
  await expect
    .poll(async () =>
      (await venue.invoke<StockUnitView[]>("inventory_stock")).find(
        ({ id }) => id === "item:house:sparkling-water",
      ),
    )
    .toMatchObject({ archivedAt: null });
  await expect(page.getByRole("button", { name: /^All/u })).toContainText("2");
});
