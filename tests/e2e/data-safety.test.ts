import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import type { Page } from "@playwright/test";
import type { BackupFile, DatabaseStats, Event, OffsiteRunReport } from "@/native/bindings.gen";
import { confirmWithPin, press } from "./support/controls.ts";
import {
  type DemoVenue,
  expect,
  type Host,
  keepEnglish,
  linkBecomes,
  shots,
  signIn,
  test,
} from "./support/index.ts";

const PASSPHRASE = "plum anchor violin";

const openTab = (device: Host) =>
  device.submit("order.open", { orderType: "dine_in", channel: "dine_in", brand: "house", tabName: "Bar" });

const orders = async (device: Host) => (await device.invoke<DatabaseStats>("database_stats")).counts.orders;

const byOwner = ({ staff: { owner } }: DemoVenue) => ({ staffId: owner.id, pinProof: owner.pinProof });

const restartsAfter = (page: Page, act: Promise<unknown>) => Promise.all([page.waitForEvent("load"), act]);

const ownerConfirms = (page: Page) => confirmWithPin(page, "Olivia Hart", "1111");

function makeFolder(): string {
  const folder = test.info().outputPath("share");
  mkdirSync(folder, { recursive: true });
  return folder;
}

test("the Data page backs up, restores, maintains and clears", async ({ page, venue }) => {
  await openTab(venue);
  await signIn(page, venue, "owner", "/settings/data");
  await press(page, "Create backup");
  await expect(page.getByText("Made by hand")).toBeVisible();
  await shots(page, "data");

  await openTab(venue);
  await press(page, "Restore");
  await press(page.getByRole("alertdialog"), "Restore");
  await restartsAfter(page, ownerConfirms(page));
  await expect(page.getByText("Before a restore")).toBeVisible();
  expect(await orders(venue)).toBe(1);

  for (const [chore, done] of [
    ["Rebuild", /Rebuilt from \d+ events/],
    ["Compact", /Compacted: .* freed/],
  ] as const) {
    await press(page, chore);
    await press(page.getByRole("alertdialog"), chore);
    await expect(page.getByText(done)).toBeVisible();
  }

  await press(page, "Clear…");
  await expect(page.getByText("1 check is still open")).toBeVisible();
  await page.getByLabel("Type the venue's name").fill("Aurora");
  await expect(page.getByRole("button", { name: "Clear the history" })).toBeDisabled();
  await page.getByLabel("Reason").fill("Rehearsal");
  await shots(page, "data-clear");
  await press(page, "Clear the history");
  await ownerConfirms(page);
  await expect(page.getByLabel("Type the venue's name")).toHaveAccessibleDescription(
    "That is not the venue's name. Type it as it is shown above.",
  );

  await page.getByLabel("Type the venue's name").fill("café aurora");
  await press(page, "Clear the history");
  await restartsAfter(page, ownerConfirms(page));
  await expect(page.getByText("Orders deleted: 1.")).toBeVisible();
  expect(await orders(venue)).toBe(0);
  await page.getByText("All figures").click();
  await shots(page, "data-figures");
});

test("a damaged backup is said to be damaged on its own row, in the screen's language, and changes nothing", async ({
  page,
  venue,
}) => {
  const damaged = await venue.invoke<BackupFile>("create_backup", { reason: null });
  writeFileSync(damaged.path, Buffer.alloc(4096, 7));
  await openTab(venue);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/data");
  await page.getByRole("button", { name: "Wiederherstellen", exact: true }).click();
  await press(page.getByRole("alertdialog"), "Wiederherstellen");
  await page.getByRole("dialog").last().getByRole("button", { name: "Olivia Hart" }).click();
  await page.keyboard.type("1111");
  await page.keyboard.press("Enter");

  await expect(page.getByRole("alert").filter({ hasText: "Sicherung" })).toHaveText(
    "Diese Sicherung ist beschädigt und lässt sich nicht wiederherstellen. Es wurde nichts geändert — eine andere wiederherstellen.",
  );
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await shots(page, "data-backup-damaged");
  expect(await orders(venue)).toBe(1);
});

test("a clearing refused for the venue's name says so under the name, in Arabic, keeps it and deletes nothing", async ({
  page,
  venue,
}) => {
  await openTab(venue);
  await venue.configure({ locale: { uiLanguage: "ar" } });
  await signIn(page, venue, "owner", "/settings/data");
  await page.getByRole("button", { name: "مسح…" }).click();
  const name = page.getByLabel("اكتب اسم المنشأة");
  await name.fill("Aurora");
  await page.getByLabel("السبب", { exact: true }).fill("تدريب");
  await press(page.getByRole("dialog"), "مسح السجل");
  await page.getByRole("dialog").last().getByRole("button", { name: "Olivia Hart" }).click();
  await page.keyboard.type("1111");
  await page.keyboard.press("Enter");

  await expect(name).toHaveAccessibleDescription("هذا ليس اسم المنشأة. اكتبه كما يظهر أعلاه.");
  await expect(name).toHaveValue("Aurora");
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await shots(page, "data-clear-wrong-name");
  expect(await orders(venue)).toBe(1);
});

test("the set-up reset starts the venue afresh, with its backup outside and no passphrase left", async ({
  page,
  venue,
}) => {
  await venue.invoke("store_set", { key: "backup_passphrase", value: PASSPHRASE });
  await signIn(page, venue, "owner", "/settings/data");
  await press(page, "Reset…");
  await page.getByLabel("Type the venue's name").fill("Café Aurora");
  await press(page, "Reset the venue");
  await restartsAfter(page, ownerConfirms(page));
  await keepEnglish(page);
  expect(await venue.invoke("store_get", { key: "backup_passphrase" })).toBeNull();
  const kept = readdirSync(join(`${venue.dataDir}-backups`, "backups"));
  expect(kept.filter((name) => name.endsWith("pre_setup_reset.db"))).toHaveLength(1);
});

test("the Backup page sets a folder up, rides out its absence and restores", async ({ page, venue }) => {
  const folder = makeFolder();
  await signIn(page, venue, "owner", "/settings/backup");
  await page.getByLabel("Folder", { exact: true }).fill(join(folder, "nowhere"));
  await press(page, "Use this folder");
  await expect(page.getByText("the folder does not exist")).toBeVisible();
  await page.getByLabel("Folder", { exact: true }).fill(folder);
  await press(page, "Use this folder");
  await expect(page.getByText("Connected", { exact: true })).toBeVisible();
  await expect(page.getByRole("button", { name: "Back up now" })).toBeDisabled();

  await press(page, "Set passphrase");
  await page.getByLabel("Passphrase", { exact: true }).fill(PASSPHRASE);
  await page.getByLabel("Repeat it").fill(PASSPHRASE);
  await page.getByLabel("I have written it down").click();
  await shots(page, "backup-passphrase");
  await press(page, "Save");

  renameSync(folder, `${folder}-unplugged`);
  await press(page, "Back up now");
  await expect(page.getByText("1 archive is waiting")).toBeVisible();
  await shots(page, "backup-unreachable");

  // The schedule runs at every start.
  renameSync(`${folder}-unplugged`, folder);
  await page.reload();
  await expect(page.getByText("Last backed up")).toBeVisible();
  await page.getByRole("button", { name: "Restore" }).scrollIntoViewIfNeeded();
  await shots(page, "backup");

  await openTab(venue);
  await press(page, "Restore");
  await press(page.getByRole("dialog"), "Restore");
  await restartsAfter(page, ownerConfirms(page));
  expect(await orders(venue)).toBe(0);
  expect(readFileSync(join(venue.dataDir, "pos-storage.json"), "utf8")).not.toContain(PASSPHRASE);
});

test("a restore with a wrong passphrase says so under the passphrase, keeps it, and changes nothing", async ({
  page,
  venue,
}) => {
  const folder = makeFolder();
  await signIn(page, venue, "owner", "/settings/backup");
  await page.getByLabel("Folder", { exact: true }).fill(folder);
  await press(page, "Use this folder");
  await press(page, "Set passphrase");
  await page.getByLabel("Passphrase", { exact: true }).fill(PASSPHRASE);
  await page.getByLabel("Repeat it").fill(PASSPHRASE);
  await page.getByLabel("I have written it down").click();
  await press(page, "Save");
  await press(page, "Back up now");
  await expect(page.getByText("Last backed up")).toBeVisible();

  await openTab(venue);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await page.reload();
  await page.getByRole("button", { name: "Wiederherstellen", exact: true }).click();
  const dialog = page.getByRole("dialog");
  const passphrase = dialog.getByLabel("Passphrase", { exact: true });
  await passphrase.fill("plum anchor viola");
  await press(dialog, "Wiederherstellen");
  await page
    .getByRole("dialog", { name: /^Freigeben/ })
    .getByRole("button", { name: "Olivia Hart" })
    .click();
  await page.keyboard.type("1111");
  await page.keyboard.press("Enter");

  await expect(passphrase).toHaveAccessibleDescription(
    /Mit dieser Passphrase lässt sich das Archiv nicht öffnen/,
  );
  await expect(passphrase).toHaveValue("plum anchor viola");
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await shots(page, "backup-wrong-passphrase");
  expect(await orders(venue)).toBe(1);
});

test("a restore of an archive cut short says so under the passphrase, and what to do", async ({
  page,
  venue,
}) => {
  const folder = makeFolder();
  mkdirSync(join(folder, "archives"));
  writeFileSync(
    join(folder, "archives", "tessaron-20261230-211017Z-v0.4.1-offsite.db.zst.age"),
    "age-encryption.org/v1\n",
  );
  await signIn(page, venue, "owner", "/settings/backup");
  await page.getByLabel("Folder", { exact: true }).fill(folder);
  await press(page, "Use this folder");
  await page.getByRole("button", { name: "Restore", exact: true }).click();
  const dialog = page.getByRole("dialog");
  const passphrase = dialog.getByLabel("Passphrase", { exact: true });
  await passphrase.fill(PASSPHRASE);
  await press(dialog, "Restore");
  await confirmWithPin(page, "Olivia Hart", "1111");

  await expect(passphrase).toHaveAccessibleDescription(
    /This backup is damaged and cannot be restored\. Nothing was changed — restore another one\./,
  );
  await expect(passphrase).toHaveValue(PASSPHRASE);
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
});

test("a terminal trains apart from its venue, which learns only the start and the end", async ({
  page,
  venue,
  pair,
}) => {
  const terminal = await pair("terminal");
  await openTab(venue);
  await signIn(page, terminal, "owner", "/settings/staff");
  await press(page, "Start training");
  await shots(page, "training-start");
  await restartsAfter(page, press(page.getByRole("alertdialog"), "Start training"));
  await expect(page.getByText("nothing here is real")).toBeVisible();
  await expect(page.getByRole("button", { name: "Start training" })).toBeHidden();
  await shots(page, "training");
  await openTab(terminal);
  await openTab(terminal);
  expect([await orders(terminal), await orders(venue)]).toEqual([2, 1]);

  await restartsAfter(page, press(page, "Leave training"));
  await expect.poll(() => terminal.invoke("get_device_profile")).not.toHaveProperty("lastTraining");
  const log = await venue.invoke<Event[]>("list_events", { afterSeq: 0 });
  expect(
    log
      .map(({ type }) => type)
      .filter((type) => type.startsWith("training."))
      .sort(),
  ).toEqual(["training.ended", "training.started"]);
  await expect.poll(() => orders(terminal)).toBe(1);
});

test("a replica follows its master through a restore, and says goodbye when it is erased", async ({
  venue,
  pair,
}) => {
  const terminal = await pair("terminal");
  const { name } = await venue.invoke<BackupFile>("create_backup");
  for (let count = 0; count < 3; count++) await openTab(venue);
  await expect.poll(() => orders(terminal)).toBe(3);

  await venue.invoke("restore_backup", { name, ...byOwner(venue) });
  await openTab(venue);
  await expect.poll(() => orders(terminal), { timeout: 20_000 }).toBe(1);

  // A replica keeps its own backups and figures, and leaves the venue's to the master.
  expect((await terminal.invoke<BackupFile>("create_backup")).path).toContain(terminal.dataDir);
  expect((await terminal.invoke<DatabaseStats>("compact_database")).dbFile).toBe("replica.db");
  for (const [command, args] of [
    ["reset_venue_setup", { confirmVenueName: "", reason: "", staffId: "", pinProof: "" }],
    ["offsite_tick", { passphrase: "" }],
    ["offsite_backup_now", { passphrase: PASSPHRASE }],
  ] as const) {
    await expect(terminal.invoke(command, args)).rejects.toThrow("master-only operation");
  }

  await linkBecomes(terminal, "live");
  await terminal.invoke("factory_reset_master", {
    confirmVenueName: "Café Aurora",
    reason: "Sold",
    ...byOwner(venue),
  });
  expect(await terminal.invoke("get_device_profile")).toBeNull();
  expect((await venue.invoke<DatabaseStats>("database_stats")).counts.activeDevices).toBe(1);
});

test("a power cut during a restore leaves the old books or the new", async ({ venue }) => {
  for (const cutAfterMs of [10, 25, 40, 60, 90, 150]) {
    const backedUp = await orders(venue);
    const { name } = await venue.invoke<BackupFile>("create_backup", { reason: `cut ${cutAfterMs}` });
    await openTab(venue);
    const restoring = venue.invoke("restore_backup", { name, ...byOwner(venue) }).catch(() => {});
    await sleep(cutAfterMs);
    await venue.stop("SIGKILL");
    await restoring;
    await venue.start();
    expect([backedUp, backedUp + 1]).toContain(await orders(venue));
    expect(await venue.setting("venue.name")).toBe("Café Aurora");
  }
});

test("the age and zstd programs open our archives, and we open theirs", async ({ venue }) => {
  const path = makeFolder();
  // age takes a passphrase only from a terminal, which `script` lends it.
  const shell = (line: string, input: string) =>
    execFileSync("script", ["-qec", line, "/dev/null"], { cwd: join(path, "archives"), input });
  await venue.configure({ "backup.destination": { kind: "localPath", path } });
  // Enough for several chunks, even compressed.
  await venue.configure({ ballast: Array.from({ length: 9000 }, () => crypto.randomUUID()).join() });
  const { built } = await venue.invoke<OffsiteRunReport>("offsite_backup_now", { passphrase: PASSPHRASE });

  shell(`age --decrypt -o books.db.zst ${built?.name} && zstd -d --rm books.db.zst`, `${PASSPHRASE}\n`);
  shell("zstd -19 books.db && age --passphrase -o theirs.db.zst.age books.db.zst", "other\nother\n");
  await openTab(venue);
  await venue.invoke("offsite_restore", {
    name: "theirs.db.zst.age",
    passphrase: "other",
    ...byOwner(venue),
  });
  expect(await orders(venue)).toBe(0);
});
