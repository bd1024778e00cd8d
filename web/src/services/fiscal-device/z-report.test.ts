import { describe, expect, it } from "vitest";
import { DaisyDriver } from "./driver";
import { COMMANDS } from "./protocol";
import { TestDevice } from "./test-device";
import { type KeptZReport, runZReportOnce } from "./z-report";

function setUp() {
  const device = new TestDevice();
  const driver = new DaisyDriver(device, { port: "/dev/ttyUSB0", operatorPassword: "0000" });
  const store = {
    kept: undefined as KeptZReport | undefined,
    refuse: 0,
    load: async () => store.kept,
    save: async (kept: KeptZReport) => {
      if (kept.zRef && store.refuse-- > 0) throw new Error("device store unavailable");
      store.kept = kept;
    },
  };
  const reports = () => device.commands().filter((command) => command === COMMANDS.dailyReport).length;
  return { device, driver, store, reports };
}

describe("the Z report at close", () => {
  it("runs no second Z when the first one's reference was never kept", async () => {
    const { device, driver, store, reports } = setUp();
    store.refuse = 1;
    await expect(runZReportOnce(driver, store, "s1")).rejects.toThrow("device store unavailable");
    expect(reports()).toBe(1);
    const zRef = `DT123456/${device.lastZ}`;
    // A new window, as after a reload or a crash while the device was busy with the Z.
    const again = new DaisyDriver(device, { port: "/dev/ttyUSB0", operatorPassword: "0000" });
    expect(await runZReportOnce(again, store, "s1")).toBe(zRef);
    expect(await runZReportOnce(again, store, "s1")).toBe(zRef);
    expect(reports()).toBe(1);
  });

  it("runs the Z when the one started for this close never ran, or the kept one is another close's", async () => {
    const { device, driver, store, reports } = setUp();
    store.kept = { sessionId: "s1", lastZ: device.lastZ };
    expect(await runZReportOnce(driver, store, "s1")).toBe(`DT123456/${device.lastZ}`);
    expect(await runZReportOnce(driver, store, "s2")).toBe(`DT123456/${device.lastZ}`);
    expect(reports()).toBe(2);
  });
});
