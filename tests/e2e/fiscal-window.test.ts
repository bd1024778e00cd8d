import { expect } from "@playwright/test";
import { DEMO_IDENTITY, seedDemoVenue } from "./support/demo-venue.ts";
import { windowTest as test, WindowMaster } from "./support/desktop.ts";

test("on a phone's width the serial port's Scan again stays in the window, under the port's name", async ({
  desktop,
}) => {
  const venue = await seedDemoVenue(new WindowMaster(desktop));
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE" },
    "venue.country": "GE",
    "fiscal.path": '"daisy"',
    "fiscal.device": { driverId: "daisy", settings: { port: "/dev/null" } },
  });
  await venue.store("active_staff_id", venue.staff.owner.id);
  await desktop.resize(390, 844);
  await desktop.navigate("/settings/fiscal");
  // The web view gives the port's long name its whole width unless the row lets Scan again go under it.
  const edges = () =>
    desktop.run(`
      const scan = [...document.querySelectorAll("button")].find((each) => each.textContent.trim() === "Scan again");
      const port = document.querySelector('[aria-label="Serial port"]');
      if (!scan || !port) return null;
      return { scan: scan.getBoundingClientRect().right, port: port.getBoundingClientRect().right, width: innerWidth };`);
  await expect.poll(edges).not.toBeNull();
  const { scan, port, width } = await edges();
  expect(scan).toBeLessThanOrEqual(width);
  expect(port).toBeLessThanOrEqual(width);
});
