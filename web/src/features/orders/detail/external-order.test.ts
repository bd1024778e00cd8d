import { describe, expect, it } from "vitest";
import { feesGoTo } from "./external-order";

const listing = (platform: string, customerFeesAccrueTo?: unknown) => ({
  platform,
  capabilities: { canReject: true, customerFeesAccrueTo },
});

describe("a platform's fees", () => {
  const cache = {
    "bridge-a": { platforms: [listing("bikes", "platform")], fetchedAt: "2026-03-14T10:00:00Z" },
    "bridge-b": { platforms: [listing("bikes", "venue"), listing("vans", "venue")] },
  };

  it.each([
    ["follow the first listing of the platform that was fetched", cache, "bikes", "platform"],
    ["follow a listing of another bridge venue", cache, "vans", "venue"],
    ["are nobody's when the platform is not listed", cache, "boats", undefined],
    ["are nobody's when nothing was fetched", undefined, "bikes", undefined],
    [
      "are nobody's when the terms say something else",
      { a: { platforms: [listing("bikes", "both")] } },
      "bikes",
      undefined,
    ],
    [
      "are nobody's when the cache is not what was written",
      { a: { platforms: "bikes" } },
      "bikes",
      undefined,
    ],
  ])("%s", (_, stored, platform, whom) => {
    expect(feesGoTo(stored, platform)).toBe(whom);
  });
});
