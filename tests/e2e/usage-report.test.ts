// A master's daily anonymous usage report, against a stand-in of the maker's service.

import type { Page } from "@playwright/test";
import { startUsageService, type UsageService } from "../support/usage-service/index.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Host } from "./support/host.ts";
import { DEMO_IDENTITY, DEMO_STAFF, type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";

const REPORT_KEYS =
  "v,installId,sentAt,appVersion,skin,channel,os,arch,country,timezone,currency,uiLanguage,osLanguage," +
  "adapter,fiscal,plugins,devices,installAgeDays,activity,catalogSize,staffSize,printer";

let service: UsageService;
let venue: DemoVenue;
test.beforeEach(async () => {
  service = await startUsageService();
  const host = new Host();
  host.outsideReach = service.reach;
  await host.start();
  venue = await seedDemoVenue(host);
});
test.afterEach(async () => {
  await venue.remove();
  await service.stop();
});

/**
 * Past the next run: the first comes within five minutes, each later one within a day of the last one's end. That
 * end may come a moment after what the run stored is seen, so the clock goes on a step at a time until the
 * service has the reports; a jump of a whole day at once could pass before the next run is timed.
 */
async function nextRun(page: Page, reports: number) {
  const step = reports === 1 ? "00:30" : "01:00:00";
  await expect
    .poll(
      async () => {
        await page.clock.fastForward(step);
        return service.reports.length;
      },
      { intervals: [50], timeout: 30_000 },
    )
    .toBe(reports);
}

test("a master's report holds its figures alone, and the About page shows it whole", async ({ page }) => {
  await page.clock.install();
  await signIn(page, venue, "owner", "/settings/about");
  const card = page.getByRole("region", { name: "Usage data" });
  await expect(card.getByRole("switch", { name: "Share usage data" })).toBeChecked();
  await expect(card).toContainText("No report has been sent yet.");

  await nextRun(page, 1);
  const [report] = service.reports;
  expect(Object.keys(report ?? {}).join()).toBe(REPORT_KEYS);
  expect(service.requests[0]).toMatchObject({
    method: "POST",
    path: "/v1/telemetry",
    contentType: "application/json",
  });
  const text = service.requests[0]?.body ?? "";
  for (const name of [DEMO_IDENTITY.venueName, ...Object.values(DEMO_STAFF).map((staff) => staff.name)])
    expect(text).not.toContain(name);
  expect(report).toMatchObject({
    v: 1,
    os: "linux",
    country: DEMO_IDENTITY.country,
    currency: DEMO_IDENTITY.currency,
    timezone: DEMO_IDENTITY.timezone,
    devices: 1,
    activity: "unused",
    staffSize: "2-5",
    catalogSize: "1-49",
  });
  await expect(card).toContainText("Sent");
  expect(await venue.stored("telemetry_queue")).toEqual([]);
  await expect(card.getByRole("figure")).toContainText(`"installId": "${report?.installId}"`);
  await card.getByRole("figure").scrollIntoViewIfNeeded();
  await shots(page, "usage-card");

  // What the service does not take waits for the next run, and nothing of it reaches the screen.
  service.answer = "close";
  await nextRun(page, 2);
  await expect(card).toContainText("Not sent");
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await expect(page.getByRole("alert")).toHaveCount(0);
  await expect.poll(() => venue.stored("telemetry_queue")).toHaveLength(1);

  service.answer = "fail";
  await nextRun(page, 3);
  await expect.poll(() => venue.stored("telemetry_queue")).toHaveLength(2);

  // Back in reach, the queue goes oldest first, each report with its keys as they were.
  service.answer = "accept";
  await nextRun(page, 6);
  await expect.poll(() => venue.stored("telemetry_queue")).toEqual([]);
  const days = service.reports.map((sent) => String(sent.sentAt).slice(0, 10));
  // The refused run tried the oldest first and stopped there; the next took the whole queue in order.
  expect(days[2]).toBe(days[1]);
  expect(days.slice(3)).toEqual([days[1], ...days.slice(4)].sort());
  expect(new Set(days.slice(3)).size).toBe(3);
  for (const sent of service.reports) expect(Object.keys(sent).join()).toBe(REPORT_KEYS);

  await card.getByRole("switch", { name: "Share usage data" }).click();
  await expect(card.getByRole("switch", { name: "Share usage data" })).not.toBeChecked();
  expect(await venue.stored("telemetry_queue")).toBeNull();
  expect(await venue.invoke("get_venue_config", { key: "telemetry.enabled" })).toBe("false");
  await page.clock.fastForward("25:00:00");
  await page.clock.fastForward("25:00:00");
  expect(service.reports).toHaveLength(6);
});

test("a report that gets no answer is given up after its time-out", async () => {
  service.answer = "hang";
  const send = venue.invoke("telemetry_send", { report: '{"v":1}', timeoutMs: 500 });
  await expect(send).rejects.toThrow("timed out after 500 ms");
  expect(service.reports).toEqual([{ v: 1 }]);
});
