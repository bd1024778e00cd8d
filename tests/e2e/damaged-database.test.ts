import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { BackupFile } from "@/native/bindings.gen";
import { Desktop } from "./support/desktop.ts";
import { expect, type Host, open, shots, test } from "./support/index.ts";

const TITLE = "The venue’s data could not be read";

/** Stops the device and writes over the bytes by which SQLite knows its file for a database. */
async function damage(device: Host): Promise<Buffer> {
  await device.stop();
  const file = join(device.dataDir, "tessaron.db");
  const bytes = readFileSync(file);
  bytes.write("not a database!!", 0);
  writeFileSync(file, bytes);
  await device.start();
  return bytes;
}

const restoreRow = (page: Page, index: number) =>
  page.getByRole("main").getByRole("button", { name: "Restore" }).nth(index);

async function agreeToRestore(page: Page) {
  const dialog = page.getByRole("alertdialog");
  await expect(dialog).toContainText("marked as damaged");
  await dialog.getByRole("button", { name: "Restore" }).click();
}

test("a master whose books cannot be read offers its backups, and is trading again on a sound one", async ({
  page,
  venue,
}) => {
  await venue.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tabName: "Bar",
  });
  const sound = await venue.invoke<BackupFile>("create_backup", { reason: "manual" });
  const older = join(venue.dataDir, "backups", "tessaron-20250101-090000Z-v0.4.0-migration.db");
  writeFileSync(older, readFileSync(sound.path).subarray(0, sound.bytes / 2));
  const damaged = await damage(venue);

  await open(page, venue);
  await expect(page.getByRole("heading", { name: TITLE })).toBeVisible();
  await expect(page.getByRole("main")).toContainText(join(venue.dataDir, "tessaron.db"));
  await expect(page.getByRole("main")).toContainText("file is not a database");
  const rows = page.getByRole("main").getByRole("button", { name: "Restore" });
  await expect(rows).toHaveCount(2);
  await expect(page.getByText("Before an update")).toBeVisible();
  await shots(page, "damaged-database");

  // The older backup is half a file: refused beside it, and nothing changes.
  await restoreRow(page, 1).click();
  await agreeToRestore(page);
  await expect(page.getByRole("alert")).toHaveText(
    "This backup is damaged as well and cannot be restored — choose another",
  );
  expect(readFileSync(join(venue.dataDir, "tessaron.db")).equals(damaged)).toBe(true);
  await shots(page, "damaged-database-refused");

  await restoreRow(page, 0).click();
  await Promise.all([page.waitForEvent("load"), agreeToRestore(page)]);
  await expect(page.getByRole("heading", { name: TITLE })).toBeHidden();
  await expect(page.getByText("Olivia Hart")).toBeVisible();
  expect(await venue.invoke("damaged_database")).toBeNull();
  expect(await venue.invoke("database_stats")).toMatchObject({ counts: { orders: 1 } });
});

test("with no backups the page says where the file lies and whom to call", async ({ page, venue }) => {
  await damage(venue);
  await open(page, venue);
  await expect(page.getByText("There are no backups on this device")).toBeVisible();
  await expect(page.getByText(/call whoever supports your venue/)).toBeVisible();
  await expect(page.getByRole("main")).toContainText(join(venue.dataDir, "backups"));
  await shots(page, "damaged-database-empty");
});

test("the real window opens on the backups of books it cannot read, and restores one", async () => {
  const desktop = new Desktop();
  try {
    mkdirSync(desktop.dataDir, { recursive: true });
    writeFileSync(join(desktop.dataDir, "device.json"), '{"role":"master"}');
    await desktop.start();
    const backup = await desktop.invoke("create_backup", { reason: "manual" });
    expect(backup).toMatchObject({ status: "ok" });

    process.kill(desktop.launched.pid, "SIGTERM");
    await expect.poll(() => desktop.windowsOf(desktop.launched.pid)).toEqual([]);
    const file = join(desktop.dataDir, "tessaron.db");
    const bytes = readFileSync(file);
    bytes.write("not a database!!", 0);
    writeFileSync(file, bytes);

    await desktop.restartsAfter(async () => desktop.launch());
    const text = () => desktop.run("return document.body.innerText");
    await expect.poll(text).toContain(TITLE);
    expect(desktop.log()).not.toContain("Failed to setup app");
    await desktop.clickButton("Restore");
    await desktop.restartsAfter(() =>
      desktop.click("//*[@role='alertdialog']//button[contains(., 'Restore')]"),
    );
    await expect.poll(text).not.toContain(TITLE);
    expect(await desktop.invoke("damaged_database")).toEqual({ status: "ok", data: null });
    expect(readdirSync(desktop.dataDir).filter((name) => name.includes(".damaged-"))).toHaveLength(1);
  } finally {
    await desktop.remove();
  }
});
