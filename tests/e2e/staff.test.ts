import type { StaffView } from "@/native/bindings.gen";
import { expect, shots, signIn, test } from "./support";
import { choose, press } from "./support/controls";

test("a role edit changes what its people may open", async ({ page, venue }) => {
  await signIn(page, venue, "waiter", "/settings");
  await expect(page.getByText("Preferences")).toBeVisible();
  await expect(page.getByText("Charges & discounts")).toBeHidden();

  await signIn(page, venue, "owner", "/settings/staff");
  await page.getByRole("tab", { name: "Roles" }).click();
  await shots(page, "roles");
  await page.getByRole("button", { name: /^Waiter/ }).click();
  const editor = page.getByRole("dialog");
  await expect(editor.getByRole("button", { name: "Remove" })).toBeDisabled();
  await editor.getByRole("radio", { name: "Custom" }).click();
  await editor.getByRole("button", { name: /^Venue/ }).click();
  await editor.getByRole("group", { name: "Payments and charges" }).getByLabel("Change").click();
  await shots(page, "role-editor");
  await press(editor, "Save");
  await expect(page.getByText("Roles saved")).toBeVisible();

  await signIn(page, venue, "waiter", "/settings");
  await expect(page.getByText("Charges & discounts")).toBeVisible();
  await expect(page.getByText("Identity", { exact: true })).toBeHidden();
});

test("people are added, lose their PIN only to the right PIN, and are deactivated", async ({
  page,
  venue,
}) => {
  const member = async (name: string) =>
    (await venue.invoke<StaffView[]>("get_staff")).find((each) => each.name === name);
  await signIn(page, venue, "owner", "/settings/staff");
  await press(page, "Add staff");
  await page.getByLabel("Name").fill(" Rui Costa ");
  await choose(page, "Role", "Cashier");
  await press(page, "Add");
  await expect(page.getByRole("row", { name: /Rui Costa/ })).toContainText("No PIN yet");
  await shots(page, "roster");

  await page.getByRole("row", { name: /Chloe Tan/ }).click();
  await shots(page, "member");
  await press(page, "Reset PIN");
  await page.keyboard.type("9999\n");
  await expect(page.locator("[data-type=error]")).toBeVisible();
  expect(await member("Chloe Tan")).toMatchObject({ hasPin: true });
  await page.keyboard.type(`${venue.staff.owner.pin}\n`);
  await expect(page.getByRole("dialog", { name: "Chloe Tan", exact: true })).toContainText("No PIN yet");

  await press(page, "Deactivate");
  await press(page.getByRole("alertdialog"), "Deactivate");
  await expect(page.getByRole("dialog")).toBeHidden();
  await expect(page.getByRole("row", { name: /Chloe Tan/ })).toBeHidden();
  expect(await member("Chloe Tan")).toMatchObject({ active: false, hasPin: false });
});

test("a name already on the roster is said before a second one is added, and a missing answer is said beside Add", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/staff");
  await press(page, "Add staff");
  const dialog = page.getByRole("dialog");
  const add = (name: string | RegExp) => dialog.getByRole("button", { name, exact: true });
  await expect(add("Add")).toBeDisabled();
  await expect(dialog).toContainText("Type their name to add them.");
  await dialog.getByLabel("Name").fill("chloe  tan");
  await expect(dialog).toContainText("Choose a role to add them.");
  await expect(dialog).toContainText("Chloe Tan already works here.");
  await choose(page, "Role", "Cashier");
  await expect(dialog).not.toContainText("Choose a role to add them.");
  await shots(page, "staff-namesake");
  await add("Add anyway").click();
  await expect(dialog).toBeHidden();
  const namesakes = (await venue.invoke<StaffView[]>("get_staff")).filter(
    ({ name }) => name.toLowerCase().replace(/\s+/g, " ") === "chloe tan",
  );
  expect(namesakes).toHaveLength(2);
});

test("a role that only deactivated people carry cannot be removed, and one nobody carries can", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/staff");
  await page.getByRole("tab", { name: "Roles" }).click();
  for (const name of ["Bar Staff", "Runner"]) {
    await press(page, "Add role");
    await page.getByRole("dialog").getByLabel("Name").fill(name);
    await press(page.getByRole("dialog"), "Save");
    await expect(page.getByRole("dialog")).toBeHidden();
  }
  await venue.invoke("staff_create", { name: "Ana Reis", role: "bar_staff", actorStaffId: venue.staffId });
  const { id } = (await venue.invoke<StaffView[]>("get_staff")).find(({ name }) => name === "Ana Reis") ?? {};
  const update = { id, name: null, role: null, avatarUrl: null, actorStaffId: venue.staffId };
  await venue.invoke("staff_update", { ...update, active: false });

  await page.getByRole("button", { name: /^Bar Staff/ }).click();
  const editor = page.getByRole("dialog");
  await expect(editor).toContainText("Deactivated staff still carry this role.");
  await expect(editor.getByRole("button", { name: "Remove" })).toBeDisabled();
  await venue.invoke("staff_update", { ...update, active: true });
  await expect(editor).toContainText("1 person carries this role.");
  await expect(editor.getByRole("button", { name: "Remove" })).toBeDisabled();
  await press(editor, "Cancel");

  await page.getByRole("button", { name: /^Runner/ }).click();
  await press(page.getByRole("dialog"), "Remove");
  await press(page.getByRole("alertdialog"), "Remove");
  await expect(page.getByRole("button", { name: /^Runner/ })).toBeHidden();
  // The list lets the role go as the removal is sent; the roles are read once it has been stored.
  const roles = async () => (await venue.invoke<{ role: string }[]>("get_roles")).map(({ role }) => role);
  await expect.poll(roles).not.toContain("runner");
  expect(await roles()).toEqual(expect.arrayContaining(["bar_staff"]));
});
