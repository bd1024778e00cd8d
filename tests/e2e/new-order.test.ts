import type { RoleGrants } from "@/native/bindings.gen";
import { type DemoVenue, expect, shots, test } from "./support/index.ts";
import { button, cashierAtOpenTill, ordersOf } from "./support/till.ts";

/** Rewrites what the cashiers may do, as the owner would in the role editor. */
async function cashiersMay(venue: DemoVenue, grants: (roles: RoleGrants) => RoleGrants["grants"]) {
  const roles = await venue.invoke<RoleGrants[]>("get_roles");
  const defaultBundle = await venue.invoke<string>("get_roles_default");
  const entries = roles.map((role) =>
    role.role === "cashier" ? { ...role, bundle: null, grants: grants(role) } : role,
  );
  await venue.invoke("set_roles", { entries, defaultBundle, actorStaffId: venue.staff.owner.id });
}

test("a refused new order keeps its dialog open with what was typed, and says why in it", async ({
  page,
  venue,
}) => {
  const till = await cashierAtOpenTill(page, venue);
  await button(page, "New order").click();
  await till.dialog.getByRole("radio", { name: "Take-away" }).click();
  const name = till.dialog.getByRole("textbox", { name: "Customer name (optional)" });
  await name.fill("Ana Costa");

  // Meanwhile the manager takes order-taking away from cashiers.
  let standard: RoleGrants["grants"] = [];
  await cashiersMay(venue, ({ grants }) => {
    standard = grants;
    return grants.filter((grant) => grant !== "order.write");
  });
  await button(till.dialog, "Open order").click();

  await expect(till.dialog.getByRole("alert")).toContainText("Your account is not allowed to do that.");
  await expect(name).toHaveValue("Ana Costa");
  await expect(till.dialog.getByRole("radio", { name: "Take-away" })).toBeChecked();
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await shots(page, "new-order-refused");
  expect(await ordersOf(venue)).toEqual([]);

  // Given back, the same dialog opens the order as it was typed.
  await cashiersMay(venue, () => standard);
  await button(till.dialog, "Open order").click();
  await expect(till.dialog).toBeHidden();
  await expect(till.order.getByRole("heading")).toContainText("Ana Costa");
});
