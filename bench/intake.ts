// What the order intake reads of the platform orders, on a kept venue: npm run bench:intake -- <its data directory>
// Each read in turns, every platform order against those still in play, and a closed order's platform order
// found among every one against its own lookup, and the history tab's reads of a period or a page against
// every one. Prints rows of the tables in bench/README.md.

import { spawn } from "node:child_process";
import { once } from "node:events";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { program } from "../tests/e2e/support/host.ts";

const TURNS = 15;

const keptDir = process.argv[2];
if (!keptDir) throw new Error("name the venue's data directory");

// Opening a venue brings its schema up to date: the reads run on a copy, beside the kept venue.
const dataDir = mkdtempSync(join(dirname(resolve(keptDir)), "intake-"));
cpSync(keptDir, dataDir, { recursive: true });
const host = spawn(program("tessaron-headless"), ["--data-dir", dataDir], {
  stdio: ["ignore", "pipe", "inherit"],
});
try {
  const first = await createInterface(host.stdout)[Symbol.asyncIterator]().next();
  if (first.done) throw new Error("tessaron-headless did not start");
  const { url, token } = JSON.parse(first.value);

  const memory = () => {
    const status = readFileSync(`/proc/${host.pid}/status`, "utf8");
    const megabytes = (figure: string) => Number(status.match(`${figure}:\\s+(\\d+)`)?.[1]) / 1024;
    return { peak: megabytes("VmHWM"), own: megabytes("RssAnon") };
  };
  const read = async (command: string, args: object) => {
    const started = performance.now();
    const response = await fetch(`${url}/invoke/${command}`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}` },
      body: JSON.stringify(args),
    });
    const text = await response.text();
    const ms = performance.now() - started;
    const answer = JSON.parse(text);
    if (answer.status !== "ok") throw new Error(`${command} failed: ${text.slice(0, 300)}`);
    return { ms, bytes: Buffer.byteLength(text), data: answer.data };
  };

  const every = { command: "list_external_orders", args: { includeHandled: true } };
  const live = { command: "list_live_external_orders", args: {} };
  // The first of each fills the disk cache, and shows how far each raises the process's peak; the turns
  // alternate after it.
  const started = memory();
  await read(live.command, live.args);
  const afterLive = memory();
  const { data: orders } = await read(every.command, every.args);
  const afterEvery = memory();
  const closed = orders.findLast(
    (order: { localOrderId: string | null }) => order.localOrderId,
  )?.localOrderId;
  const ofLocal = { command: "get_external_order_of_local", args: { localOrderId: closed } };

  // The history tab's reads, as it makes them on the evening of the venue's last order: its day and its week,
  // from the hour before, and the first and second pages of every order. A build without them reads every
  // order for each, as `every` does.
  const HOUR = 3_600_000;
  const newest = Math.max(...orders.map((order: { updatedAt: string }) => Date.parse(order.updatedAt)));
  const since = (days: number) =>
    new Date(Math.floor((newest - days * 86_400_000) / HOUR) * HOUR).toISOString();
  const page = (read: object) => ({
    command: "list_history_external_orders",
    args: { read: { limit: 100, ...read } },
  });
  const reads = [
    ["history, day", page({ since: since(1) })],
    ["history, week", page({ since: since(7) })],
    ["history, all: the first page", page({})],
  ] as const;
  const history = new Map<string, { command: string; args: object }>();
  try {
    for (const [name, asked] of reads) history.set(name, asked);
    const { data: first } = await read(page({}).command, page({}).args);
    const last = first.at(-1);
    history.set("history, all: the next page", page({ after: { updatedAt: last.updatedAt, id: last.id } }));
  } catch (problem) {
    console.log(`no history reads in this build: ${String(problem).slice(0, 120)}`);
    history.clear();
  }

  const figures = new Map<string, { ms: number[]; bytes: number; rows: number }>();
  for (let turn = 0; turn < TURNS; turn++) {
    const asked = [
      ...[every, live, every, ofLocal].map(
        (one) => [one.command === every.command ? "every" : one.command, one] as const,
      ),
      ...history.entries(),
    ];
    for (const [name, { command, args }] of asked) {
      const { ms, bytes, data } = await read(command, args);
      const kept = figures.get(name) ?? { ms: [], bytes, rows: Array.isArray(data) ? data.length : 1 };
      kept.ms.push(ms);
      figures.set(name, kept);
    }
  }
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
  console.log(`${orders.length} platform orders; the local order looked up: ${closed}`);
  for (const [name, { ms, bytes, rows }] of figures) {
    const spread = `${Math.min(...ms).toFixed(1)} to ${Math.max(...ms).toFixed(1)} ms`;
    console.log(
      `| ${name} | ${rows} rows | ${(bytes / 1e6).toFixed(3)} MB | median ${median(ms).toFixed(1)} ms | ${spread} |`,
    );
  }
  const peaks = [started, afterLive, afterEvery].map(({ peak }) => `${peak.toFixed(1)} MB`);
  console.log(
    `| the host's peak resident memory: started, after the live read, after every order | ${peaks.join(" | ")} |`,
  );
  console.log(`| its own memory (RssAnon) after the turns | ${memory().own.toFixed(1)} MB |`);
} finally {
  host.kill("SIGTERM");
  await once(host, "exit");
  rmSync(dataDir, { recursive: true, force: true });
}
