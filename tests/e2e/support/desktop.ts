// The real `tessaron-pos` on a virtual screen, driven through WebKitWebDriver.

import { type ChildProcess, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { type AddressInfo, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { expect } from "@playwright/test";
import { program } from "./host.ts";

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

async function freePort(): Promise<number> {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  await once(server.close(), "close");
  return port;
}

/** A user's desktop of its own: a screen, a home folder, and no session bus. */
export class Desktop {
  readonly home = mkdtempSync(join(tmpdir(), "tessaron-desktop-"));
  readonly dataDir = join(this.home, ".local/share/com.tessaron.pos");
  private display = "";
  private driverUrl = "";
  private session = "";
  private readonly processes: ChildProcess[] = [];

  async start(): Promise<this> {
    const screen = this.spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1440x900x24", "-nolisten", "tcp"]);
    this.display = `:${String(await once(screen.stdout, "data")).trim()}`;

    const port = await freePort();
    this.spawn("WebKitWebDriver", [`--port=${port}`]);
    this.driverUrl = `http://127.0.0.1:${port}`;
    await expect(() => this.request("GET", "/status")).toPass();
    return this;
  }

  async remove(): Promise<void> {
    await this.quit().catch(() => {});
    for (const child of this.processes.reverse()) if (child.kill()) await once(child, "exit");
    rmSync(this.home, { recursive: true, force: true, maxRetries: 10 });
  }

  /** Starts a program on this desktop. It ends with the test. */
  spawn(command: string, args: string[] = []) {
    const env = {
      PATH: process.env.PATH,
      HOME: this.home,
      DISPLAY: this.display,
      DBUS_SESSION_BUS_ADDRESS: "disabled:",
      NO_AT_BRIDGE: "1",
    };
    const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    child.stderr.resume();
    this.processes.push(child);
    return child;
  }

  /** Starts the application and takes its main window over. */
  async launch(): Promise<void> {
    const options = { binary: program("tessaron-pos"), args: ["--automation"] };
    const alwaysMatch = { "webkitgtk:browserOptions": options, timeouts: { implicit: 30_000 } };
    const { sessionId } = await this.request("POST", "/session", { capabilities: { alwaysMatch } });
    this.session = `/session/${sessionId}`;
    await expect(async () =>
      expect(await this.run("return !!document.querySelector('#root > *')")).toBe(true),
    ).toPass();
    await expect.poll(() => this.run("return document.querySelector('#boot-splash')")).toBeNull();
  }

  async quit(): Promise<void> {
    if (this.session) await this.request("DELETE", this.session);
    this.session = "";
  }

  async clickButton(text: string): Promise<void> {
    const query = { using: "xpath", value: `//button[contains(., "${text}")]` };
    const element = await this.request("POST", `${this.session}/element`, query);
    await this.request("POST", `${this.session}/element/${element[ELEMENT_KEY]}/click`, {});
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

  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.request("GET", `${this.session}/screenshot`), "base64");
  }

  private async request(method: string, path: string, body?: object) {
    const response = await fetch(this.driverUrl + path, { method, body: body && JSON.stringify(body) });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }
}
