import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { shortFingerprint } from "@/domain/fingerprint";
import type { DiscoveredMaster, LanStatus } from "@/native/bindings.gen";
import { confirmWithPin, press } from "./support/controls.ts";
import { expect, open, openNetwork, pairingCode, shots, signIn, test } from "./support/index.ts";

/** Stands in for the scan alone, whose multicast must not leave this machine. */
function announce(page: Page, ...urls: string[]) {
  const data = urls.map((url): DiscoveredMaster => {
    const { hostname, port } = new URL(url);
    return { venue: "Café Aurora", host: hostname, port: Number(port), epoch: 0, deviceId: url, version: "" };
  });
  return page.route("**/invoke/discover_masters", (route) => route.fulfill({ json: { status: "ok", data } }));
}

test("a new device finds its master, compares the fingerprint and joins", async ({
  page,
  venue,
  startHost,
}) => {
  const masterUrl = await openNetwork(venue);
  const { certSha256 } = await venue.invoke<LanStatus>("lan_settings");
  const device = await startHost();
  await announce(page, masterUrl);
  await open(page, device);
  await page.getByRole("button", { name: /^Join/ }).click();

  const address = page.getByLabel("Master's address");
  await expect(address).toHaveValue(new URL(masterUrl).host);
  await address.fill("127.0.0.1:1");
  await press(page, "Continue");
  await expect(page.getByText("Nothing answered at https://127.0.0.1:1")).toBeVisible();
  await shots(page, "join-find");
  await page.getByRole("button", { name: "Café Aurora" }).click();

  await expect(page.getByText(shortFingerprint(certSha256 as string))).toBeVisible();
  await page.getByLabel("Pairing code").fill("000 000");
  await page.getByLabel("Name of this device").fill(" Bar ");
  await press(page, "Join the venue");
  // Said under the code that was refused, which stays as typed.
  await expect(page.getByLabel("Pairing code")).toHaveAccessibleDescription(
    /The master did not accept that code/,
  );
  await expect(page.getByLabel("Pairing code")).toHaveValue("000000");
  await shots(page, "join-pair");

  await page.getByLabel("Pairing code").fill(await pairingCode(venue));
  await press(page, "Join the venue");
  await expect(page.getByText("Olivia Hart")).toBeVisible();
  expect(await device.invoke("get_device_profile")).toMatchObject({
    role: "terminal",
    deviceName: "Bar",
    masterUrl,
  });
});

test.describe("in German", () => {
  test.use({ locale: "de-DE" });

  test("a code that is wrong, or that was made for an assistant, is said under the code, which stays as typed", async ({
    page,
    venue,
    startHost,
  }) => {
    const masterUrl = await openNetwork(venue);
    const device = await startHost();
    await announce(page, masterUrl);
    await open(page, device);
    await page.getByRole("button", { name: /^Bestehendem Betrieb beitreten/ }).click();
    await page.getByRole("button", { name: "Café Aurora" }).click();
    const code = page.getByLabel("Kopplungscode");
    await page.getByLabel("Name dieses Geräts").fill("Bar");

    await code.fill("000000");
    await press(page, "Dem Betrieb beitreten");
    await expect(code).toHaveAccessibleDescription(/^Das Hauptgerät hat diesen Code nicht angenommen\./);

    const { code: assistants } = await venue.invoke<{ code: string }>("generate_agent_pairing_code", {
      actorStaffId: venue.staffId,
    });
    await code.fill(assistants);
    await press(page, "Dem Betrieb beitreten");
    await expect(code).toHaveAccessibleDescription(
      "Dieser Code verbindet einen Assistenten, kein Gerät. Auf dem Hauptgerät unter Einstellungen → Geräte einen Kopplungscode erstellen.",
    );
    await expect(code).toHaveValue(assistants);
    // Said once, under the code, and not again at the foot of the form.
    await expect(page.getByText(/^Dieser Code verbindet einen Assistenten/)).toHaveCount(1);
    await shots(page, "join-assistants-code");
    expect(await device.invoke("get_device_profile")).toBeNull();
  });
});

test("the master dies: one terminal takes over, another follows, the old one rejoins", async ({
  page,
  venue,
  pair,
}) => {
  const [heir, other] = [await pair("terminal", "Bar"), await pair("terminal", "Terrace")];
  await announce(page);
  await signIn(page, heir);
  await press(page, "Connection");
  await expect(page.getByRole("dialog")).toContainText("Connected");
  await venue.stop();
  await expect(page.getByRole("dialog")).toContainText("Connection lost");
  await shots(page, "connection");

  await press(page, "Become master");
  await press(page, "Yes, become the master");
  await confirmWithPin(page, "Olivia Hart", "9999");
  await expect(page.getByText("That PIN was not accepted")).toBeVisible();
  await press(page, "Become master");
  await press(page, "Yes, become the master");
  await Promise.all([page.waitForEvent("load"), confirmWithPin(page, "Olivia Hart", "1111")]);
  expect(await heir.invoke("get_device_profile")).toMatchObject({ role: "master" });
  const masterUrl = await openNetwork(heir, { anew: true });

  // Nobody has to be signed in to point a terminal at the new master.
  await open(page, other);
  await press(page, "Connection…");
  await press(page, "Change address");
  await page.getByLabel("Master's address").fill(masterUrl);
  await shots(page, "connection-move");
  await press(page, "Continue");
  await Promise.all([page.waitForEvent("load"), press(page, "Follow this master")]);
  await expect(page.getByText("Olivia Hart")).toBeVisible();
  expect(await other.invoke("lan_status")).toBe("live");

  await venue.start();
  await venue.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tableId: "4",
  });
  await signIn(page, venue, "owner", "/settings/devices");
  await press(page, "Rejoin…");
  await page.getByLabel("Master's address").fill(masterUrl);
  await press(page, "Continue");
  await page
    .getByRole("dialog")
    .getByLabel("Pairing code")
    .fill(await pairingCode(heir));
  await page.getByLabel("Name of this device").fill("Counter");
  await shots(page, "rejoin");
  await press(page, "Step down and rejoin");
  await confirmWithPin(page, "Marco Silva", "2222");
  await expect(page.getByText("dine_in table 4")).toBeVisible();
  await shots(page, "rejoin-report");
  await press(page, "Continue");
  await expect(page.getByRole("button", { name: "Connection", exact: true })).toBeVisible();

  // The master that was replaced keeps its row, role and all; it is not the device that answers, and it may go.
  await signIn(page, heir, "owner", "/settings/devices");
  const replaced = page.getByRole("article", { name: "Master" });
  await expect(replaced).toContainText("Former master");
  await expect(page.getByRole("article", { name: "Bar" })).toContainText("This device");
  await shots(page, "devices-promoted");
  await replaced.getByRole("button").click();
  await page.getByRole("menuitem", { name: "Revoke" }).click();
  await page.getByRole("button", { name: "Revoke", exact: true }).click();
  await expect(replaced).toContainText("Revoked");
});

test("a revoked terminal returns to set-up by itself, and its offline orders are kept", async ({
  page,
  venue,
  pair,
}) => {
  const terminal = await pair();
  await terminal.store("sync_credential", "secret");
  await venue.stop();
  await terminal.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tabName: "Unsent",
  });
  await terminal.stop();
  await venue.start();
  await venue.invoke("revoke_device", { deviceId: terminal.deviceId, actorStaffId: venue.staffId });

  await terminal.start();
  await open(page, terminal);
  await expect(page.getByRole("button", { name: /^Join/ })).toBeVisible();
  expect(await terminal.stored("sync_credential")).toBeNull();
  const folder = `${terminal.dataDir}-backups/backups`;
  expect(readdirSync(folder).map((name) => readFileSync(join(folder, name)).includes("Unsent"))).toEqual([
    true,
  ]);
});

test("a terminal that is set up again leaves its venue", async ({ page, venue, pair }) => {
  const terminal = await pair();
  await signIn(page, terminal);
  await press(page, "Connection");
  await press(page, "Reset");
  await press(page, "Yes, reset this device");

  await expect(page.getByRole("button", { name: /^Join/ })).toBeVisible();
  expect(await venue.invoke("list_paired_devices")).toMatchObject([{ role: "master" }]);
  expect(existsSync(`${terminal.dataDir}-backups`)).toBe(false);
});
