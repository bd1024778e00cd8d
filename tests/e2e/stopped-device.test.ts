// A device that cannot apply what its newer master recorded stops just before it: its window says so, and the
// master's devices page shows it as stopped. A real master and real tills and displays, across processes.

import { randomUUID } from "node:crypto";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { DatabaseSync } from "node:sqlite";
import type { Browser, Page } from "@playwright/test";
import type { ConnectedDevice } from "@/native/bindings.gen";
import { Host } from "./support/host.ts";
import {
  type DemoVenue,
  expect,
  linkBecomes,
  open,
  type PairedDevice,
  shots,
  signIn,
  test,
} from "./support/index.ts";
import { joinVenue, type ReplicaRole } from "./support/network.ts";
import { saveSupplier } from "./support/suppliers.ts";
import { wordsOf } from "./support/texts.ts";
import { TRUST_TEST_KEY, UpdateFeed } from "./support/update-feed.ts";

/** The master poses as a build far ahead of the till's. */
const NEWER = "999.0.0";

interface EventRow {
  type: string;
  epoch: number;
  seq: number;
  business_date: string;
  v: number;
  actor_staff_id: string;
  device_id: string;
  payload: string;
}

/** What a newer build of the master records, as the row that goes into its log. */
interface Recorded {
  type: string;
  v: number;
  payload: unknown;
}

/**
 * Has the master's log end in what a newer build of it records, written into the file while the master is off, as
 * nothing of this build would write it. Answers the event's seq.
 */
async function recordWhileOff(master: DemoVenue, recorded: (db: DatabaseSync) => Recorded): Promise<number> {
  await master.stop();
  const db = new DatabaseSync(join(master.dataDir, "tessaron.db"));
  try {
    const latest = db
      .prepare("SELECT * FROM order_events ORDER BY epoch DESC, seq DESC LIMIT 1")
      .get() as unknown as EventRow;
    const { type, v, payload } = recorded(db);
    db.prepare(
      `INSERT INTO order_events (epoch, seq, event_id, command_id, business_date, type, v, order_id,
         actor_staff_id, device_id, payload, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?)`,
    ).run(
      latest.epoch,
      latest.seq + 1,
      randomUUID(),
      randomUUID(),
      latest.business_date,
      type,
      v,
      latest.actor_staff_id,
      latest.device_id,
      JSON.stringify(payload),
      new Date().toISOString(),
    );
    await master.start();
    return latest.seq + 1;
  } finally {
    db.close();
  }
}

/** A supplier saved again with a note, a field that this build's supplier refuses. Terminals alone get it. */
async function recordSupplierNote(master: DemoVenue): Promise<number> {
  const supplier = await saveSupplier(master, "Bebidas do Tejo");
  return recordWhileOff(master, (db) => {
    const saved = db
      .prepare("SELECT * FROM order_events WHERE type = ? ORDER BY epoch DESC, seq DESC LIMIT 1")
      .get("purchasing.supplier_saved") as unknown as EventRow;
    const payload = {
      ...JSON.parse(saved.payload),
      revision: supplier.revision + 1,
      note: "Closed on Mondays",
    };
    return { type: saved.type, v: saved.v, payload };
  });
}

/** Cash moved in a way that this build has no word for, which every device gets: displays hold the drawer's too. */
function recordNewCashMove(master: DemoVenue): Promise<number> {
  return recordWhileOff(master, () => ({
    type: "cash.moved",
    v: 1,
    payload: {
      movementId: randomUUID(),
      sessionId: randomUUID(),
      kind: "tip_share",
      amountMinor: 1500,
      reason: "Tips shared out",
      movedByStaffId: master.staffId,
    },
  }));
}

interface Follower {
  host: Host;
  role: ReplicaRole;
  name: string;
}

/**
 * The venue's master started again as the newer build, with devices of this build paired and live, which then meet
 * the event they cannot apply and stop there.
 */
async function stoppedDevices(
  venue: DemoVenue,
  followers: Follower[],
  hosts: Host[],
  record: (master: DemoVenue) => Promise<number>,
  masterReach: string[] = [],
): Promise<PairedDevice[]> {
  // Suppliers are kept where the venue keeps stock and buys it.
  await venue.configure({ "inventory.enabled": "true", "purchasing.enabled": "true" });
  venue.appVersion = NEWER;
  venue.outsideReach = masterReach;
  await venue.stop();
  await venue.start();
  const paired: PairedDevice[] = [];
  for (const { host, role, name } of followers) {
    hosts.push(host);
    paired.push(await joinVenue(await host.start(), venue, role, name));
  }
  const seq = await record(venue);
  for (const device of paired) await linkBecomes(device, "behind_master");
  // Each told the master where it stopped, and keeps nothing of what it could not read.
  await expect
    .poll(async () => {
      const connected = await venue.invoke<ConnectedDevice[]>("connected_devices");
      return paired.map(
        (device) => connected.find(({ deviceId }) => deviceId === device.deviceId)?.stoppedAtSeq,
      );
    })
    .toEqual(paired.map(() => seq));
  return paired;
}

async function stoppedTill(
  venue: DemoVenue,
  till: Host,
  hosts: Host[],
  masterReach: string[] = [],
): Promise<PairedDevice> {
  const [paired] = await stoppedDevices(
    venue,
    [{ host: till, role: "terminal", name: "Bar till" }],
    hosts,
    recordSupplierNote,
    masterReach,
  );
  if (!paired) throw new Error("the till was not paired");
  return paired;
}

/** A page of its own for each device: they share a host name, and so their cookies. */
async function pageOf(browser: Browser, device: DemoVenue, path: string): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await signIn(page, device, "owner", path);
  return page;
}

/** Pictures at a till's width and at a phone's, each light and dark. */
async function pictures(page: Page, name: string) {
  await shots(page, name);
  const size = page.viewportSize();
  await page.setViewportSize({ width: 390, height: 844 });
  await shots(page, `${name}-phone`);
  if (size) await page.setViewportSize(size);
}

for (const language of ["en", "de"]) {
  test(`in ${language} a till of a build that cannot update itself is covered, and the master shows it stopped`, async ({
    browser,
    venue,
  }) => {
    test.setTimeout(120_000);
    const t = wordsOf(language);
    const hosts: Host[] = [];
    try {
      await venue.configure({ locale: { uiLanguage: language } });
      const till = await stoppedTill(venue, new Host(), hosts);

      const tillPage = await pageOf(browser, till, "/");
      const blocker = tillPage.getByRole("alert");
      await expect(blocker.getByText(t("tessaron.lan.behind_master_title_till"))).toBeVisible();
      await expect(blocker).toContainText(
        t("tessaron.lan.behind_master_body", { productName: "Tessaron POS", version: NEWER }),
      );
      await expect(blocker).toContainText(t("update.no_key"));
      await expect(blocker).toContainText(t("update.no_key_hint"));
      // Nothing to press: it waits for the newer package, and looks for no update of its own.
      await expect(blocker.getByRole("button")).toHaveCount(0);
      await expect(blocker).not.toContainText(t("tessaron.lan.behind_master_checking"));
      // The till beneath, which shows what is no longer so, does not show through between its lines.
      const ground = await blocker.evaluate((cover) => getComputedStyle(cover).backgroundColor);
      expect(ground, "an opaque colour").not.toMatch(/\/\s*0?\.\d+\s*\)$|^rgba\(/);
      await pictures(tillPage, `stopped-no-key-${language}`);

      const masterPage = await pageOf(browser, venue, "/settings/devices");
      const row = masterPage.getByRole("article", { name: "Bar till" });
      await expect(row.getByText(t("tessaron.devices.standing_stopped"))).toBeVisible();
      await expect(row.getByText(t("tessaron.devices.standing_behind"))).toHaveCount(0);
      await pictures(masterPage, `stopped-devices-${language}`);
      // On a phone the badge keeps inside its row, whatever the language's length.
      await masterPage.setViewportSize({ width: 390, height: 844 });
      const [badge, card] = await Promise.all([
        row.getByText(t("tessaron.devices.standing_stopped")).boundingBox(),
        row.boundingBox(),
      ]);
      expect(badge && card && badge.x + badge.width).toBeLessThanOrEqual((card?.x ?? 0) + (card?.width ?? 0));
    } finally {
      await Promise.all(hosts.map((host) => host.remove()));
    }
  });
}

test("a till that can update itself looks for the master's version, looks again, and installs it", async ({
  browser,
  venue,
}) => {
  test.setTimeout(150_000);
  const feed = await new UpdateFeed().start();
  const hosts: Host[] = [];
  try {
    // Nothing looks for updates by itself, and the master's ask came before any page was open to hear it: the
    // covered window looks for itself. The feed has nothing yet.
    await venue.configure({ "updates.autoCheck": false });
    const host = new Host();
    host.outsideReach = [...feed.trust, "--update-feed", feed.manifestUrl];
    const till = await stoppedTill(venue, host, hosts, TRUST_TEST_KEY);

    const page = await pageOf(browser, till, "/");
    const blocker = page.getByRole("alert");
    await expect(blocker.getByText("This till needs the master's newer version")).toBeVisible();
    await expect(blocker).toContainText("No update for this device has been found yet.");
    await expect(blocker).not.toContainText("This build cannot update itself");
    await pictures(page, "stopped-not-found");

    feed.offer(NEWER, "Suppliers keep a note.");
    await blocker.getByRole("button", { name: "Look again" }).click();
    const install = blocker.getByRole("button", { name: `Install version ${NEWER}` });
    await expect(install).toBeVisible();
    await pictures(page, "stopped-available");

    // A master that can update itself may ask it to, beside the badge.
    const masterPage = await pageOf(browser, venue, "/settings/devices");
    const row = masterPage.getByRole("article", { name: "Bar till" });
    await expect(row.getByText("Stopped: needs the master's version")).toBeVisible();
    await expect(row.getByRole("button", { name: "Update", exact: true })).toBeVisible();
    await pictures(masterPage, "stopped-devices-key");

    await install.click();
    await expect(blocker).toContainText("Installing the update…");
    await expect
      .poll(() => existsSync(join(till.dataDir, "releases", NEWER)), { timeout: 30_000 })
      .toBe(true);
    await expect.poll(() => till.invoke<string>("app_version"), { timeout: 30_000 }).toBe(NEWER);
  } finally {
    await Promise.all(hosts.map((host) => host.remove()));
    feed.stop();
  }
});

test("a customer display that stopped says it needs the master's newer version, as a stopped till's display window does", async ({
  browser,
  venue,
}) => {
  test.setTimeout(150_000);
  const hosts: Host[] = [];
  try {
    await venue.configure({ "displays.pickupBoard": { enabled: true } });
    const [till, display] = await stoppedDevices(
      venue,
      [
        { host: new Host(), role: "terminal", name: "Bar till" },
        { host: new Host(), role: "display", name: "Pickup screen" },
      ],
      hosts,
      recordNewCashMove,
    );
    if (!till || !display) throw new Error("the devices were not paired");
    await display.store("display_config", { kind: "pickup" });

    // The display device is covered, as a till is, by what its link's service says of a newer master.
    const displayPage = await (await browser.newContext()).newPage();
    await open(displayPage, display);
    const cover = displayPage.getByRole("alert").filter({ hasText: `The master runs Tessaron POS ${NEWER}` });
    await expect(
      cover.getByText("This device needs the master's newer version", { exact: true }),
    ).toBeVisible();
    await expect(cover).toContainText("This build cannot update itself");
    await expect(displayPage.getByText("The master cannot be reached")).toHaveCount(0);
    await pictures(displayPage, "stopped-display");

    // A till's window for its guests has no cover of its own: its notice says what the guests may be looking at.
    const windowPage = await (await browser.newContext()).newPage();
    await open(windowPage, till, "/?display=pickup");
    await expect(
      windowPage.getByText(
        "This device needs the master's newer version — this screen may be out of date until it has it.",
      ),
    ).toBeVisible();
    await expect(windowPage.getByText("Preparing")).toBeVisible();
    await expect(windowPage.getByText("The master cannot be reached")).toHaveCount(0);
    await pictures(windowPage, "stopped-display-window");
  } finally {
    await Promise.all(hosts.map((host) => host.remove()));
  }
});
