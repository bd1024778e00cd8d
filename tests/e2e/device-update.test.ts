// The master asking the devices that run an older build to update, across real processes.

import { existsSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { Browser, Page } from "@playwright/test";
import { Host } from "./support/host.ts";
import { type DemoVenue, expect, linkBecomes, open, shots, signIn, test } from "./support/index.ts";
import { joinVenue, type PairedDevice } from "./support/network.ts";
import { ringUp } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";
import { TRUST_TEST_KEY, UpdateFeed } from "./support/update-feed.ts";

const OLDER_BUILD = "0.0.1";
/** What a build that names no update server says when it is asked to check. */
const NO_SERVER = "This build has no update server set, so it cannot check for updates.";

/** A terminal of an older build than the master's, paired and live. */
async function olderTerminal(
  venue: DemoVenue,
  name: string,
  hosts: Host[],
  feed?: UpdateFeed,
): Promise<PairedDevice> {
  const host = new Host();
  host.appVersion = OLDER_BUILD;
  host.outsideReach = feed ? feed.trust : TRUST_TEST_KEY;
  hosts.push(host);
  return joinVenue(await host.start(), venue, "terminal", name);
}

/** The venue's master, started again with what a host needs to update: the test key, and a feed's authority. */
async function trusting(venue: DemoVenue, reach: string[] = TRUST_TEST_KEY) {
  venue.outsideReach = reach;
  await venue.stop();
  await venue.start();
}

/** The About page of a device, in a browser of its own: the devices share a host name, and so their cookies. */
async function aboutPageOf(browser: Browser, device: PairedDevice): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await signIn(page, device, "owner", "/settings/about");
  await expect(page.getByText(`v${OLDER_BUILD}`)).toBeVisible();
  return page;
}

test("Update all behind reaches the connected terminals that run an older build, and none that is off", async ({
  browser,
  page,
  venue,
}) => {
  test.setTimeout(120_000);
  await trusting(venue);
  const hosts: Host[] = [];
  try {
    // Nothing looks for updates by itself, so that only the master's asking does.
    await venue.configure({ "updates.autoCheck": false });
    const bar = await olderTerminal(venue, "Bar till", hosts);
    const patio = await olderTerminal(venue, "Patio till", hosts);
    const [barPage, patioPage] = [await aboutPageOf(browser, bar), await aboutPageOf(browser, patio)];
    for (const each of [barPage, patioPage]) {
      await expect(each.getByRole("status").getByText("Not checked yet this session.")).toBeVisible();
    }
    await patioPage.context().close();
    await patio.stop();

    await signIn(page, venue, "owner", "/settings/devices");
    const rowOf = (name: string) => page.getByRole("article", { name });
    await expect(rowOf("Bar till").getByText("Older than the master")).toBeVisible();
    await expect(rowOf("Patio till").getByRole("button", { name: "Update" })).toHaveCount(0);
    await expect(rowOf("Bar till").getByRole("button", { name: "Update" })).toBeVisible();
    await shots(page, "devices-behind");

    await page.getByRole("button", { name: "Update all behind" }).click();
    await expect(page.getByText("1 device was asked to update.", { exact: false })).toBeVisible();

    // With no feed to ask, the check that the request started says so, and nothing changes.
    await expect(barPage.getByText(NO_SERVER)).toBeVisible();
    await patio.start();
    await linkBecomes(patio, "live");
    const patioAgain = await aboutPageOf(browser, patio);
    await expect(patioAgain.getByText("Not checked yet this session.")).toBeVisible();

    // One device asked by name hears it; another, also behind, does not.
    await barPage.reload();
    await barPage.locator("#boot-splash").waitFor({ state: "detached" });
    await expect(barPage.getByText("Not checked yet this session.")).toBeVisible();
    await expect(rowOf("Patio till").getByRole("button", { name: "Update" })).toBeVisible();
    await rowOf("Patio till").getByRole("button", { name: "Update" }).click();
    await expect(page.getByText("Patio till was asked to update.", { exact: false })).toBeVisible();
    await expect(patioAgain.getByText(NO_SERVER)).toBeVisible();
    await expect(barPage.getByText("Not checked yet this session.")).toBeVisible();
  } finally {
    await Promise.all(hosts.map((host) => host.remove()));
  }
});

test("on the master the venue's update settings are kept, elsewhere the page says where they are", async ({
  page,
  venue,
}) => {
  await trusting(venue);
  await signIn(page, venue, "owner", "/settings/about");
  await page.getByRole("switch", { name: "Install updates automatically" }).click();
  await expect.poll(() => venue.setting("updates.autoInstall")).toBe("true");

  await page.getByText("Advanced").click();
  const server = page.getByRole("textbox", { name: "Update server" });
  await server.fill("  https://updates.example.test/latest.json ");
  await page.getByRole("button", { name: "Apply" }).click();
  await expect
    .poll(() => venue.setting("updates.endpoint"))
    .toBe('"https://updates.example.test/latest.json"');
  await expect(page.getByRole("button", { name: "Apply" })).toHaveCount(0);
  await expect(page.getByRole("switch", { name: "Check for updates automatically" })).toBeChecked();

  await page.getByRole("button", { name: "Check for updates" }).click();
  await expect(page.getByText("Could not reach updates.example.test. Nothing has changed.")).toBeVisible();
  await shots(page, "about-master");

  const till = new Host();
  till.outsideReach = TRUST_TEST_KEY;
  try {
    const terminal = await joinVenue(await till.start(), venue, "terminal", "Till");
    const other = await (await page.context().browser()?.newContext())?.newPage();
    if (!other) throw new Error("no second browser context");
    await signIn(other, terminal, "owner", "/settings/about");
    await expect(
      other.getByText(
        "Whether this venue checks for updates and installs them by itself is set on the master.",
      ),
    ).toBeVisible();
    await expect(other.getByRole("switch", { name: "Install updates automatically" })).toHaveCount(0);
  } finally {
    await till.remove();
  }
});

test("a build made without a maker's key says on its About page that it cannot update itself, and offers nothing", async ({
  browser,
  page,
  venue,
}) => {
  test.setTimeout(90_000);
  const feed = await new UpdateFeed().start();
  const hosts: Host[] = [];
  try {
    // A feed offers a newer build signed with the test key, and the master would check by itself at once.
    feed.offer("99.0.0", "Faster receipts.");
    venue.outsideReach = ["--trust-authority", feed.authority];
    await venue.stop();
    await venue.start();
    await venue.configure({ "updates.endpoint": JSON.stringify(feed.manifestUrl) });
    await signIn(page, venue, "owner", "/settings/about");
    await expect(page.getByRole("status")).toContainText(
      "This build cannot update itself: it was built without a signing key for updates.",
    );
    await expect(page.getByRole("status")).toContainText(
      "A newer package installed with apt still takes its place",
    );
    await shots(page, "about-no-key");
    for (const name of ["Check for updates", "Install & restart"])
      await expect(page.getByRole("button", { name })).toHaveCount(0);
    await expect(page.getByRole("switch", { name: "Install updates automatically" })).toHaveCount(0);
    await expect(page.getByText("Update v99.0.0 available")).toHaveCount(0);

    // Nor does it ask the devices behind it to update: they take the newer package too.
    const bar = new Host();
    bar.appVersion = OLDER_BUILD;
    hosts.push(bar);
    const paired = await joinVenue(await bar.start(), venue, "terminal", "Bar till");
    await signIn(page, venue, "owner", "/settings/devices");
    await expect(
      page.getByRole("article", { name: "Bar till" }).getByText("Older than the master"),
    ).toBeVisible();
    await expect(page.getByText("This build cannot ask devices to update.", { exact: false })).toBeVisible();
    for (const name of ["Update", "Update all behind"])
      await expect(page.getByRole("button", { name, exact: true })).toHaveCount(0);
    await shots(page, "devices-no-key");
    const barPage = await (await browser.newContext()).newPage();
    await signIn(barPage, paired, "owner", "/settings/about");
    await expect(barPage.getByRole("status")).toContainText("This build cannot update itself");
    expect(feed.requests()).toEqual([]);
  } finally {
    await Promise.all(hosts.map((host) => host.remove()));
    feed.stop();
  }
});

test("where no update server is set the About page leads to the field that sets one, for whoever may set it", async ({
  page,
  venue,
}) => {
  await trusting(venue);
  await signIn(page, venue, "owner", "/settings/about");
  await page.getByRole("button", { name: "Check for updates" }).click();
  const status = page.getByRole("status").filter({ hasText: NO_SERVER });
  await expect(status).toBeVisible();
  await shots(page, "about-no-server");
  // It said so, while the field lay folded under Advanced below, with nothing to tell of it.
  await page.getByRole("button", { name: "Update server" }).click();
  await expect(page).toHaveURL(/\/settings\/about\?highlight=Update\+server$/);
  await expect(page.getByRole("textbox", { name: "Update server" })).toBeInViewport();
  await shots(page, "about-server-field");

  // Someone who may not change it is led nowhere.
  await signIn(page, venue, "waiter", "/settings/about");
  await page.getByRole("button", { name: "Check for updates" }).click();
  await expect(status).toBeVisible();
  await expect(page.getByRole("button", { name: "Update server" })).toHaveCount(0);
  await shots(page, "about-no-server-waiter");
});

test("asked by the master, a terminal installs by itself only when nothing is open and it could tell so", async ({
  browser,
  page,
  venue,
}) => {
  test.setTimeout(150_000);
  await trusting(venue);
  const feed = await new UpdateFeed().start();
  const hosts: Host[] = [];
  try {
    const newer = await venue.invoke<string>("app_version");
    feed.offer(newer, "Faster receipts.\nThe tip line reads right.");
    await venue.configure({
      "updates.autoCheck": false,
      "updates.endpoint": JSON.stringify(feed.manifestUrl),
    });
    const bar = await olderTerminal(venue, "Bar till", hosts, feed);
    const door = await olderTerminal(venue, "Door till", hosts, feed);
    const barPage = await aboutPageOf(browser, bar);
    const doorPage = await aboutPageOf(browser, door);
    // The door till cannot read its register: it has to take the service for open.
    await doorPage.route("**/invoke/get_register", (route) =>
      route.fulfill({ json: { status: "error", error: { kind: "internal", message: "internal error" } } }),
    );
    const installed = (device: Host) => existsSync(join(device.dataDir, "releases", newer));
    // The release is in place before the install answers the page, and only then does the page ask its till to
    // restart: a page opened anew in between never asks, and the till goes on running the older build.
    const restarted = (device: Host) =>
      expect.poll(() => device.invoke<string>("app_version"), { timeout: 30_000 }).toBe(newer);
    const offerOn = (each: Page) => each.getByText(`Update v${newer} available`);

    await venue.submit("register.open", { openingFloatMinor: 0 });
    await signIn(page, venue, "owner", "/settings/devices");
    const askAll = () => page.getByRole("button", { name: "Update all behind" }).click();
    await askAll();
    for (const each of [barPage, doorPage]) await expect(offerOn(each)).toBeVisible();
    await expect(barPage.getByText("A register is open on this device.", { exact: false })).toBeVisible();
    await expect(barPage.getByText("The tip line reads right.", { exact: false })).toBeVisible();
    await shots(barPage, "about-offered");
    expect(installed(bar) || installed(door)).toBe(false);

    await venue.submit("register.close", { countedMinor: 0, zReportRef: "Z-1", openOrdersNote: "" });
    await askAll();
    await expect.poll(() => installed(bar), { timeout: 30_000 }).toBe(true);
    await restarted(bar);
    await linkBecomes(bar, "live");
    await expect(
      doorPage.getByText("Could not tell whether a register or an order is open", { exact: false }),
    ).toBeVisible();
    expect(installed(door)).toBe(false);

    // Whoever stands at the door till agrees, and it installs too.
    await offerOn(doorPage)
      .locator("xpath=ancestor::li")
      .getByRole("button", { name: "Install & restart" })
      .click();
    await expect.poll(() => installed(door), { timeout: 30_000 }).toBe(true);
    await restarted(door);

    // Both came back as the new build, and the master sees none behind any more.
    for (const [device, each] of [
      [bar, barPage],
      [door, doorPage],
    ] as const) {
      await linkBecomes(device, "live");
      // The page that stood open reloads itself once its till is back, and a page opened meanwhile is cut off.
      await expect(each.getByRole("main").getByText(`v${newer}`)).toBeVisible({ timeout: 30_000 });
      await open(each, device, "/settings/about");
      await expect(each.getByText(`v${newer}`, { exact: false }).first()).toBeVisible();
    }
    await expect(page.getByRole("button", { name: "Update all behind" })).toHaveCount(0, { timeout: 20_000 });
    await expect(
      page.getByRole("article", { name: "Door till" }).getByText("Older than the master"),
    ).toHaveCount(0);
  } finally {
    await Promise.all(hosts.map((host) => host.remove()));
    feed.stop();
  }
});

interface NewerOnOffer {
  feed: UpdateFeed;
  /** The master's own build, which the feed offers. */
  newer: string;
  /** A device of the older build that trusts the feed, to be started and paired. */
  device: Host;
  /** Whether the device has installed the newer build. */
  installed: () => boolean;
  /** The venue's devices look for updates at the feed, and only when the master asks them to. */
  lookWhenAsked: Record<string, unknown>;
}

/** Runs `body` with the master's own build on offer to a device of the older one; both end with it. */
async function withNewerOnOffer(venue: DemoVenue, body: (offer: NewerOnOffer) => Promise<void>) {
  const feed = await new UpdateFeed().start();
  const device = new Host();
  device.appVersion = OLDER_BUILD;
  device.outsideReach = feed.trust;
  try {
    const newer = await venue.invoke<string>("app_version");
    feed.offer(newer, "Faster receipts.");
    await body({
      feed,
      newer,
      device,
      installed: () => existsSync(join(device.dataDir, "releases", newer)),
      lookWhenAsked: { "updates.autoCheck": false, "updates.endpoint": JSON.stringify(feed.manifestUrl) },
    });
  } finally {
    await device.remove();
    feed.stop();
  }
}

/**
 * The master asks a device that faces a guest while one is at it: it looks for the update, and then waits,
 * neither fetching nor offering it.
 */
async function askWhileAGuestIsThere(
  venue: DemoVenue,
  page: Page,
  { feed, newer, installed }: NewerOnOffer,
  deviceId: string,
) {
  await venue.invoke("request_device_update", { deviceId, actorStaffId: venue.staffId });
  await expect.poll(() => feed.requests().some((path) => path.endsWith("latest.json"))).toBe(true);
  await page.waitForTimeout(3000);
  expect(installed()).toBe(false);
  expect(feed.requests().some((path) => path.endsWith(".tar.zst"))).toBe(false);
  await expect(page.getByText(`Update v${newer} available`)).toHaveCount(0);
}

/** It installs, restarts and comes back as the newer build. */
async function comesBackNewer(device: Host, { newer, installed }: NewerOnOffer) {
  await expect.poll(installed, { timeout: 30_000 }).toBe(true);
  await expect.poll(() => device.invoke<string>("app_version"), { timeout: 30_000 }).toBe(newer);
}

test("staff at a kiosk find the newer build in its own menu, and it installs and comes back as that build", async ({
  page,
  venue,
}) => {
  test.setTimeout(120_000);
  await withNewerOnOffer(venue, async (offer) => {
    const { feed, newer, device } = offer;
    await venue.configure({ "kiosk.enabled": "true", "updates.autoCheck": false });
    await venue.invoke("set_kiosk_maintenance_code", { actorStaffId: venue.staffId, code: "246810" });
    device.outsideReach = [...feed.trust, "--update-feed", feed.manifestUrl];
    const kiosk = await joinVenue(await device.start(), venue, "kiosk", "Kiosk by the door");

    await open(page, kiosk);
    await expect(page.locator('[data-kiosk="screen"]')).toHaveAttribute("data-phase", "idle");
    for (let tap = 0; tap < 5; tap += 1) await page.mouse.click(30, 30);
    for (const digit of "246810") await page.getByRole("button", { name: digit, exact: true }).click();
    await page.getByRole("button", { name: "Enter" }).click();
    await expect(page.getByRole("heading", { name: "Kiosk maintenance" })).toBeVisible();
    await page.getByRole("button", { name: "Check for updates" }).click();
    const install = page.getByRole("button", { name: `Install version ${newer}` });
    await expect(install).toBeVisible();
    await shots(page, "kiosk-update-offered");
    await install.click();
    await page.getByRole("button", { name: "Tap again to confirm" }).click();

    await expect.poll(offer.installed, { timeout: 30_000 }).toBe(true);
    await linkBecomes(kiosk, "live");
    await expect.poll(() => kiosk.invoke<string>("app_version"), { timeout: 20_000 }).toBe(newer);
    const log = await venue.invoke<{ type: string; payload: { action: string } }[]>("list_events", {
      afterSeq: 0,
    });
    expect(
      log.filter(({ type }) => type === "kiosk.maintenance").map(({ payload }) => payload.action),
    ).toEqual(["unlocked", "installed_update"]);
    expect(feed.requests().some((path) => path.endsWith(".tar.zst"))).toBe(true);
  });
});

test("asked by the master, a kiosk installs between guests, and never shows the offer to one", async ({
  page,
  venue,
}) => {
  test.setTimeout(120_000);
  await withNewerOnOffer(venue, async (offer) => {
    await venue.configure({ "kiosk.enabled": "true", ...offer.lookWhenAsked });
    const kiosk = await joinVenue(await offer.device.start(), venue, "kiosk", "Kiosk by the door");

    // A guest has started an order when the master asks: the kiosk looks, and waits.
    await open(page, kiosk);
    const screen = page.locator('[data-kiosk="screen"]');
    await expect(screen).toHaveAttribute("data-phase", "idle");
    await page.getByRole("button", { name: "Start your order" }).click();
    await page.getByRole("button", { name: "Take away" }).click();
    await expect(screen).toHaveAttribute("data-phase", "catalog");
    await askWhileAGuestIsThere(venue, page, offer, kiosk.deviceId);
    await shots(page, "kiosk-update-waits");

    // Back on the idle screen with nothing in a basket, it installs and comes back as the new build.
    await page.getByRole("button", { name: "Start over" }).click();
    await expect(screen).toHaveAttribute("data-phase", "idle");
    await comesBackNewer(kiosk, offer);
    await linkBecomes(kiosk, "live");
    await expect(page.getByText(`Update v${offer.newer} available`)).toHaveCount(0);
  });
});

test("asked by the master, a customer display installs once it shows no order", async ({
  page,
  venue,
  pair,
}) => {
  test.setTimeout(120_000);
  await withNewerOnOffer(venue, async (offer) => {
    await venue.configure({ "displays.orderDisplay": { enabled: true }, ...offer.lookWhenAsked });
    const counter = await pair("terminal", "Counter");
    const display = await joinVenue(await offer.device.start(), venue, "display", "Guest screen");
    await display.store("display_config", { kind: "order", terminalId: counter.deviceId });

    // A guest watches their order being rung up when the master asks: the display waits.
    await open(page, display);
    const order = await ringUp(counter, { items: { espresso: 2 } });
    await counter.invoke("set_display_focus", { orderId: order.id });
    await expect(page.getByRole("list")).toContainText("Espresso");
    await askWhileAGuestIsThere(venue, page, offer, display.deviceId);

    // The order leaves the screen, and the display installs and comes back as the new build.
    await counter.invoke("set_display_focus", { orderId: null });
    await comesBackNewer(display, offer);
  });
});

test("a feed that answers with an error, or offers an update that does not verify, is not said to be out of reach", async ({
  page,
  venue,
}) => {
  test.setTimeout(90_000);
  const feed = await new UpdateFeed().start();
  try {
    await trusting(venue, feed.trust);
    await venue.configure({
      "updates.autoCheck": false,
      "updates.endpoint": JSON.stringify(feed.manifestUrl),
    });
    await signIn(page, venue, "owner", "/settings/about");
    const status = page.getByRole("status").filter({ hasText: "Nothing has changed." });
    const check = () => page.getByRole("button", { name: "Check for updates" }).click();

    feed.failWith500();
    await check();
    await expect(status).toHaveText(
      "The update server was reached but answered with an error (500). Nothing has changed.",
    );
    await shots(page, "about-feed-500");

    rmSync(join(feed.dir, "fault"));
    feed.offerBadlySigned("99.0.0");
    await check();
    await expect(status).toHaveText(
      "The update server offers an update that could not be verified as ours, so it will not be installed. Nothing has changed.",
    );
    await expect(page.getByRole("button", { name: "Install & restart" })).toHaveCount(0);
    await shots(page, "about-feed-unverified");

    // A feed that is gone is out of reach, as it was.
    feed.stop();
    await check();
    await expect(status).toHaveText(`Could not reach localhost:${feed.port}. Nothing has changed.`);
  } finally {
    feed.stop();
  }
});

for (const language of ["en", "ar"]) {
  test(`in ${language} the offer of an update reads across a phone's width, its buttons on it`, async ({
    page,
    venue,
  }) => {
    test.setTimeout(90_000);
    const t = wordsOf(language);
    const feed = await new UpdateFeed().start();
    try {
      feed.offer("99.0.0", "Faster receipts.");
      await trusting(venue, feed.trust);
      await venue.configure({
        "updates.endpoint": JSON.stringify(feed.manifestUrl),
        locale: { uiLanguage: language },
      });
      for (const width of [390, 430]) {
        await page.setViewportSize({ width, height: 844 });
        await signIn(page, venue, "owner", "/register");
        const offer = page.locator("[data-sonner-toast]").filter({
          hasText: t("update.offer_title", { version: "99.0.0" }),
        });
        await expect(offer).toBeVisible();
        const box = await offer.boundingBox();
        const close = await offer.getByRole("button", { name: t("common.close") }).boundingBox();
        const install = await offer.getByRole("button", { name: t("update.install") }).boundingBox();
        if (!box || !close || !install) throw new Error("the offer is not drawn");
        // It spans the window beside the column of icons, a few lines high, with both buttons inside it.
        expect(box.width, `${width} px wide`).toBeGreaterThan(width * 0.6);
        expect(box.height, `${width} px wide`).toBeLessThan(200);
        for (const button of [close, install]) {
          expect(button.y).toBeGreaterThanOrEqual(box.y);
          expect(button.y + button.height).toBeLessThanOrEqual(box.y + box.height + 1);
          expect(button.x).toBeGreaterThanOrEqual(box.x - 1);
          expect(button.x + button.width).toBeLessThanOrEqual(box.x + box.width + 1);
        }
        await shots(page, `update-offer-${language}-${width}`);
      }
    } finally {
      feed.stop();
    }
  });
}
