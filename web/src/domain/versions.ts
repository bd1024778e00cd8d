import { commands } from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";

/** The build that this device runs. */
export const appVersionQuery: NativeQuery<string> = {
  key: ["app", "version"],
  read: () => commands.appVersion(),
};

/** Below zero when `a` is the older. A pre-release suffix is ignored, and what is no number counts as 0. */
export function compareVersions(a: string, b: string): number {
  const [first, second] = [numbersOf(a), numbersOf(b)];
  for (let place = 0; place < Math.max(first.length, second.length); place++) {
    const difference = (first[place] ?? 0) - (second[place] ?? 0);
    if (difference !== 0) return Math.sign(difference);
  }
  return 0;
}

function numbersOf(version: string): number[] {
  const [release = ""] = version.split("-");
  return release.split(".").map((piece) => Number.parseInt(piece, 10) || 0);
}
