// Reading, checking and installing a kiosk skin package of 300 MiB in the real window, as a venue does it on
// Settings → Kiosk: npm run bench:kiosk-skin
// Prints rows of the table in bench/README.md.

import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { seedDemoVenue } from "../tests/e2e/support/demo-venue.ts";
import { Desktop, WindowMaster } from "../tests/e2e/support/desktop.ts";
import { ROOT } from "../tests/e2e/support/host.ts";

const MiB = 1024 * 1024;
const LIMIT_MS = 10 * 60_000;
const head = (bytes: number[]) => Buffer.from(Uint8Array.from(bytes)).toString("base64");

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

/** The peak resident size in MB of a process and of its web view's processes, by what they are. */
function peaks(shellPid: number): Record<"shell" | "web" | "network", number> {
  const parentOf = (pid: number) =>
    Number(readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1]?.split(" ")[1]);
  const descends = (pid: number) => {
    for (let at = pid; at > 1; at = parentOf(at)) if (at === shellPid) return true;
    return false;
  };
  const found = { shell: 0, web: 0, network: 0 };
  for (const pid of readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .map(Number)) {
    try {
      if (!descends(pid)) continue;
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      const megabytes = Number(status.match(/VmHWM:\s+(\d+)/)?.[1] ?? 0) / 1024;
      const name = status.match(/Name:\s+(\S+)/)?.[1] ?? "";
      const kind = pid === shellPid ? "shell" : name.startsWith("WebKitWebProces") ? "web" : "network";
      if (kind === "network" && !name.startsWith("WebKitNetworkP")) continue;
      found[kind] = Math.max(found[kind], megabytes);
    } catch {
      // A process that ended while it was looked at.
    }
  }
  return found;
}

const folder = mkdtempSync(join(tmpdir(), "kiosk-skin-bench-"));
const desktop = new Desktop();
try {
  const path = writePackage(folder);
  const bytes = statSync(path).size;
  await desktop.start();
  const venue = await seedDemoVenue(new WindowMaster(desktop));
  await venue.configure({ "kiosk.enabled": "true" });
  await venue.store("active_staff_id", venue.staff.owner.id);
  await desktop.run(`location.assign("/settings/kiosk")`);
  await desktop.clickButton("Look");
  const before = peaks(desktop.launched.pid);

  // Each step of the installer's progress line, as the page shows it, on the page's own clock.
  await desktop.run(`
    window.steps = [];
    new MutationObserver(() => {
      const shown = document.querySelector('[role="status"]')?.textContent ?? "";
      const done = !!document.querySelector('[data-skin-row="Large"]');
      const last = window.steps.at(-1)?.[0];
      const now = done ? "done" : shown;
      if (now && now !== last) window.steps.push([now, Date.now()]);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });`);
  await desktop.type(`//input[@type="file"]`, path);
  const started = Date.now();
  let steps: [string, number][] = [];
  while (Date.now() - started < LIMIT_MS) {
    await sleep(1000);
    steps = await desktop.run("return window.steps");
    if (steps.at(-1)?.[0] === "done") break;
    const refused = await desktop.run(
      `return document.querySelector('[data-skin-lines="danger"]')?.textContent ?? ""`,
    );
    if (refused) throw new Error(`the package was refused: ${refused}`);
  }
  const at = (step: string) => steps.find(([text]) => text.startsWith(step))?.[1] ?? Number.NaN;
  const first = steps[0]?.[1] ?? Number.NaN;
  if (Number.isNaN(at("done"))) throw new Error(`the install did not end: ${JSON.stringify(steps)}`);
  const after = peaks(desktop.launched.pid);
  const settings = JSON.stringify(await venue.invoke("list_venue_config"));

  console.log(`package ${(bytes / MiB).toFixed(1)} MiB; before the install: ${JSON.stringify(before)}`);
  report(
    "reading and checking a 300 MiB skin package, before the floor check",
    (at("Trying every kiosk screen") - first) / 1000,
    "s",
    10,
  );
  report(
    "reading, checking and installing a 300 MiB skin package, in all",
    (at("done") - first) / 1000,
    "s",
    60,
  );
  report("the web view's web process, peak memory while it does", after.web, "MB", 1500);
  report("the web view's network process, peak memory while it does", after.network, "MB", 1500);
  report("the window's own process, peak memory while it does", after.shell, "MB", 1500);
  report(
    "every venue setting with that skin installed, as a device receives them",
    settings.length / 1024,
    "KB",
    64,
  );
} finally {
  await desktop.remove();
  rmSync(folder, { recursive: true, force: true });
}
