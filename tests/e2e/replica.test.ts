// A venue of several real processes: what each acknowledges ends up in the books exactly once.

import { randomUUID } from "node:crypto";
import { cpSync, existsSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type {
  ConnectedDevice,
  DatabaseStats,
  DeviceProfile,
  DeviceView,
  LanStatus,
  OfflineOrderView,
  OrderListRow,
  OrderView,
  RejoinResult,
  SubmitOutcome,
} from "@/native/bindings.gen";
import { DEMO_IDENTITY, seedDemoVenue } from "./support/demo-venue.ts";
import {
  type DemoVenue,
  expect,
  type Host,
  linkBecomes,
  openNetwork,
  pairingCode,
  test,
} from "./support/index.ts";

const ESPRESSO = { brand: "house", catalogItemId: "espresso", qty: 1, unitPriceMinor: 180 };
const tab = (tabName: string) =>
  ({ orderType: "dine_in", channel: "dine_in", brand: "house", tabName }) as const;

/** Opens a tab with espressos on it, and answers its id: the master's, or the local one of an offline order. */
async function takeOrder(device: Host, name: string, espressos = 1): Promise<string> {
  const opened = await device.submit("order.open", tab(name));
  const orderId = opened.bufferedLocalOrderId ?? (opened.events[0]?.orderId as string);
  for (let count = 0; count < espressos; count++) await device.submit("item.add", { orderId, ...ESPRESSO });
  return orderId;
}

/** Every order of the day in full, oldest first. */
async function books(device: Host): Promise<OrderView[]> {
  const rows = await device.invoke<OrderListRow[]>("list_orders", { openOnly: false });
  return Promise.all(rows.reverse().map(({ id }) => device.invoke<OrderView>("get_order", { orderId: id })));
}

const tabs = async (device: Host) =>
  (await books(device)).map((order) => `${order.tabName} ${order.totalMinor}`);
/** The venue epoch that the device's database says it is in. */
const epochOf = (device: Host) => device.invoke<DatabaseStats>("database_stats").then(({ epoch }) => epoch);
const offlineOrders = (device: Host) => device.invoke<OfflineOrderView[]>("list_offline_orders");
const soon = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 25_000, intervals: [50] });

async function converge(master: Host, ...replicas: Host[]) {
  const expected = await books(master);
  for (const replica of replicas) await soon(() => books(replica)).toEqual(expected);
}

const ownersPin = ({ staff }: DemoVenue) => ({ staffId: staff.owner.id, pinProof: staff.owner.pinProof });

test("early and late joiners hold the master's books, and sell through it", async ({ venue, pair }) => {
  const early = await pair();
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const orderId = await takeOrder(early, "Ana", 2);
  // What a terminal has just written it can read at once.
  expect(await tabs(early)).toEqual(["Ana 360"]);
  await early.submit("order.send", { orderId });
  await early.submit("order.split", { orderId, checks: [{ amountMinor: 180 }, { amountMinor: 180 }] });

  const [late, kitchen] = [await pair("terminal", "Late"), await pair("kds")];
  const [check] = await late.invoke<{ id: string }[]>("order_checks", { orderId });
  await late.submit("tender.apply", { orderId, checkId: check?.id, method: "cash", amountMinor: 180 });
  await takeOrder(venue, "Bo");
  await converge(venue, early, late, kitchen);

  await venue.configure({ "venue.name": "Aurora Nova" });
  await soon(() => late.setting("venue.name")).toBe("Aurora Nova");
  expect(await late.invoke("lan_master")).toMatchObject({ olderThanThis: false });

  await expect(late.submit("order.void", { orderId, reason: "test" }, venue.staff.waiter.id)).rejects.toThrow(
    /"permission":"order.void"/,
  );
  await expect(late.invoke("list_events", { afterSeq: 0 })).rejects.toThrow("master-only operation");
  await expect(late.invoke("rebuild_projections")).rejects.toThrow("began from a snapshot");
  expect(await tabs(late)).toEqual(["Ana 360", "Bo 180"]);
});

test("a terminal signs people in, and tells the master who and what is on its screen", async ({
  venue,
  pair,
}) => {
  const [terminal, display] = [await pair(), await pair("display")];
  const { id: staffId, pinProof } = venue.staff.waiter;

  await terminal.invoke("report_presence", { staffId });
  await terminal.invoke("set_display_focus", { orderId: "o-1" });
  await display.invoke("report_display_showing", { orderId: "o-1", viewportW: 800 });
  await soon(() => display.invoke("get_display_focus", { deviceId: terminal.deviceId })).toBe("o-1");
  await soon(() => terminal.invoke("list_display_showing")).toEqual([
    { deviceId: display.deviceId, orderId: "o-1" },
  ]);

  // The next hello carries the presence to a master that has forgotten it.
  await venue.stop();
  const verdict = (device: Host, proof: string) =>
    device.invoke("verify_staff_pin", { staffId, pinProof: proof });
  expect(await verdict(terminal, pinProof)).toBe("accepted");
  expect(await verdict(display, pinProof)).toBe("wrong_pin");
  for (let tries = 0; tries < 4; tries++) expect(await verdict(terminal, "wrong")).toBe("wrong_pin");
  await expect(verdict(terminal, pinProof)).rejects.toThrow("too many wrong PINs");

  const disconnect = (proof: string) =>
    terminal.invoke("authorize_backoffice_disconnect", {
      ...ownersPin(venue),
      pinProof: proof,
      confirmVenueName: "café aurora",
    });
  for (let tries = 0; tries < 5; tries++) await expect(disconnect("wrong")).rejects.toThrow("and their PIN");
  await disconnect(venue.staff.owner.pinProof);

  await venue.start();
  await soon(() => venue.invoke<ConnectedDevice[]>("connected_devices")).toContainEqual(
    expect.objectContaining({ deviceId: terminal.deviceId, staffId }),
  );
});

test("orders taken while the master is dead outlive a power cut and arrive once", async ({ venue, pair }) => {
  const [terminal, kiosk] = [await pair(), await pair("kiosk")];
  const known = await takeOrder(terminal, "Before");
  await venue.stop("SIGKILL");

  const local = await takeOrder(terminal, "Offline", 2);
  await terminal.submit("order.send", { orderId: local });
  const envelope = { commandId: randomUUID(), deviceId: "x", staffId: venue.staffId, issuedAt: "now" };
  const twice = { command: { ...envelope, type: "item.add", payload: { orderId: local, ...ESPRESSO } } };
  await terminal.invoke("submit_command", twice);
  await terminal.invoke("submit_command", twice);
  const mispriced = await takeOrder(terminal, "Mispriced", 0);
  await terminal.submit("item.add", { orderId: mispriced, ...ESPRESSO, unitPriceMinor: 1 });

  await expect(terminal.submit("item.add", { orderId: known, ...ESPRESSO })).rejects.toThrow(
    "only new offline orders",
  );
  await expect(kiosk.submit("order.open", tab("Guest"))).rejects.toThrow("please order at the counter");

  await terminal.stop("SIGKILL");
  await terminal.start();
  const line = { name: "Espresso", qty: 1, unitPriceMinor: 180, lineTotalMinor: 180 };
  expect(await offlineOrders(terminal)).toMatchObject([
    {
      localOrderId: local,
      tabName: "Offline",
      items: [line, line, line],
      sentToKitchen: true,
      status: "pending",
    },
    { localOrderId: mispriced },
  ]);

  await venue.start();
  await soon(() => offlineOrders(terminal)).toMatchObject([{ localOrderId: mispriced, status: "rejected" }]);
  expect(await tabs(venue)).toEqual(["Before 180", "Offline 540", "Mispriced 0"]);
  await converge(venue, terminal);
  await terminal.invoke("discard_offline_order", { localOrderId: mispriced });
  expect(await offlineOrders(terminal)).toEqual([]);
});

test("a replay that is cut half-way goes on with the same order", async ({ venue, pair }) => {
  const terminal = await pair();
  await venue.stop();
  await takeOrder(terminal, "Banquet", 200);

  await venue.start();
  await expect.poll(async () => (await books(venue))[0]?.items.length, { intervals: [5] }).toBeGreaterThan(3);
  await Promise.all([venue.stop("SIGKILL"), terminal.stop("SIGKILL")]);
  await terminal.start();
  expect(await offlineOrders(terminal)).toMatchObject([{ status: "pending" }]);

  await venue.start();
  await soon(() => offlineOrders(terminal)).toEqual([]);
  expect(await tabs(venue)).toEqual([`Banquet ${200 * 180}`]);
  await converge(venue, terminal);
});

test("a command whose answer never came is buffered, and is not run twice", async ({ venue, pair }) => {
  const terminal = await pair();
  await takeOrder(terminal, "Before");

  // The request lies in the frozen master's socket and runs when it wakes. The stream never breaks.
  venue.freeze();
  expect(await takeOrder(terminal, "Unanswered", 2)).toMatch(/^offline-/);
  venue.thaw();

  await soon(() => offlineOrders(terminal)).toEqual([]);
  expect(await tabs(venue)).toEqual(["Before 180", "Unanswered 360"]);
  await converge(venue, terminal);
});

test("a terminal takes over, the others follow it, and the old master rejoins", async ({ venue, pair }) => {
  const { masterDeviceId: replaced } = await venue.invoke<LanStatus>("lan_settings");
  await takeOrder(venue, "By snapshot");
  const heir = await pair("terminal", "Heir");
  const other = await pair("terminal", "Paired later");
  await soon(() => heir.invoke<unknown[]>("list_paired_devices")).toHaveLength(3);
  await venue.stop("SIGKILL");
  await takeOrder(heir, "Heir offline");
  await takeOrder(other, "Other offline");

  const waiter = { staffId: venue.staff.waiter.id, pinProof: venue.staff.waiter.pinProof };
  await expect(heir.invoke("promote_to_master", waiter)).rejects.toThrow("promotion needs someone");
  const profile = await heir.invoke<DeviceProfile>("promote_to_master", ownersPin(venue));
  expect(profile).toEqual({
    role: "master",
    deviceId: heir.deviceId,
    deviceName: "Heir",
    dbFile: "replica.db",
  });
  expect(await tabs(heir)).toEqual(["By snapshot 180", "Heir offline 180"]);
  await expect(heir.invoke("rebuild_projections")).rejects.toThrow("began from a snapshot");

  // It listens where the old master did, under a certificate of its own.
  await linkBecomes(other, "identity_mismatch");
  const masterUrl = await openNetwork(heir, { anew: true });
  await other.invoke("set_master_url", { masterUrl });
  await soon(() => tabs(heir)).toEqual(["By snapshot 180", "Heir offline 180", "Other offline 180"]);
  expect(await epochOf(heir)).toBe(1);
  await soon(() => epochOf(other)).toBe(1);

  await venue.start();
  const lost = await takeOrder(venue, "Alone");
  const rejoin = { masterUrl, code: await pairingCode(heir), deviceName: "Old master", ...ownersPin(venue) };
  const result = await venue.invoke<RejoinResult>("rejoin_as_replica", rejoin);
  expect(result.report.match(/── .* ──/g)).toEqual(["── Venue-level events ──", `── Order ${lost} ──`]);
  expect(result.report).toContain("1× Espresso = 180m");
  expect(readFileSync(result.reportPath, "utf8")).toBe(result.report);
  expect(result.profile).toMatchObject({
    role: "terminal",
    dbFile: expect.stringMatching(/^replica-\d+\.db$/),
  });
  expect(result.profile.deviceToken).toBeUndefined();
  expect(existsSync(join(venue.dataDir, "tessaron.db"))).toBe(true);

  await linkBecomes(venue, "live");
  await takeOrder(venue, "Together");
  await heir.stop();
  await heir.start();
  expect(await tabs(heir)).toHaveLength(4);
  await converge(heir, venue, other);

  // The row of the master it replaced has the role "master" too, yet it is no longer anyone's.
  const manage = (command: string, deviceId: string) =>
    heir.invoke(command, { deviceId, actorStaffId: heir.staffId });
  await expect(manage("revoke_device", heir.deviceId)).rejects.toThrow("cannot revoke the master");
  await manage("revoke_device", replaced);
  await manage("forget_device", replaced);
  expect(await heir.invoke<DeviceView[]>("list_devices")).not.toContainEqual(
    expect.objectContaining({ id: replaced }),
  );
});

for (const [how, ordersSince] of [
  ["is behind its replica", 0],
  ["has already passed its replica", 5],
] as const) {
  test(`a master that was put back to a backup and ${how} is followed again`, async ({
    venue,
    pair,
    startHost,
  }) => {
    const terminal = await pair();
    const shelf = await startHost();
    await Promise.all([shelf.stop(), venue.stop()]);
    cpSync(venue.dataDir, shelf.dataDir, { recursive: true });
    await venue.start();
    await takeOrder(venue, "Undone", 3);
    await converge(venue, terminal);

    await Promise.all([terminal.stop(), venue.stop()]);
    rmSync(venue.dataDir, { recursive: true });
    cpSync(shelf.dataDir, venue.dataDir, { recursive: true });
    await venue.start();
    for (let count = 0; count < ordersSince; count++) await takeOrder(venue, `Since ${count}`);
    await terminal.start();
    await linkBecomes(terminal, "live");
    await takeOrder(venue, "After", 4);
    await converge(venue, terminal);
  });
}

test("a terminal follows its master into the epoch that clearing the trading history opens", async ({
  venue,
  pair,
}) => {
  const terminal = await pair();
  await takeOrder(venue, "Cleared");
  await converge(venue, terminal);
  const { cleared } = await venue.invoke<{ cleared: { newEpoch: number } }>("clear_trading_history", {
    confirmVenueName: DEMO_IDENTITY.venueName,
    reason: "the trial week is over",
    ...ownersPin(venue),
  });
  expect(cleared.newEpoch).toBe(1);

  // The master starts afresh in the new epoch, and the terminal, which held the old one, follows it there.
  await soon(() => epochOf(venue).catch(() => null)).toBe(1);
  await linkBecomes(terminal, "live");
  await soon(() => tabs(terminal)).toEqual([]);
  expect(await epochOf(terminal)).toBe(1);
  await takeOrder(venue, "First of the new epoch");
  await takeOrder(terminal, "Through the master");
  expect(await tabs(venue)).toEqual(["First of the new epoch 180", "Through the master 180"]);
  await converge(venue, terminal);
});

test("a stranger is neither joined nor followed", async ({ venue, pair, startHost }) => {
  const terminal = await pair();
  const masterUrl = await openNetwork(venue);
  const fresh = await startHost();
  const joining = { masterUrl, code: "000000", deviceName: "Guess", role: "terminal" };
  await expect(fresh.invoke("setup_replica", joining)).rejects.toThrow("UNAUTHENTICATED");
  await expect(terminal.invoke("setup_replica", joining)).rejects.toThrow("device already set up");

  // A pulled cable answers nothing, and refuses nothing either.
  venue.freeze();
  await expect(fresh.invoke("setup_replica", joining)).rejects.toThrow("master unreachable");
  venue.thaw();
  await venue.stop();
  await expect(fresh.invoke("setup_replica", joining)).rejects.toThrow("master unreachable");
  await expect(fresh.invoke("probe_master", { masterUrl })).rejects.toThrow(
    `nothing answered at ${masterUrl}: `,
  );
  expect(await fresh.invoke("get_device_profile")).toBeNull();

  const stranger = await seedDemoVenue(fresh);
  const samePlace = { enabled: true, advertise: false, port: Number(new URL(masterUrl).port) };
  await stranger.invoke("set_lan_settings", { ...samePlace, actorStaffId: stranger.staffId });
  await linkBecomes(terminal, "identity_mismatch");
  await expect(terminal.invoke("set_master_url", { masterUrl })).rejects.toThrow(
    "not one this venue has paired",
  );
  const outcome: SubmitOutcome = await terminal.submit("order.open", tab("Ours"));
  expect(outcome.bufferedLocalOrderId).not.toBeNull();

  await stranger.stop();
  await venue.start();
  await soon(() => tabs(venue)).toEqual(["Ours 0"]);
});

test("a device that is too old waits, and a revoked one stops", async ({ venue, pair }) => {
  const terminal = await pair();
  await venue.configure({ "lan.minClientVersion": "99.0" });
  await terminal.stop();
  await terminal.start();
  await linkBecomes(terminal, "version_unsupported");
  await venue.configure({ "lan.minClientVersion": "0.1" });
  await linkBecomes(terminal, "live");

  await venue.invoke("revoke_device", { deviceId: terminal.deviceId, actorStaffId: venue.staffId });
  await linkBecomes(terminal, "revoked");
  await expect(terminal.submit("order.open", tab("Late"))).rejects.toThrow("UNAUTHENTICATED");
});

test("a master is not reset unless its books could be backed up", async ({ venue }) => {
  await takeOrder(venue, "Kept");
  writeFileSync(`${venue.dataDir}-backups`, "a file in the folder's place");
  await expect(venue.invoke("reset_device")).rejects.toThrow("could not create");
  expect(await tabs(venue)).toEqual(["Kept 180"]);
});

test("a terminal is not reset while orders that only it holds could not be backed up", async ({
  venue,
  pair,
}) => {
  const terminal = await pair();
  await venue.stop();
  await takeOrder(terminal, "Waiting");
  const shelf = `${terminal.dataDir}-backups`;
  writeFileSync(shelf, "a file in the folder's place");
  await expect(terminal.invoke("reset_device")).rejects.toThrow("could not create");
  expect(await offlineOrders(terminal)).toMatchObject([{ tabName: "Waiting", status: "pending" }]);

  rmSync(shelf);
  await terminal.invoke("reset_device");
  await soon(() => terminal.invoke("get_device_profile")).toBeNull();
  expect(readdirSync(join(shelf, "backups"))).toContainEqual(expect.stringMatching(/\.db$/));
});
