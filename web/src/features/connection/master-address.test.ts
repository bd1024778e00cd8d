import { expect, test } from "vitest";
import { masterUrl } from "./master-address";

test.each([
  ["192.168.1.20", "https://192.168.1.20:7355"],
  [" till.local:8000 ", "https://till.local:8000"],
  ["http://192.168.1.20/", "https://192.168.1.20:7355"],
])("%j is reached at %s", (typed, url) => {
  expect(masterUrl(typed)).toBe(url);
});
