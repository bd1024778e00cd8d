// @vitest-environment node
// The release step, tools/update-package.sh, keeps the last release's contract: on a published build alone.
import { spawnSync } from "node:child_process";
import {
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import type { Contract } from "./check-contract.ts";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const released = readFileSync(join(root, "web/src/native/contract.release.json"), "utf8");
const folders: string[] = [];

afterEach(() => {
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
});

/**
 * A source tree whose build wrote `built`, beside the last release's copy, and a build folder of it, published or
 * not, whose install is one small file.
 */
function releaseOf(built: Contract, published: boolean) {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-release-"));
  folders.push(folder);
  const source = join(folder, "source");
  mkdirSync(join(source, "tools"), { recursive: true });
  mkdirSync(join(source, "web/src/native"), { recursive: true });
  copyFileSync(join(root, "package.json"), join(source, "package.json"));
  copyFileSync(join(root, "tools/check-contract.ts"), join(source, "tools/check-contract.ts"));
  symlinkSync(join(root, "node_modules"), join(source, "node_modules"));
  writeFileSync(join(source, "web/src/native/contract.gen.json"), JSON.stringify(built, null, 2));
  writeFileSync(join(source, "web/src/native/contract.release.json"), released);

  const build = join(folder, "build");
  mkdirSync(build);
  writeFileSync(
    join(build, "CMakeCache.txt"),
    `TESSARON_PUBLISHED:BOOL=${published ? "ON" : "OFF"}\nCMAKE_HOME_DIRECTORY:INTERNAL=${source}\n`,
  );
  writeFileSync(
    join(build, "cmake_install.cmake"),
    `file(WRITE "\${CMAKE_INSTALL_PREFIX}/bin/tessaron-pos" "#!/bin/sh\\n")\n`,
  );
  const out = join(folder, "release.tar.zst");
  const run = spawnSync(
    join(root, "tools/update-package.sh"),
    [
      "--build",
      build,
      "--version",
      "9.9.9",
      "--key",
      join(root, "tests/support/update-feed/test-key.sec"),
      "--out",
      out,
      "--level",
      "1",
    ],
    { encoding: "utf8" },
  );
  const copy = () => readFileSync(join(source, "web/src/native/contract.release.json"), "utf8");
  return { run, copy, out };
}

/** The last release's contract with a command that a later build adds. */
function grown(): Contract {
  const contract = JSON.parse(released) as Contract;
  contract.commands["order.later"] = "any";
  return contract;
}

describe("the release step", () => {
  it("makes a published build's contract the release's, once its package is made", () => {
    const { run, copy } = releaseOf(grown(), true);
    expect(run.status, run.stderr).toBe(0);
    expect((JSON.parse(copy()) as Contract).commands["order.later"]).toBe("any");
    expect(run.stderr).toMatch(/contract.release.json is now release 9.9.9's: commit it with the release/);
  });

  it("leaves the copy alone for a build that is not published, as the tests' packages are", () => {
    const { run, copy } = releaseOf(grown(), false);
    expect(run.status, run.stderr).toBe(0);
    expect(copy()).toBe(released);
  });

  it("makes no release of a build that parts from the last release's devices", () => {
    const parted = JSON.parse(released) as Contract;
    delete parted.commands["order.open"];
    const { run, copy, out } = releaseOf(parted, true);
    expect(run.status).toBe(1);
    expect(run.stderr).toMatch(/The command "order.open" is gone/);
    expect(run.stderr).toMatch(/no release of a build that parts from the devices of the last release/);
    expect(copy()).toBe(released);
    expect(() => readFileSync(out)).toThrow();
  });
});
