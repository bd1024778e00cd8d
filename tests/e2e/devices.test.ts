import { randomUUID } from "node:crypto";
import { expect, shots, signIn, test } from "./support/index.ts";
import { wordsOf } from "./support/texts.ts";
import { TRUST_TEST_KEY } from "./support/update-feed.ts";
import { freePort, occupyPort, pairingCode, setNetwork, WireDevice } from "./support/wire-device.ts";

const openOrder = (staffId: string) => ({
  commandId: randomUUID(),
  type: "order.open",
  deviceId: "someone-else",
  staffId,
  issuedAt: new Date().toISOString(),
  payload: { orderType: "take_away", channel: "takeaway", brand: "house" },
});

test("an independent client follows the stream from its hello to its revocation", async ({ venue }) => {
  const port = await freePort();
  await setNetwork(venue, true, port);
  const till = await new WireDevice(port).pair(await pairingCode(venue), "Bar", "terminal");
  const stream = await till.follow();

  const hello = JSON.parse(await stream.next());
  expect(Object.keys(hello).sort().join()).toBe(
    "commands,epoch,minClientVersion,seq,serverTime,type,version",
  );
  for (let seq = 1; seq <= hello.seq; seq++) expect(JSON.parse(await stream.next()).event.seq).toBe(seq);
  expect(JSON.parse(await stream.next())).toMatchObject({ type: "heartbeat", seq: hello.seq });

  stream.socket.send("whatever a device says later is dropped");
  const { events } = await till.post("/v1/commands", openOrder(venue.staff.waiter.id));
  expect(JSON.parse(await stream.next())).toEqual({ type: "event", event: events[0] });
  expect(JSON.parse(await stream.next())).toMatchObject({ type: "heartbeat", seq: hello.seq + 1 });

  await venue.invoke("revoke_device", { deviceId: till.id, actorStaffId: venue.staffId });
  expect(await stream.closed).toMatchObject({ code: 1005, wasClean: true });
  expect(await venue.invoke("connected_devices")).toEqual([]);
});

test("a device is paired by the code on screen, seen at work, renamed, revoked and removed", async ({
  page,
  venue,
}) => {
  // A master that can update itself, as a maker's build can, asks devices behind it to update.
  venue.outsideReach = TRUST_TEST_KEY;
  await venue.stop();
  await venue.start();
  const port = await freePort();
  await setNetwork(venue, false, port);
  await signIn(page, venue, "owner", "/settings/devices");
  await expect(page.getByRole("button", { name: "Pair a device" })).toBeDisabled();
  await shots(page, "devices-off");
  await page.getByRole("switch", { name: "Work with other devices" }).click();

  await page.getByRole("button", { name: "Pair a device" }).click();
  const code = page.getByRole("status", { name: "Pairing code" });
  await expect(code).toHaveText(/^\d{6}$/);
  await shots(page, "devices-pairing");
  await Promise.all([1, 2, 3, 4, 5].map(() => new WireDevice(port).pair("guess", "Stranger", "terminal")));
  await page.getByRole("button", { name: "Show a new code" }).click();
  const till = await new WireDevice(port).pair((await code.textContent()) ?? "", "Bar", "terminal");
  await expect(page.getByText("Bar has joined")).toBeVisible();
  await page.getByRole("button", { name: "Done" }).click();

  await new WireDevice(port).pair(await pairingCode(venue), "Grill", "kds");
  const stream = await till.follow({ staffId: venue.staff.waiter.id, model: "Counter tablet" });
  await till.post("/v1/commands", openOrder(venue.staff.waiter.id));
  const bar = page.getByRole("article", { name: "Bar" });
  await expect(bar).toContainText(
    /Connected.*Older than the master.*Counter tablet.*Will Okafor signed in.*Last action: Opened/,
  );
  await expect(page.getByRole("article", { name: "Grill" })).toContainText("Not connected");
  await shots(page, "devices");

  // It runs an older build than the master, so it may be asked to update, and it hears so under its own id.
  await bar.getByRole("button", { name: "Update" }).click();
  await expect(page.getByText("Bar was asked to update.", { exact: false })).toBeVisible();
  let frame = JSON.parse(await stream.next());
  while (frame.type !== "update_requested") frame = JSON.parse(await stream.next());
  expect(frame).toEqual({
    type: "update_requested",
    deviceId: till.id,
    version: await venue.invoke("app_version"),
  });

  const choose = async (action: string) => {
    await bar.getByRole("button", { name: /^Actions for / }).click();
    await page.getByRole("menuitem", { name: action }).click();
  };
  await choose("Rename");
  await page.getByLabel("Name", { exact: true }).fill("Bar upstairs");
  await page.keyboard.press("Enter");
  await expect(bar).toContainText("Bar upstairs");

  await choose("Revoke");
  await page.getByRole("button", { name: "Revoke", exact: true }).click();
  await stream.closed;
  await expect(bar).toContainText("Revoked");
  await choose("Remove from the list");
  await expect(bar).toHaveCount(0);
});

test("in German the master's own name is said in German, until it is renamed", async ({ page, venue }) => {
  const t = wordsOf("de");
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/devices");
  // It named itself Master in English when the venue was made, and the list showed it so in every language.
  const master = page.getByRole("article", { name: t("tessaron.devices.role_master") });
  await expect(master).toContainText(t("tessaron.devices.presence_this_device"));
  await expect(page.getByRole("article", { name: "Master" })).toHaveCount(0);
  await shots(page, "devices-master-de");

  await master
    .getByRole("button", { name: t("tessaron.devices.actions", { name: t("tessaron.devices.role_master") }) })
    .click();
  await page.getByRole("menuitem", { name: t("tessaron.devices.rename") }).click();
  await page.getByLabel(t("tessaron.devices.name"), { exact: true }).fill("Kasse vorn");
  await page.keyboard.press("Enter");
  await expect(page.getByRole("article", { name: "Kasse vorn" })).toBeVisible();
});

test("a kiosk paired while the kiosk is off says what its guests see, and where it is switched on", async ({
  page,
  venue,
}) => {
  const port = await freePort();
  await setNetwork(venue, true, port);
  await signIn(page, venue, "owner", "/settings/devices");
  await page.getByRole("button", { name: "Pair a device" }).click();
  const code = page.getByRole("status", { name: "Pairing code" });
  await expect(code).toHaveText(/^\d{6}$/);
  await new WireDevice(port).pair((await code.textContent()) ?? "", "Door", "kiosk");

  const off = "The kiosk is off, and paired kiosks show “Please order at the counter”.";
  const dialog = page.getByRole("dialog", { name: "Pair a device" });
  await expect(dialog).toContainText("Door has joined");
  await expect(dialog).toContainText(off);
  await expect(dialog.getByRole("button", { name: "Modules" })).toBeVisible();
  await shots(page, "devices-kiosk-off");
  await dialog.getByRole("button", { name: "Done" }).click();
  await expect(page.getByText(off)).toBeVisible();

  await venue.configure({ "kiosk.enabled": "true" });
  await expect(page.getByText(off)).toHaveCount(0);
});

test("a port that is taken is told, and another one mends it", async ({ page, venue }) => {
  const taken = await occupyPort();
  await setNetwork(venue, true, taken.port);
  await signIn(page, venue, "owner", "/settings/devices");
  const notice = page.getByText(`could not listen on port ${taken.port}`);
  await expect(notice).toBeVisible();
  await shots(page, "devices-port-taken");

  await page.getByLabel("Port", { exact: true }).fill(String(await freePort()));
  await page.getByRole("button", { name: /^Save/ }).click();
  await expect(notice).toBeHidden();
  await expect(page.getByRole("button", { name: "Pair a device" })).toBeEnabled();
  await taken.release();
});

test("the modules page shows the network's own switch, and throws it", async ({ page, venue }) => {
  await setNetwork(venue, false, await freePort());
  await signIn(page, venue, "owner", "/settings/modules");
  const modules = page.getByRole("switch", { name: "More devices" });
  await expect(modules).not.toBeChecked();
  await modules.click();
  await expect
    .poll(async () => (await venue.invoke<{ enabled: boolean }>("lan_settings")).enabled)
    .toBe(true);
  await expect(modules).toBeChecked();
});

test("each device command answers on the device where it belongs, and in its order", async ({
  venue,
  pair,
}) => {
  const terminal = await pair();
  const { owner, waiter } = venue.staff;
  const owners = { staffId: owner.id, pinProof: owner.pinProof };
  const wrongPin = { staffId: owner.id, pinProof: waiter.pinProof };
  const refusal = (device: typeof venue, command: string, args: object = {}) =>
    device.invoke(command, args).then(
      () => "done",
      (error: Error) => error.message,
    );

  // On a terminal: the permission first, then the port, then that the network is the master's.
  const network = { enabled: true, advertise: false, port: 1024 };
  for (const [command, args, answer] of [
    ["set_lan_settings", { ...network, actorStaffId: waiter.id }, "changing the venue network needs someone"],
    ["set_lan_settings", { ...network, port: 1023, actorStaffId: owner.id }, "port must be 1024 or above"],
    ["set_lan_settings", { ...network, actorStaffId: owner.id }, "master-only operation"],
    ["rename_device", { deviceId: terminal.deviceId, name: "Bar", actorStaffId: owner.id }, "master-only"],
    ["revoke_device", { deviceId: terminal.deviceId, actorStaffId: owner.id }, "master-only operation"],
    ["forget_device", { deviceId: terminal.deviceId, actorStaffId: owner.id }, "master-only operation"],
    ["generate_pairing_code", { actorStaffId: owner.id }, "master-only operation"],
    ["lan_settings", {}, "master-only operation"],
    ["connected_devices", {}, "master-only operation"],
    [
      "rejoin_as_replica",
      { masterUrl: "https://127.0.0.1:1", code: "1", deviceName: "x", ...wrongPin },
      "PIN",
    ],
    [
      "rejoin_as_replica",
      { masterUrl: "https://127.0.0.1:1", code: "1", deviceName: "x", ...owners },
      "set_master_url",
    ],
  ] as const) {
    expect(await refusal(terminal, command, args), command).toContain(answer);
  }

  // On the master, before anything is asked of the network.
  expect(await refusal(venue, "promote_to_master", wrongPin)).toContain(
    "promotion needs someone who may manage devices, and their PIN",
  );
  expect(await refusal(venue, "promote_to_master", owners)).toContain("already the master");
  expect(await refusal(venue, "set_master_url", { masterUrl: "127.0.0.1:1" })).toContain(
    "masters have no master address",
  );
  expect(await venue.invoke("lan_status")).toBe("live");
  expect(await terminal.invoke("lan_status")).toBe("live");
  expect(await terminal.invoke("get_device_profile")).not.toHaveProperty("deviceToken");
});
