// The real window on the venue of a million events: npm run bench:window -- <its data directory>
// Prints rows of the table in bench/README.md.

import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { Desktop } from "../tests/e2e/support/desktop.ts";

const SPLASH_MS = 1550;
const REST_MS = 20_000;
const TICKS_PER_SECOND = 100;
const TAPS = 40;

function report(what: string, measured: number, unit: string, limit: number) {
  const verdict = measured <= limit ? "met" : "**missed**";
  console.log(`| ${what} | ${measured.toFixed(2)} ${unit} | ${limit} ${unit} | ${verdict} |`);
}

async function withWindow(dataDir: string, work: (desktop: Desktop) => Promise<void>) {
  const desktop = new Desktop();
  mkdirSync(dirname(desktop.dataDir), { recursive: true });
  symlinkSync(resolve(dataDir), desktop.dataDir);
  try {
    await work(await desktop.start());
  } finally {
    await desktop.remove();
  }
}

/** Until the splash has let go and somebody can be picked to sign in, whichever comes last. */
async function measureStart(desktop: Desktop) {
  const usableAtMs = await desktop.run(`
    const at = (mark) => performance.getEntriesByName(mark).at(-1)?.startTime;
    const [released, roster] = [at("splash-released"), at("roster-shown")];
    if (released === undefined || roster === undefined) return null;
    return performance.timeOrigin + Math.max(released, roster);`);
  if (usableAtMs === null) throw new Error("the window did not start at the sign-in");
  const beyondSplashMs = usableAtMs - desktop.launched.atMs - SPLASH_MS;
  report("start to sign-in in the real window, beyond the splash's 1.55 s", beyondSplashMs, "ms", 0);
}

async function measureRest({ launched: { pid } }: Desktop) {
  const ticks = () => {
    const [user, system] = readFileSync(`/proc/${pid}/stat`, "utf8").split(" ").slice(13, 15).map(Number);
    return (user ?? 0) + (system ?? 0);
  };
  await sleep(3000);
  const before = ticks();
  await sleep(REST_MS);
  const percent = ((ticks() - before) / TICKS_PER_SECOND / (REST_MS / 1000)) * 100;
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const megabytes = (figure: string) => Number(status.match(`${figure}:\\s+(\\d+)`)?.[1]) / 1024;
  report("at rest with its window, resident memory", megabytes("VmRSS"), "MB", 100);
  report("the same without the libraries mapped from disk", megabytes("RssAnon"), "MB", 100);
  report("at rest with its window, processor", percent, "%", 1);
  // The start's reads are over by now: their peak stays in the high-water mark, libraries included.
  console.log(`| resident memory at its peak since the start | ${megabytes("VmHWM").toFixed(2)} MB | | |`);
  for (const [what, kilobytes] of ownMemoryByKind(pid)) {
    console.log(`| of it, ${what} | ${(kilobytes / 1024).toFixed(2)} MB | | |`);
  }
}

/** A thread's heap beyond the first starts on a boundary of 64 MiB, which glibc reserves for it. */
const THREAD_HEAP_ALIGNMENT = 64n << 20n;

function kindOf(name: string, size: bigint, onHeapBoundary: boolean, afterGuard: boolean) {
  if (name === "[heap]" || (!name && onHeapBoundary)) return "the allocator's heaps";
  if (name === "[stack]" || (!name && afterGuard && size === 8n << 20n)) return "thread stacks";
  return name.startsWith("/") ? "libraries' pages that it wrote" : "other mappings";
}

/**
 * The process's own pages by what holds them, from its mappings: the allocator's heaps, the thread stacks, the
 * pages of libraries that the process has written (their data once relocated), and every other mapping.
 */
function ownMemoryByKind(pid: number): [string, number][] {
  const kinds = new Map<string, number>();
  let kind = "";
  let previous = { end: -1n, guard: false };
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const mapping = line.match(/^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$/);
    if (mapping) {
      const [start, end] = [BigInt(`0x${mapping[1]}`), BigInt(`0x${mapping[2]}`)];
      const [permissions, name] = [mapping[3] ?? "", mapping[4] ?? ""];
      kind = kindOf(
        name,
        end - start,
        start % THREAD_HEAP_ALIGNMENT === 0n,
        previous.guard && previous.end === start,
      );
      previous = { end, guard: permissions === "---p" && !name };
      continue;
    }
    const anonymous = line.match(/^Anonymous:\s+(\d+) kB/);
    if (anonymous) kinds.set(kind, (kinds.get(kind) ?? 0) + Number(anonymous[1]));
  }
  return [...kinds].sort(([, first], [, second]) => second - first);
}

interface Tap {
  /** From the click to the first frame that began after it, to the frame that shows the line, and to its end. */
  firstFrameMs: number;
  shownMs: number;
  paintedMs: number;
  /** The frames that began after the click, up to the one that shows the line. */
  frames: number;
}

function percentile(values: number[], share: number) {
  const sorted = [...values].sort((first, second) => first - second);
  return sorted[Math.ceil(sorted.length * share) - 1] ?? Number.NaN;
}

/**
 * Times run from the click to the end of the first frame in which the order's lines have changed. The frames
 * follow a clock of 60 a second, so a tap waits up to one of them for its frame to begin.
 */
async function measureTaps(desktop: Desktop) {
  await desktop.clickButton("New order");
  await desktop.click(`//*[@role="radio"][contains(., "Take-away")]`);
  await desktop.clickButton("Open order");
  await sleep(1000);
  await desktop.run(`
    window.taps = [];
    const lines = () => [...document.querySelectorAll("aside li")].map((line) => line.textContent).join();
    addEventListener("click", () => {
      const [start, before] = [performance.now(), lines()];
      const tap = { frames: 0 };
      const look = () => {
        const now = performance.now() - start;
        tap.frames += 1;
        tap.firstFrameMs ??= now;
        if (lines() === before) return requestAnimationFrame(look);
        tap.shownMs = now;
        setTimeout(() => taps.push({ ...tap, paintedMs: performance.now() - start }));
      };
      requestAnimationFrame(look);
    }, true);`);
  for (let tap = 0; tap < TAPS; tap++) {
    await desktop.click(`(//section[@aria-label="Catalog"]//*[@data-slot="tile"])[${(tap % 8) + 1}]`);
    await sleep(400);
  }
  const taps: Tap[] = await desktop.run("return taps");
  const frame = 1000 / 60;
  report(
    "tap to painted line in the real window, 95th percentile",
    percentile(
      taps.map((tap) => tap.paintedMs),
      0.95,
    ),
    "ms",
    Number(frame.toFixed(1)),
  );
  const late = taps.filter((tap) => tap.frames > 1).length;
  report("taps whose line waits past the first frame after the tap", (late / TAPS) * 100, "%", 0);
  report(
    "wait from the tap to the first frame after it, 95th percentile",
    percentile(
      taps.map((tap) => tap.firstFrameMs),
      0.95,
    ),
    "ms",
    Number(frame.toFixed(1)),
  );
  report(
    "that frame's own work, to its end, 95th percentile",
    percentile(
      taps.map((tap) => tap.paintedMs - tap.shownMs),
      0.95,
    ),
    "ms",
    Number(frame.toFixed(1)),
  );
}

const keptDir = process.argv[2];
if (!keptDir) throw new Error("name the venue's data directory");

// The taps leave an order open, which would stand in the way of the next run's close: the window works on
// a copy, beside the kept venue on the same disk.
const dataDir = mkdtempSync(join(dirname(resolve(keptDir)), "window-"));
try {
  cpSync(keptDir, dataDir, { recursive: true });
  execFileSync("sync");

  // The first start publishes the menu and fills the disk cache; a venue's mornings are like the second.
  await withWindow(dataDir, async (desktop) => {
    await desktop.invoke("store_remove", { key: "active_staff_id" });
    await sleep(3000);
  });
  await withWindow(dataDir, async (desktop) => {
    await measureStart(desktop);
    await measureRest(desktop);
    const [owner] = (await desktop.invoke("get_staff")).data;
    await desktop.invoke("store_set", { key: "active_staff_id", value: owner.id });
  });
  await withWindow(dataDir, measureTaps);
} finally {
  rmSync(dataDir, { recursive: true, force: true });
}
