import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { build } from "vite";
import { program, ROOT } from "./host.ts";

/**
 * Writes the bindings of the programs under test, which may have been built elsewhere (`TESSARON_BIN`), so
 * that the page calls exactly the commands of the host it meets. The file is touched only when it changes.
 */
export function writeBindings() {
  execFileSync(program("tessaron-bindings"), [join(ROOT, "web/src/native/bindings.gen.ts")]);
}

/** Runs before the browser tests, so that they never meet yesterday's bundle. */
export default async function buildFrontEnd() {
  writeBindings();
  await build({ configFile: join(ROOT, "vite.config.ts"), logLevel: "warn" });
}
