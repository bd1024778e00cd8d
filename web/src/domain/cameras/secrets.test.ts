import { describe, expect, it } from "vitest";
import { maskSecret } from "./secrets";

describe("a saved secret shown back", () => {
  it.each([
    ["abc", "••"],
    ["p@ss", "••••"],
    ["fifteen-letters", "••••"],
    ["sixteen-letters!", "••••ers!"],
  ])("%s shows as %s", (secret, shown) => {
    expect(maskSecret(secret)).toBe(shown);
  });
});
