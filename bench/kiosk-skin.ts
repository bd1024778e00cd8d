// Reading, checking and installing a kiosk skin package of 300 MiB, as Settings → Kiosk does it, in the browser
// against a real master: npm run bench:kiosk-skin
// Prints rows of the table in bench/README.md.

import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "@playwright/test";
import { installedChromium } from "../playwright.config.ts";
import { seedDemoVenue } from "../tests/e2e/support/demo-venue.ts";
import { Host, ROOT } from "../tests/e2e/support/host.ts";
import { signIn } from "../tests/e2e/support/pages.ts";
import { serveSources } from "../tests/e2e/support/sources.ts";

const MiB = 1024 * 1024;
const head = (bytes: number[] | string) =>
  Buffer.from(typeof bytes === "string" ? bytes : Uint8Array.from(bytes)).toString("base64");

function report(what: string, measured: number, unit: string, limit: number) {
  const verdict = measured <= limit ? "met" : "**missed**";
  console.log(`| ${what} | ${measured.toFixed(1)} ${unit} | ${limit} ${unit} | ${verdict} |`);
}

/** A package just under 300 MiB: three films of 78 MiB and three pictures of 18 MiB that do not compress. */
function writePackage(folder: string): string {
  const out = join(folder, "large.tessaronkiosk");
  const films = [1, 2, 3].map((n) => ({
    name: `film-${n}.webm`,
    random: 78 * MiB,
    head: head([26, 69, 223, 163]),
  }));
  const pictures = [1, 2, 3].map((n) => ({
    name: `slide-${n}.png`,
    random: 18 * MiB,
    head: head([137, 80, 78, 71]),
  }));
  const items = [
    ...films.map(({ name }) => ({ video: name })),
    ...pictures.map(({ name }) => ({ image: name, seconds: 8, motion: "drift" })),
  ];
  const manifest = { contract: 1, id: "large", name: "Large", screensaver: { items } };
  const entries = [{ name: "skin.json", text: JSON.stringify(manifest) }, ...films, ...pictures];
  execFileSync("python3", [join(ROOT, "tests/support/skin-package.py")], {
    input: JSON.stringify({ out, entries }),
  });
  return out;
}

/** The largest resident size of a browser renderer started by this program. */
function rendererPeakMiB(browserPid: number): number {
  const parentOf = (pid: string) =>
    Number(readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1]?.split(" ")[1]);
  const descends = (pid: string) => {
    for (let at = Number(pid); at > 1; at = parentOf(String(at))) if (at === browserPid) return true;
    return false;
  };
  let peak = 0;
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer") || !descends(pid))
        continue;
      const kib = Number(readFileSync(`/proc/${pid}/status`, "utf8").match(/VmHWM:\s+(\d+)/)?.[1] ?? 0);
      peak = Math.max(peak, kib / 1024);
    } catch {
      // A process that ended while it was looked at.
    }
  }
  return peak;
}

// Inside the tree, where the page may fetch it from the sources' server.
mkdirSync(join(ROOT, ".cache"), { recursive: true });
const folder = mkdtempSync(join(ROOT, ".cache", "kiosk-skin-bench-"));
const host = new Host();
try {
  const path = writePackage(folder);
  const bytes = statSync(path).size;
  const venue = await seedDemoVenue(await host.start());
  const sources = await serveSources(venue);
  const browser = await chromium.launch({ executablePath: installedChromium() });
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  await signIn(page, venue, "owner", "/settings/kiosk", sources.url);
  const timing = await page.evaluate(async (file) => {
    const skins = await import("/src/domain/kiosk-skin/index.ts" as string);
    const { checkPackageFloor } = await import("/src/parts/kiosk-skin/floor-check.ts" as string);
    const blob = await (await fetch(file)).blob();
    const started = performance.now();
    const read = await skins.readKioskSkinPackage(blob, skins.DEFAULT_KIOSK_SKIN, skins.probeVideo);
    if (!read.ok) throw new Error(JSON.stringify(read.refusals));
    const readMs = performance.now() - started;
    const findings = await checkPackageFloor(read);
    const checkedMs = performance.now() - started;
    const installed = await skins.installKioskSkin(read, blob, null, "venue");
    if (!installed.ok || findings.length > 0) throw new Error(JSON.stringify({ installed, findings }));
    return { readMs, checkedMs, totalMs: performance.now() - started };
  }, `${sources.url}/@fs${path}`);
  const peak = rendererPeakMiB(process.pid);
  const settings = JSON.stringify(await venue.invoke("list_venue_config"));
  console.log(`package ${(bytes / MiB).toFixed(1)} MiB`);
  report(
    "reading and checking a 300 MiB skin package, before the floor check",
    timing.readMs / 1000,
    "s",
    10,
  );
  report("reading, checking and installing a 300 MiB skin package, in all", timing.totalMs / 1000, "s", 60);
  report("the web view's peak memory while it does", peak, "MB", 1500);
  report(
    "every venue setting with that skin installed, as a device receives them",
    settings.length / 1024,
    "KB",
    64,
  );
  await browser.close();
  await sources.close();
} finally {
  await host.remove();
  rmSync(folder, { recursive: true, force: true });
}
