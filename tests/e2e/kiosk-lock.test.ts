// The kiosk's window on a desktop with a window manager: locked, it fills the screen above every other
// window and refuses to close; the maintenance code lets staff take it out of kiosk mode.

import { execFile } from "node:child_process";
import { createHash, pbkdf2Sync, randomBytes } from "node:crypto";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { test as base, expect } from "@playwright/test";
import { Desktop } from "./support/desktop.ts";
import { ROOT } from "./support/host.ts";

const CODE = "246810";

const test = base.extend<{ desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  desktop: async ({}, use) => {
    const desktop = new Desktop();
    try {
      // A kiosk whose master is out of reach: the lock and the door are the device's own.
      mkdirSync(desktop.dataDir, { recursive: true });
      writeFileSync(
        join(desktop.dataDir, "device.json"),
        JSON.stringify({
          role: "kiosk",
          masterUrl: "https://127.0.0.1:9",
          deviceId: "kiosk-1",
          deviceName: "Door kiosk",
          deviceToken: "a".repeat(64),
          masterCertSha256: "b".repeat(64),
        }),
      );
      // The system that the maintenance menu would restart is a stand-in that records what it was asked.
      desktop.environment.PATH = `${join(ROOT, "tests/support/bin")}:${process.env.PATH}`;
      desktop.environment.SYSTEMCTL_LOG = join(desktop.home, "systemctl.log");
      // Booted whole, so that the guest screen has engaged the lock of its own before the test takes over.
      await use(await desktop.start({ windowManager: true }));
    } finally {
      await desktop.remove();
    }
  },
});

/** The maintenance code as the master stores it: the code's digest, salted and stretched as a PIN is. */
function sealed(code: string): string {
  const proof = createHash("sha256").update(code).digest("hex");
  const salt = randomBytes(16);
  const digest = pbkdf2Sync(proof, salt, 100_000, 32, "sha256");
  return `pbkdf2$100000$${salt.toString("hex")}$${digest.toString("hex")}`;
}

/** What the venue's settings on this kiosk hold, as the master's copy would have brought them. */
async function storeCode(desktop: Desktop, code: string) {
  const script = `import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=10)
db.execute("INSERT OR REPLACE INTO venue_config (key, value) VALUES ('kiosk.maintenanceCode', ?)", (sys.argv[2],))
db.commit()`;
  await promisify(execFile)("python3", ["-c", script, join(desktop.dataDir, "replica.db"), sealed(code)]);
}

/** The application's window as the window manager lists it ("0x…"), or "" when it has none. */
async function windowId(desktop: Desktop): Promise<string> {
  const listed = (await desktop.x("wmctrl", "-l", "-p")).split("\n");
  const line = listed.find((entry) => entry.split(/\s+/)[2] === String(desktop.launched.pid));
  return line?.split(/\s+/)[0] ?? "";
}

/** The window manager's state of that window. */
async function windowState(desktop: Desktop): Promise<string> {
  return desktop.x("xprop", "-id", await windowId(desktop), "_NET_WM_STATE");
}

test("a locked kiosk fills the screen above all and refuses to close until staff leave kiosk mode", async ({
  desktop,
}) => {
  const state = () => windowState(desktop);
  expect(await desktop.invoke("kiosk_lock_engage")).toEqual({ status: "ok", data: null });
  await expect.poll(state).toContain("_NET_WM_STATE_FULLSCREEN");
  await expect.poll(state).toContain("_NET_WM_STATE_ABOVE");

  // The window manager's close request, as a stray shortcut or a guest's gesture would send it.
  await desktop.x("wmctrl", "-i", "-c", await windowId(desktop));
  await expect.poll(() => desktop.log()).toContain("refused to close the locked kiosk window");
  // Nor does the page itself close it.
  expect(await desktop.invoke("window_close", { label: "main" })).toEqual({ status: "ok", data: null });
  expect(await desktop.invoke("host_platform")).toEqual({ status: "ok", data: "linux" });
  expect(await windowId(desktop)).not.toBe("");

  expect(await desktop.invoke("kiosk_leave")).toEqual({
    status: "error",
    error: { kind: "internal", message: "the maintenance code has not been entered" },
  });
  await storeCode(desktop, CODE);
  expect(await desktop.invoke("kiosk_door_open", { code: CODE })).toEqual({
    status: "ok",
    data: { kind: "opened" },
  });
  expect(await desktop.invoke("kiosk_power", { action: "restart_device" })).toEqual({
    status: "ok",
    data: null,
  });
  expect(readFileSync(join(desktop.home, "systemctl.log"), "utf8")).toBe("reboot\n");
  expect(await desktop.invoke("kiosk_leave")).toEqual({ status: "ok", data: null });
  await expect.poll(state).not.toContain("_NET_WM_STATE_FULLSCREEN");
  await expect.poll(state).not.toContain("_NET_WM_STATE_ABOVE");

  // Out of kiosk mode the same request closes the window, and with it the application.
  await desktop.x("wmctrl", "-i", "-c", await windowId(desktop));
  await expect.poll(() => windowId(desktop)).toBe("");
});
