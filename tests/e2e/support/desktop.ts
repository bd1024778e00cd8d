// The real `tessaron-pos` on a virtual screen, driven through WebKitWebDriver.

import { type ChildProcess, execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";
import { test as base, expect } from "@playwright/test";
import { Host, program } from "./host.ts";
import { portToListenLater } from "./wire-device.ts";

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";
const STOP_PATIENCE_MS = 5000;

/** The processes that a process has started and that still run; none once it has gone. */
function childrenOf(pid: number): number[] {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
    );
  } catch {
    return [];
  }
}

/** The application on a desktop of its own: a screen, a home folder, and no session bus. */
export class Desktop {
  readonly home = mkdtempSync(join(tmpdir(), "tessaron-desktop-"));
  readonly dataDir = join(this.home, ".local/share/com.tessaron.pos");
  /** What the processes that it starts are given beside their screen and home, such as a PATH of stand-ins. */
  readonly environment: Record<string, string> = {};
  /** When the application's process was started, and its id. */
  launched = { atMs: 0, pid: 0 };
  /**
   * Its own restreamer's port. On the usual one, windows driven side by side on this machine, by other workers or
   * other runs, would find one another's restreamer answering there and play, replace and end one another's streams.
   */
  restreamerPort = 0;
  private display = "";
  private inspector = "";
  private driverUrl = "";
  private session = "";
  private readonly processes: ChildProcess[] = [];
  private readonly stderr = new Map<ChildProcess, string>();

  /**
   * Starts the application and, unless `drive` is false, takes its main window over once its page has
   * booted, or with `bridgeOnly` once it can invoke. With `windowManager`, openbox manages the screen's
   * windows, as a kiosk's desktop does.
   */
  async start({ drive = true, windowManager = false, bridgeOnly = false } = {}): Promise<this> {
    // A desktop's display stays up while its session lasts. Left to itself, Xvfb resets whenever its last client
    // goes, as the application's own connection does when it starts afresh, and a client that comes meanwhile
    // cannot open it: the restarted program then ends for want of a display.
    const screen = this.spawn("Xvfb", [
      "-displayfd",
      "1",
      "-screen",
      "0",
      "1440x900x24",
      "-nolisten",
      "tcp",
      "-noreset",
    ]);
    this.display = `:${String(await once(screen.stdout, "data")).trim()}`;
    if (windowManager) {
      this.spawn("openbox", []);
      await expect
        .poll(() => this.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").catch(() => ""))
        .toContain("window id");
    }

    this.inspector = `127.0.0.1:${await portToListenLater()}`;
    this.restreamerPort ||= await portToListenLater();
    this.launched = { atMs: Date.now(), pid: this.launch().pid ?? 0 };
    if (!drive) return this;

    const port = await portToListenLater();
    this.spawn("WebKitWebDriver", [`--port=${port}`, `--target=${this.inspector}`]);
    this.driverUrl = `http://127.0.0.1:${port}`;
    await this.takeOverMainWindow(bridgeOnly);
    return this;
  }

  async remove(): Promise<void> {
    for (const child of this.processes.reverse()) {
      const exited = once(child, "exit");
      // A process that is just showing why it could not start may not be listening for the signal yet.
      if (child.kill() && !(await Promise.race([exited, sleep(STOP_PATIENCE_MS)]))) {
        child.kill("SIGKILL");
        await exited;
      }
    }
    rmSync(this.home, { recursive: true, force: true, maxRetries: 10 });
  }

  /** Asks the application to restart, and takes its new window over. */
  async restart(): Promise<void> {
    // The window is gone before it can answer.
    await this.restartsAfter(() => this.invoke("app_restart").catch(() => {}));
  }

  /** Does what restarts the application, such as a restore, and takes its new window over. */
  async restartsAfter(act: () => Promise<unknown>): Promise<void> {
    const starts = () => this.log().match(/ is starting$/gm)?.length ?? 0;
    const startsBefore = starts();
    await act();
    await expect
      .poll(starts, { timeout: 30_000 })
      .toBeGreaterThan(startsBefore)
      .catch((fault: Error) => {
        throw new Error(`${fault.message}\n${this.lastWords()}`, { cause: fault });
      });
    await this.request("DELETE", this.session).catch(() => {});
    await this.takeOverMainWindow();
  }

  /** Sends the main window to a path of the front end, and waits until the page there has loaded. */
  async navigate(path: string): Promise<void> {
    // A script that meets the page's unload is lost with it: the page goes only once this one has answered,
    // and the next is sent once the new page is there.
    await this.run(
      "const [path] = arguments; window.tessaronLeaving = true; setTimeout(() => location.assign(path))",
      path,
    );
    await expect(async () => {
      expect(await this.run("return !window.tessaronLeaving && document.readyState === 'complete'")).toBe(
        true,
      );
    }).toPass({ timeout: 30_000 });
  }

  /**
   * What a test that waited for the application in vain says: whether the program still runs, and the end of
   * what it wrote on standard error and into its log, which goes with its home once the test is over.
   */
  private lastWords(): string {
    const program = this.processes.find((child) => child.pid === this.launched.pid);
    const ended = program?.exitCode ?? program?.signalCode;
    const tail = (text: string, lines = 40) => text.trimEnd().split("\n").slice(-lines).join("\n");
    const log = (() => {
      try {
        return this.log();
      } catch (fault) {
        return String(fault);
      }
    })();
    return [
      ended === null || ended === undefined ? "The program still runs." : `The program has ended (${ended}).`,
      `Its standard error ends:\n${tail(program ? this.errors(program) : "", 15)}`,
      `Its log ends:\n${tail(log)}`,
    ].join("\n");
  }

  /**
   * Starts one more application process on the same screen and data. Its standard error is kept. The program is
   * the build's, or the one that TESSARON_DESKTOP names, such as an installed copy's (tools/package/install-into.sh).
   */
  launch(): ChildProcess {
    return this.spawn(process.env.TESSARON_DESKTOP ?? program("tessaron-pos"), [
      "--automation",
      "--restreamer-port",
      String(this.restreamerPort),
    ]);
  }

  /** What a process says on standard error. */
  errors(child: ChildProcess): string {
    return this.stderr.get(child) ?? "";
  }

  /** Runs an X client, such as xprop or wmctrl, on the application's screen, and answers what it printed. */
  x(tool: string, ...args: string[]): Promise<string> {
    return promisify(execFile)(tool, args, { env: { ...process.env, DISPLAY: this.display } }).then(
      ({ stdout }) => stdout,
    );
  }

  /**
   * The top-level windows that a process shows, or a process that it started: an installed copy's program is
   * the launcher, whose child opens the windows. Each as "dialog" or "normal" and its title.
   */
  async windowsOf(pid: number): Promise<string[]> {
    const pids = new Set([pid]);
    for (const each of pids) for (const child of childrenOf(each)) pids.add(child);
    const x = (tool: string, ...args: string[]) => this.x(tool, ...args);
    const ids = (await x("xwininfo", "-root", "-children")).match(/^\s+0x[0-9a-f]+/gm) ?? [];
    const shown = await Promise.all(
      ids.map(async (id) => {
        const asked = ["-id", id.trim()];
        // A window may be gone by the time it is asked about.
        const properties = await x("xprop", ...asked, "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "WM_NAME").catch(
          () => "",
        );
        const mapped = await x("xwininfo", ...asked).then(
          (info) => info.includes("Map State: IsViewable"),
          () => false,
        );
        const owner = Number(/_NET_WM_PID\(CARDINAL\) = (\d+)/.exec(properties)?.[1]);
        if (!mapped || !pids.has(owner)) return [];
        const kind = properties.includes("_NET_WM_WINDOW_TYPE_DIALOG") ? "dialog" : "normal";
        return [`${kind}: ${/WM_NAME\(\w+\) = "(.*)"/.exec(properties)?.[1] ?? ""}`];
      }),
    );
    return shown.flat().sort();
  }

  async clickButton(text: string): Promise<void> {
    await this.click(`//button[contains(., "${text}")]`);
  }

  /** Clicks, with the window's own input events, the first element that the XPath expression finds. */
  async click(xpath: string): Promise<void> {
    const element = await this.request("POST", `${this.session}/element`, { using: "xpath", value: xpath });
    await this.request("POST", `${this.session}/element/${element[ELEMENT_KEY]}/click`, {});
  }

  /** Types into the first element that the XPath expression finds; a file input takes a path this way. */
  async type(xpath: string, text: string): Promise<void> {
    const element = await this.request("POST", `${this.session}/element`, { using: "xpath", value: xpath });
    await this.request("POST", `${this.session}/element/${element[ELEMENT_KEY]}/value`, { text });
  }

  /**
   * The handles of the application's open windows, in no order that WebKit keeps: the main window's is the one
   * taken while it is the only window open.
   */
  windows(): Promise<string[]> {
    return this.request("GET", `${this.session}/window/handles`);
  }

  /** Sends what follows (`run`, `click`, `screenshot`…) to the window of this handle. */
  async switchTo(handle: string): Promise<void> {
    await this.request("POST", `${this.session}/window`, { handle });
  }

  /** Runs the body of a function in the page, and waits for it if it returns a promise. */
  run(script: string, ...args: unknown[]) {
    return this.request("POST", `${this.session}/execute/sync`, { script, args });
  }

  /** Runs a named command through the window's bridge and answers its envelope. */
  invoke(command: string, args: object = {}) {
    const script = `return webkit.messageHandlers.tessaron
      .postMessage({ key: tessaronKey, command: arguments[0], args: arguments[1] }).then(JSON.parse)`;
    return this.run(script, command, JSON.stringify(args));
  }

  /** Gives the window this size, as dragging its edge would, and answers once the page is that wide. */
  async resize(width: number, height: number): Promise<void> {
    await this.request("POST", `${this.session}/window/rect`, { width, height });
    await expect.poll(() => this.run("return window.innerWidth")).toBe(width);
  }

  /** Takes the main window off the screen, as a hidden page to the web view. */
  async minimize(): Promise<void> {
    await this.request("POST", `${this.session}/window/minimize`, {});
  }

  log(): string {
    return readFileSync(join(this.dataDir, "logs/tessaron.log"), "utf8");
  }

  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.request("GET", `${this.session}/screenshot`), "base64");
  }

  private async takeOverMainWindow(bridgeOnly = false): Promise<void> {
    const capabilities = { alwaysMatch: { timeouts: { implicit: 30_000 } } };
    const hasBooted = bridgeOnly
      ? "return typeof tessaronKey === 'string'"
      : "return !!document.querySelector('#root > *') && !document.querySelector('#boot-splash')";
    this.session = "";
    await expect(async () => {
      if (!this.session) {
        const { sessionId } = await this.request("POST", "/session", { capabilities });
        this.session = `/session/${sessionId}`;
      }
      try {
        expect(await this.run(hasBooted)).toBe(true);
      } catch (error) {
        // On a busy machine the driver may lose a session it made while the window was still coming up; a new
        // one finds the window as it is now.
        if (/invalid session id/.test(String(error))) this.session = "";
        throw error;
      }
    }).toPass();
  }

  private spawn(command: string, args: string[]) {
    const env = {
      PATH: process.env.PATH,
      HOME: this.home,
      DISPLAY: this.display,
      DBUS_SESSION_BUS_ADDRESS: "disabled:",
      NO_AT_BRIDGE: "1",
      WEBKIT_INSPECTOR_SERVER: this.inspector,
      ...this.environment,
    };
    const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    this.stderr.set(child, "");
    child.stderr.on("data", (chunk) => this.stderr.set(child, this.errors(child) + chunk));
    this.processes.push(child);
    return child;
  }

  private async request(method: string, path: string, body?: object) {
    const response = await fetch(this.driverUrl + path, { method, body: body && JSON.stringify(body) });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }
}

/** The window's own master, spoken to through its bridge as the tests speak to a headless one. */
export class WindowMaster extends Host {
  private readonly desktop: Desktop;
  constructor(desktop: Desktop) {
    super();
    this.desktop = desktop;
  }
  override async invoke<T = unknown>(command: string, args: object = {}): Promise<T> {
    const answer = await this.desktop.invoke(command, args);
    if (answer.status !== "ok") throw new Error(`${command} failed: ${JSON.stringify(answer.error)}`);
    return answer.data;
  }
}

/** A test of the real window: `desktop` is started for it, and removed after it. */
export const windowTest = base.extend<{ desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  desktop: async ({}, use) => {
    const desktop = new Desktop();
    try {
      await use(await desktop.start());
    } finally {
      await desktop.remove();
    }
  },
});
