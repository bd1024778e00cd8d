import { expect, shots, signIn, test } from "./support/index.ts";
import { button, ordersOf, Till } from "./support/till.ts";

test("a line's note is written and removed at the till, and the line's note is cleared", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await signIn(page, venue, "cashier");
  const till = new Till(page);
  await till.openTable("2", 2);
  await till.tap("Cortado");

  await button(await till.controlsOf("Cortado"), "Note").click();
  await button(till.dialog, "Rush").click();
  await button(till.dialog, "Save").click();
  await expect(till.line("Cortado")).toHaveText([/^1CortadoRush/]);
  expect((await ordersOf(venue))[0]?.items[0]?.note).toBe("Rush");

  await button(await till.controlsOf("Cortado"), "Note").click();
  await expect(till.dialog.getByRole("textbox")).toHaveValue("Rush");
  await shots(page, "line-note-saved");
  await button(till.dialog, "Remove").click();
  await expect(till.dialog).toBeHidden();
  await expect(till.line("Cortado")).not.toContainText("Rush");
  expect((await ordersOf(venue))[0]?.items[0]?.note).toBe("");
  await shots(page, "line-note-removed");
});
