// A real `tessaron-headless` on a data directory of its own.

import { type ChildProcess, spawn } from "node:child_process";
import { randomUUID } from "node:crypto";
import { once } from "node:events";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { CommandPayloads, SubmitOutcome } from "@/native/bindings.gen";
import { portToListenLater } from "./wire-device.ts";

export const ROOT = resolve(import.meta.dirname, "../../..");

/** The path of one of the built programs. */
export function program(name: string): string {
  const path = resolve(ROOT, process.env.TESSARON_BIN ?? "build/bin", name);
  if (!existsSync(path)) throw new Error(`${path} is missing: build it, or set TESSARON_BIN to its folder`);
  return path;
}

export class Host {
  readonly dataDir = mkdtempSync(join(tmpdir(), "tessaron-e2e-"));
  url = "";
  token = "";
  /** In whose name `submit` acts unless it is told otherwise. */
  staffId = "system";
  /** Options that send outside services' hosts to their stand-ins, such as `SendingServices.reach`. */
  outsideReach: string[] = [];
  /** The front end that it serves. */
  webDir = join(ROOT, "web/dist");
  /** Another build's version, which the device then reports as its own. */
  appVersion: string | undefined;
  /** Its own restreamer's port: the restreamer lets in one origin's pages, and hosts run side by side. */
  restreamerPort = 0;
  private process: ChildProcess | undefined;

  /** After a `stop` it comes back at the same address, as a device that was switched off and on. */
  async start(): Promise<this> {
    const place = this.url ? ["--port", new URL(this.url).port, "--token", this.token] : [];
    this.restreamerPort ||= await portToListenLater();
    const options = [
      "--data-dir",
      this.dataDir,
      "--web-dir",
      this.webDir,
      ...place,
      "--restreamer-port",
      String(this.restreamerPort),
      ...this.outsideReach,
      ...(this.appVersion ? ["--app-version", this.appVersion] : []),
    ];
    const child = spawn(program("tessaron-headless"), options, { stdio: ["ignore", "pipe", "pipe"] });
    this.process = child;

    let complaints = "";
    child.stderr.on("data", (text) => {
      complaints = (complaints + text).slice(-4000);
    });
    const firstLine = await createInterface(child.stdout)[Symbol.asyncIterator]().next();
    if (firstLine.done) throw new Error(`tessaron-headless did not start:\n${complaints}`);
    ({ url: this.url, token: this.token } = JSON.parse(firstLine.value));
    return this;
  }

  /** "SIGKILL" is a power cut. */
  async stop(signal: NodeJS.Signals = "SIGTERM"): Promise<void> {
    const child = this.process;
    this.thaw();
    if (child?.kill(signal)) await once(child, "exit");
  }

  /** To its peers a frozen device is a pulled cable: nothing is answered, and nothing is refused. */
  freeze() {
    this.process?.kill("SIGSTOP");
  }

  thaw() {
    this.process?.kill("SIGCONT");
  }

  async remove(): Promise<void> {
    await this.stop();
    // A reset leaves its backup beside the data directory.
    for (const folder of [this.dataDir, `${this.dataDir}-backups`])
      rmSync(folder, { recursive: true, force: true });
  }

  /** Runs a named command and answers its data. A failure is thrown. */
  async invoke<T = unknown>(command: string, args: object = {}): Promise<T> {
    const response = await fetch(`${this.url}/invoke/${command}`, {
      method: "POST",
      headers: { Authorization: `Bearer ${this.token}` },
      body: JSON.stringify(args),
    });
    const answer = await response.json();
    if (answer.status !== "ok") throw new Error(`${command} failed: ${JSON.stringify(answer.error)}`);
    return answer.data;
  }

  submit<Type extends keyof CommandPayloads>(
    type: Type,
    payload: CommandPayloads[Type],
    staffId = this.staffId,
  ) {
    const envelope = { commandId: randomUUID(), deviceId: "master", issuedAt: new Date().toISOString() };
    return this.invoke<SubmitOutcome>("submit_command", { command: { ...envelope, type, staffId, payload } });
  }

  /** Writes venue settings. Whatever is not a text is stored as JSON. */
  async configure(settings: Record<string, unknown>): Promise<void> {
    const entries = Object.entries(settings).map(([key, value]) => [
      key,
      typeof value === "string" ? value : JSON.stringify(value),
    ]);
    if (this.staffId === "system") await this.invoke("set_venue_config", { entries });
    else await this.invoke("set_venue_config_as", { actorStaffId: this.staffId, entries });
  }

  setting(key: string): Promise<string | null> {
    return this.invoke("get_venue_config", { key });
  }

  /** Writes to the device store, which a page reads when it loads. */
  async store(key: string, value: unknown): Promise<void> {
    await this.invoke("store_set", { key, value });
  }

  stored(key: string): Promise<unknown> {
    return this.invoke("store_get", { key });
  }
}
