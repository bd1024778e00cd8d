// The update feed's stand-in on loopback, with a signed package of a newer build on offer.

import { type ChildProcess, execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { ROOT } from "./host.ts";

/**
 * The repository's test update key, which no build trusts: a host is given it as `--trust-update-key`, as the
 * maker's key is built into a maker's program.
 */
export const TRUST_TEST_KEY = ["--trust-update-key", join(ROOT, "tests/support/update-feed/test-key.pub")];

export class UpdateFeed {
  readonly dir = mkdtempSync(join(tmpdir(), "tessaron-feed-"));
  port = 0;
  private process: ChildProcess | undefined;

  /** The test authority that signed the feed's certificate, for a host's `--trust-authority`. */
  get authority(): string {
    return join(this.dir, "authority.pem");
  }

  /** What a host needs to take this feed's packages: the test authority for its certificate and the test key. */
  get trust(): string[] {
    return ["--trust-authority", this.authority, ...TRUST_TEST_KEY];
  }

  /** Where a device asks what is on offer. */
  get manifestUrl(): string {
    return `https://localhost:${this.port}/files/latest.json`;
  }

  async start(): Promise<this> {
    const script = join(ROOT, "tests/support/update-feed/feed.py");
    const child = spawn("/usr/bin/python3", [script, "--dir", this.dir], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    this.process = child;
    const line = await createInterface(child.stdout)[Symbol.asyncIterator]().next();
    if (line.done) throw new Error("the update feed did not start");
    this.port = JSON.parse(line.value).port;
    return this;
  }

  /** Offers `version`, signed with the test key that a host takes from `trust`, as a package of a small tree. */
  offer(version: string, notes: string) {
    const tree = join(this.dir, "tree");
    mkdirSync(join(tree, "bin"), { recursive: true });
    writeFileSync(join(tree, "bin", "tessaron-pos"), `#!/bin/sh\necho ${version}\n`);
    const name = `tessaron-pos_${version}_linux.tar.zst`;
    const file = join(this.dir, "files", name);
    mkdirSync(join(this.dir, "files"), { recursive: true });
    execFileSync(join(ROOT, "tools/update-package.sh"), [
      "--tree",
      tree,
      "--version",
      version,
      "--key",
      join(ROOT, "tests/support/update-feed/test-key.sec"),
      "--out",
      file,
      "--level",
      "1",
    ]);
    const manifest = {
      version,
      notes,
      publishedAt: "2026-12-28T09:00:00Z",
      platforms: {
        linux: {
          url: `https://localhost:${this.port}/files/${name}`,
          size: statSync(file).size,
          signature: readFileSync(`${file}.minisig`).toString("base64"),
        },
      },
    };
    writeFileSync(join(this.dir, "files", "latest.json"), JSON.stringify(manifest));
  }

  /** Offers `version` as `offer` does, with its signature spoilt in one character, as no key of ours signs it. */
  offerBadlySigned(version: string) {
    this.offer(version, "");
    const file = join(this.dir, "files", "latest.json");
    const manifest = JSON.parse(readFileSync(file, "utf8"));
    const lines = Buffer.from(manifest.platforms.linux.signature, "base64").toString().split("\n");
    const signature = lines[1] ?? "";
    const at = signature.length - 10;
    lines[1] = signature.slice(0, at) + (signature[at] === "A" ? "B" : "A") + signature.slice(at + 1);
    manifest.platforms.linux.signature = Buffer.from(lines.join("\n")).toString("base64");
    writeFileSync(file, JSON.stringify(manifest));
  }

  /** Answers every file, the manifest too, with an HTTP 500. */
  failWith500() {
    writeFileSync(join(this.dir, "fault"), "error-500");
  }

  /** The paths asked for so far, oldest first. */
  requests(): string[] {
    try {
      return readFileSync(join(this.dir, "requests.log"), "utf8").split("\n").filter(Boolean);
    } catch {
      return [];
    }
  }

  stop() {
    this.process?.kill("SIGKILL");
    rmSync(this.dir, { recursive: true, force: true });
  }
}
