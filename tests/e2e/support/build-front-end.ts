import { join } from "node:path";
import { build } from "vite";
import { ROOT } from "./host.ts";

/** Runs before the browser tests, so that they never meet yesterday's bundle. */
export default async function buildFrontEnd() {
  await build({ configFile: join(ROOT, "vite.config.ts"), logLevel: "warn" });
}
