// npm run demo                                 the demonstration café with hot reload, until Ctrl-C
// npm run demo -- --fresh                      a device that is not set up instead
// npm run demo -- [--as waiter] /orders /...   pictures of those screens in .cache/shots, then it ends

import { once } from "node:events";
import { parseArgs } from "node:util";
import { chromium } from "@playwright/test";
import { installedChromium } from "../../../playwright.config.ts";
import { writeBindings } from "./build-front-end.ts";
import { DEMO_STAFF, type DemoRole, seedDemoVenue } from "./demo-venue.ts";
import { Host } from "./host.ts";
import { open, saveShots } from "./pages.ts";
import { serveSources } from "./sources.ts";

const { values: options, positionals: paths } = parseArgs({
  allowPositionals: true,
  options: { fresh: { type: "boolean" }, as: { type: "string", default: "owner" } },
});

async function takePictures(host: Host, origin: string) {
  const browser = await chromium.launch({ executablePath: installedChromium() });
  const page = await browser.newPage();
  page.on("console", (message) => message.type() === "error" && console.error(message.text()));
  for (const path of paths) {
    const name = path.match(/\w+/g)?.join("-") ?? "home";
    await open(page, host, path, origin);
    await page.waitForTimeout(1000);
    await saveShots(page, name);
    console.log(`.cache/shots/${name}-{light,dark,narrow}.png`);
  }
  await browser.close();
}

async function stayOpen(host: Host, origin: string) {
  console.log(`Open ${origin}\nThe host is ${host.url}, token ${host.token}, data in ${host.dataDir}`);
  if (!options.fresh) console.table(DEMO_STAFF, ["name", "pin"]);
  await Promise.race([once(process, "SIGINT"), once(process, "SIGTERM")]);
}

writeBindings();
const host = await new Host().start();
const sources = await serveSources(host);
try {
  if (!options.fresh) {
    const { staff } = await seedDemoVenue(host);
    await host.store("active_staff_id", staff[options.as as DemoRole]?.id ?? null);
  }
  await (paths.length > 0 ? takePictures : stayOpen)(host, sources.url);
} finally {
  await host.remove();
  await sources.close();
}
