import type { StockUnitView } from "@/native/bindings.gen";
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
