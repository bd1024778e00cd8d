import { startFiscalDevice } from "../support/fiscal-device/index.ts";
import { press } from "./support/controls.ts";
import { DEMO_IDENTITY, type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";

async function inGeorgia(venue: DemoVenue, settings: Record<string, unknown> = {}) {
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE" },
    "venue.country": "GE",
    ...settings,
  });
}

async function stored(venue: DemoVenue, key: string) {
  return venue.invoke<string | null>("get_venue_config", { key });
}

test("the fiscal page sets up the device, keeps its password out of the venue's settings, and asks before turning off", async ({
  page,
  venue,
}) => {
  await inGeorgia(venue);
  await signIn(page, venue, "owner", "/settings/fiscal");
  await expect(page.getByText("Revenue Service of Georgia")).toBeVisible();
  // The hint says what the switch's own state means, not what the other would.
  const onHint = page.getByText(
    "Cash sales are registered on the device, and each close asks for its Z reading.",
  );
  await expect(page.getByText("Until then no close asks for a Z reading.", { exact: false })).toBeVisible();
  await expect(onHint).toHaveCount(0);
  await page.getByRole("switch", { name: "No fiscal device" }).click();
  await expect(onHint).toBeVisible();
  await page.getByRole("radio", { name: /Daisy fiscal device/ }).click();
  await expect(page.getByText("Bank integrated terminal")).toBeVisible();
  await expect(page.getByText("The banks’ ECR protocol documents are still outstanding.")).toBeVisible();
  await expect(page.getByText("eXpert SX, eXpert, FX-1300, Compact M")).toBeVisible();
  await expect(page.getByText("Fill in Serial port, Operator password first.")).toBeVisible();
  await expect(page.getByRole("button", { name: "Ask the device" })).toBeDisabled();

  await page.getByRole("textbox", { name: "Operator password" }).fill("4711");
  await press(page, "Keep");
  await expect(page.getByRole("textbox", { name: "Operator password" })).toHaveValue("");
  await expect(page.getByRole("textbox", { name: "Operator password" })).toHaveAttribute(
    "placeholder",
    "Stored on this device",
  );
  await shots(page, "fiscal-settings");
  await press(page, "Save");
  await expect.poll(() => stored(venue, "fiscal.path")).toBe('"daisy"');
  const device = JSON.parse((await stored(venue, "fiscal.device")) ?? "{}");
  expect(device).toMatchObject({ driverId: "daisy", ownerDeviceId: "master" });
  expect(JSON.stringify(device)).not.toContain("4711");

  await page.getByRole("switch", { name: "Uses a certified fiscal device" }).click();
  const dialog = page.getByRole("alertdialog");
  await expect(dialog.getByText("Stop registering sales with a fiscal device?")).toBeVisible();
  await shots(page, "fiscal-turn-off");
  await press(dialog, "Keep it on");
  await expect(page.getByRole("switch", { name: "Uses a certified fiscal device" })).toBeChecked();
});

test("turning it off with the register open and payments taken says so, and that tonight's close asks no Z", async ({
  page,
  venue,
}) => {
  await inGeorgia(venue, { "fiscal.path": '"manual"' });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await ringUp(venue, { items: { "house-burger": 1 }, paidBy: "card" });
  await signIn(page, venue, "owner", "/settings/fiscal");

  await page.getByRole("switch", { name: "Uses a certified fiscal device" }).click();
  const dialog = page.getByRole("alertdialog");
  await expect(dialog.getByText("The register is open.")).toBeVisible();
  await expect(dialog.getByText("Payments have been taken today.")).toBeVisible();
  await expect(dialog.getByText("Tonight's close will not ask for a Z reading.")).toBeVisible();
  await press(dialog, "Turn off");
  await expect(page.getByRole("switch", { name: "No fiscal device" })).not.toBeChecked();
  await press(page, "Save");
  await expect.poll(() => stored(venue, "fiscal.path")).toBe('"none"');
});

test("a password an older version kept in the venue's settings moves into the owner's secret store", async ({
  page,
  venue,
}) => {
  await inGeorgia(venue, {
    "fiscal.path": '"daisy"',
    "fiscal.device": { driverId: "daisy", settings: { port: "/dev/null", operatorPassword: "0000" } },
  });
  await signIn(page, venue, "owner", "/settings/fiscal");
  await expect.poll(async () => stored(venue, "fiscal.device")).not.toContain("operatorPassword");
  await expect(page.getByRole("textbox", { name: "Operator password" })).toHaveAttribute(
    "placeholder",
    "Stored on this device",
  );
});

test("asking the device shows what it answered, and what stops sales", async ({ page, venue }) => {
  const device = await startFiscalDevice({ passwords: { 1: "4711" } });
  try {
    await inGeorgia(venue, {
      "fiscal.path": '"daisy"',
      "fiscal.device": { driverId: "daisy", settings: { port: device.path } },
    });
    await venue.invoke("store_set", { key: "fiscal_operator_credential", value: { password: "4711" } });
    device.set({ paper: "low", country: 7 });
    await signIn(page, venue, "owner", "/settings/fiscal");
    await press(page, "Ask the device");
    await expect(page.getByText("It answered")).toBeVisible();
    await expect(page.getByText(new RegExp(`Serial ${device.serial}`))).toBeVisible();
    const problems = page.getByText(/Stops sales|Watch/).locator("..");
    await expect(problems).toHaveText([/Stops sales.*another country’s code/, /Watch.*Nearly out of paper/]);
    await shots(page, "fiscal-check");
    // Asked, the port is let go again: a port chosen by mistake stays free for what it belongs to.
    await expect
      .poll(() => venue.invoke("fiscal_port_write", { path: device.path, base64: "" }).catch(String))
      .toMatch(/is not open/);
    device.set({ silent: true });
    await press(page, "Ask the device");
    await expect(page.getByText("No answer")).toBeVisible({ timeout: 30_000 });
  } finally {
    await device.stop();
  }
});

test("without its password here the page says that cash sales do not reach the device, and takes none the device cannot", async ({
  page,
  venue,
}) => {
  // As on a master that took over from the one where the password was typed.
  await inGeorgia(venue, {
    "fiscal.path": '"daisy"',
    "fiscal.device": { driverId: "daisy", settings: { port: "/dev/null" } },
  });
  await signIn(page, venue, "owner", "/settings/fiscal");
  const trouble = page.getByText("Cash sales are not reaching the fiscal device");
  await expect(trouble).toBeVisible();
  await expect(
    page.getByText(/^The fiscal device is not fully set up\. Missing: Operator password\. Until this/),
  ).toBeVisible();
  await expect(page.getByText(/Not kept on this device yet/)).toBeVisible();
  await shots(page, "fiscal-not-driven");

  const password = page.getByRole("textbox", { name: "Operator password" });
  await password.fill("pässword");
  // Beside the field, and beside the check that it keeps from asking the device.
  await expect(page.getByText(/The device takes only letters, digits and the signs/)).toHaveCount(2);
  await expect(page.getByRole("button", { name: "Keep" })).toBeDisabled();
  await expect(password).toHaveValue("pässword");

  const operator = page.getByRole("textbox", { name: "Operator number" });
  await operator.fill("45");
  await expect(page.getByText("Operator number is a whole number from 1 to 30.").first()).toBeVisible();
  await expect(page.getByRole("button", { name: "Save" })).toBeDisabled();
  await operator.fill("3");
  await expect(page.getByText("Operator number is a whole number from 1 to 30.")).toHaveCount(0);

  await password.fill("4711");
  await press(page, "Keep");
  await expect(password).toHaveAttribute("placeholder", "Stored on this device");
  await expect(trouble).toHaveCount(0);
});

test("a terminal that drives the device keeps an older version's password, and the master drops it from the setting", async ({
  page,
  venue,
  pair,
}) => {
  const terminal = await pair("terminal");
  await inGeorgia(venue, {
    "fiscal.path": '"daisy"',
    "fiscal.device": {
      driverId: "daisy",
      ownerDeviceId: terminal.deviceId,
      settings: { port: "/dev/null", operatorPassword: "0000" },
    },
  });
  await signIn(page, terminal, "owner", "/");
  await expect
    .poll(() => terminal.invoke("store_get", { key: "fiscal_operator_credential" }))
    .toEqual({ password: "0000" });

  const master = await page.context().newPage();
  await signIn(master, venue, "owner", "/");
  await expect.poll(async () => stored(venue, "fiscal.device")).not.toContain("operatorPassword");
  expect(JSON.parse((await stored(venue, "fiscal.device")) ?? "{}")).toMatchObject({
    ownerDeviceId: terminal.deviceId,
    settings: { port: "/dev/null" },
  });
});

test("outside Georgia the page says so in one sentence, its stop beside the country's name", async ({
  page,
  venue,
}) => {
  await venue.configure({ "venue.country": "PT", locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/fiscal");
  await expect(page.getByText("Fiskalunterstützung gibt es bisher nur für")).toContainText(
    "nur für Georgien. Anderswo den gesetzlichen Beleg",
  );
});
