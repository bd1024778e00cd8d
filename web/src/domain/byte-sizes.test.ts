import { describe, expect, it } from "vitest";
import { formatBytes } from "./byte-sizes";

describe("formatBytes", () => {
  it.each([
    [0, "en", "0 kB"],
    [300, "en", "0.3 kB"],
    [4_812, "en", "4.8 kB"],
    [812_000, "en", "812 kB"],
    [1_400_000, "en", "1.4 MB"],
    [1_400_000, "de", "1,4 MB"],
    [2_500_000_000, "fr", "2,5 Go"],
  ])("writes %i bytes in %s as %s", (bytes, language, shown) => {
    expect(formatBytes(bytes, language).replace(/\s/g, " ")).toBe(shown);
  });
});
