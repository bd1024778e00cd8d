import { expect, test } from "vitest";
import type { ConnectedDevice, DeviceView } from "@/native/bindings.gen";
import { deviceFacts, devicesBehind } from "./facts";

const device = (id: string, role: string, appVersion: string | null, active = true) =>
  ({ id, role, appVersion, active }) as DeviceView;

test("a promoted master knows itself by id, and a device's running version beats the stored one", () => {
  const devices = [
    device("old", "master", null),
    device("gone", "kds", "1.10.1", false),
    device("off", "terminal", "1.9.3"),
    device("bar", "terminal", "1.0.0"),
    device("me", "master", "1.0.0"),
  ];
  const connected = [{ deviceId: "bar", appVersion: "1.10-beta" } as ConnectedDevice];

  const facts = deviceFacts(devices, connected, { id: "me", version: "1.10.0" });
  expect(facts.map(({ device, presence, standing }) => `${device.id} ${presence} ${standing}`)).toEqual([
    "me this_device same",
    "bar connected same",
    "off away behind",
    "old former_master unknown",
    "gone revoked ahead",
  ]);
});

test("only a connected till or kitchen screen of an older build than the master is behind", () => {
  const devices = [
    device("me", "master", "2.0.0"),
    device("old-till", "terminal", "1.9.0"),
    device("new-till", "terminal", "2.1.0"),
    device("same-kds", "kds", "2.0.0-rc.1"),
    device("unknown", "terminal", null),
    device("away", "terminal", "1.0.0"),
    device("revoked", "terminal", "1.0.0", false),
    device("old-master", "master", "1.0.0"),
    device("old-kds", "kds", "1.0.0"),
    device("old-kiosk", "kiosk", "1.0.0"),
    device("old-display", "display", "1.0.0"),
  ];
  const connected = [
    "old-till",
    "new-till",
    "same-kds",
    "unknown",
    "revoked",
    "old-master",
    "old-kds",
    "old-kiosk",
    "old-display",
  ].map((deviceId) => ({ deviceId, appVersion: null }) as ConnectedDevice);

  const facts = deviceFacts(devices, connected, { id: "me", version: "2.0.0" });
  expect(devicesBehind(facts).map(({ device }) => device.id)).toEqual(["old-till", "old-kds"]);
  expect(devicesBehind(deviceFacts(devices, connected, { id: "me", version: "" }))).toEqual([]);
});
