import { type ChildProcess, spawn } from "node:child_process";
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { Till } from "./support/till.ts";

/**
 * A CUPS server of this test's own, on a local socket, with one raw queue whose printer is a file. The hosts
 * that the tests start find it through CUPS_SERVER, so nothing reaches the machine's own spooler.
 */
const root = mkdtempSync(join(tmpdir(), "tessaron-cups-"));
const paper = join(root, "paper");
let cupsd: ChildProcess | undefined;

test.beforeAll(async () => {
  for (const folder of ["bin/backend", "spool", "cache", "state"])
    mkdirSync(join(root, folder), { recursive: true });
  symlinkSync("/usr/lib/cups/daemon", join(root, "bin/daemon"));
  writeFileSync(
    join(root, "bin/backend/capture"),
    `#!/bin/sh\ncat $6 >>${root}/partial && mv ${root}/partial ${paper}\n`,
  );
  chmodSync(join(root, "bin/backend/capture"), 0o700);
  writeFileSync(
    join(root, "printers.conf"),
    "<DefaultPrinter counter>\nDeviceURI capture:/\nState Idle\nAccepting Yes\n</DefaultPrinter>\n",
  );
  writeFileSync(
    join(root, "cupsd.conf"),
    `Listen ${root}/socket\nBrowsing No\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n`,
  );
  writeFileSync(
    join(root, "files.conf"),
    [
      `ServerRoot ${root}`,
      `ServerBin ${root}/bin`,
      `RequestRoot ${root}/spool`,
      `TempDir ${root}/spool`,
      `CacheDir ${root}/cache`,
      `StateDir ${root}/state`,
      ...["ErrorLog", "AccessLog", "PageLog"].map((log) => `${log} ${root}/log`),
      `Printcap ${root}/printcap`,
      "",
    ].join("\n"),
  );
  cupsd = spawn("/usr/sbin/cupsd", ["-f", "-c", join(root, "cupsd.conf"), "-s", join(root, "files.conf")], {
    stdio: "ignore",
  });
  await expect.poll(() => existsSync(join(root, "socket")), { timeout: 10_000 }).toBe(true);
  process.env.CUPS_SERVER = join(root, "socket");
});

test.afterAll(() => {
  cupsd?.kill("SIGKILL");
  delete process.env.CUPS_SERVER;
  rmSync(root, { recursive: true, force: true });
});

test("a CUPS queue is found on the printers page, and a sale's receipt goes through it raw", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/printers");
  const queue = page.getByRole("article", { name: "counter" });
  await expect(queue).toContainText("Print queue · capture:/");
  await shots(page, "printers-found-queue");
  await press(queue, "Add this printer");
  const editor = page.getByRole("dialog");
  await expect(editor.getByRole("textbox", { name: "Name", exact: true })).toHaveValue("counter");
  await expect(editor.getByRole("radio", { name: /Print queue/ })).toBeChecked();
  await press(editor, "Add printer");
  await expect(editor).toBeHidden();
  await expect(page.getByText(/^Already used by counter\./)).toBeVisible();

  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await page.goto(new URL("/", page.url()).href);
  const till = new Till(page);
  await till.openTakeAway();
  await till.tap("Espresso");
  await till.sendAndPay();
  await till.takeAndSettle();

  await expect.poll(() => existsSync(paper), { timeout: 15_000 }).toBe(true);
  const bytes = readFileSync(paper).toString("latin1");
  expect(bytes.startsWith("\x1B@")).toBe(true);
  expect(bytes).toContain("SALES RECEIPT");
  expect(bytes).toMatch(/Espresso {2,}1\.80/);
});

test("an office printer's test page goes to the system's default queue as a PDF", async ({ page, venue }) => {
  rmSync(paper, { force: true });
  await venue.configure({
    printers: [{ id: "o1", name: "Office", transport: "document", roles: [], ownerDeviceId: "master" }],
  });
  await signIn(page, venue, "owner", "/settings/printers");
  await press(page.getByRole("article", { name: "Office" }), "Test print");
  await expect(page.getByText("Office: test page sent")).toBeVisible({ timeout: 15_000 });
  await expect.poll(() => existsSync(paper), { timeout: 15_000 }).toBe(true);
  expect(readFileSync(paper).subarray(0, 5).toString("latin1")).toBe("%PDF-");
});
