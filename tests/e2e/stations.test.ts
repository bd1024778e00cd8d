import type { Page } from "@playwright/test";
import { choose, press, saveSettingsPage } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";

const openTab = (page: Page, name: string) => page.getByRole("tab", { name, exact: true }).click();

test("stations are offered while off, turned on at once, and set up with their screens and routing", async ({
  page,
  venue,
}) => {
  const stored = async (key: string) => JSON.parse((await venue.setting(key)) || "null");
  await venue.configure({ "stations.enabled": "false", "kds.ageThresholds": { amberMin: 5, redMin: 10 } });
  await signIn(page, venue, "owner", "/settings/stations");
  await expect(page.getByText("Order lines, routed to where they are made")).toBeVisible();
  await shots(page, "stations-offer");
  await press(page, "Turn on stations");
  await expect(page.getByText("Stations on")).toBeVisible();
  expect(await venue.setting("stations.enabled")).toBe("true");

  await press(page, "Add station");
  await press(page, "Add station");
  const ids = page.getByLabel("id", { exact: true });
  await ids.nth(0).fill("kitchen");
  await ids.nth(1).fill(" bar ");
  await page.getByLabel("Name", { exact: true }).nth(1).fill("Bar");
  await shots(page, "stations");

  await openTab(page, "Screens");
  await expect(page.getByLabel("Amber after (min)")).toHaveValue("5");
  await page.getByLabel("Amber after (min)").fill("10");
  await expect(
    page.getByText("Station screens: the red threshold must be later than the amber one"),
  ).toBeVisible();
  await page.getByLabel("Red after (min)").fill("20");
  await page.getByLabel("Bump undo window (s)").fill("121");
  await expect(page.getByText("Station screens: bump undo must be between 1 and 120 seconds")).toBeVisible();
  await page.getByLabel("Bump undo window (s)").fill("30");
  await choose(page, "Who accepts online orders", "Bar");
  await shots(page, "stations-screens");

  await openTab(page, "Stations");
  await page.getByLabel("Output").nth(1).click();
  await page.getByRole("option", { name: "Printer" }).click();
  await expect(
    page.getByText("choose an existing station with screen output for online-order decisions"),
  ).toBeVisible();
  await page.getByLabel("Output").nth(1).click();
  await page.getByRole("option", { name: "Both" }).click();

  await openTab(page, "Routing");
  await page.getByRole("searchbox").fill("espresso");
  await page.getByRole("checkbox", { name: "Select Espresso" }).click();
  await page.getByRole("checkbox", { name: "Select Double espresso" }).click();
  await choose(page, "Send to", "Bar");
  await press(page, "Assign selected (2)");
  await expect(page.getByRole("row", { name: /^Select Espresso/ })).toContainText("Product override");
  await shots(page, "stations-routing");
  await saveSettingsPage(page);

  expect(await stored("stations")).toEqual([
    { id: "kitchen", output: "screen" },
    { id: "bar", name: "Bar", output: "both" },
  ]);
  expect(await stored("routing")).toEqual([
    { match: { catalogItemId: "espresso" }, stationId: "bar" },
    { match: { catalogItemId: "double-espresso" }, stationId: "bar" },
  ]);
  expect(await stored("stations.ageThresholds")).toEqual({ amberMin: 10, redMin: 20 });
  expect(await venue.setting("stations.bumpGraceSeconds")).toBe("30");
  expect(await venue.setting("stations.intakeDecisionPoint")).toBe("station:bar");
  expect(await venue.setting("stations.acceptIntake")).toBe("true");
});
