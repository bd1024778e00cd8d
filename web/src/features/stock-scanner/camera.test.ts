import { describe, expect, it } from "vitest";
import { troubleOf } from "./camera";

describe("why the camera gave no picture", () => {
  it.each([
    ["NotFoundError", "not_found"],
    // WebKit's answer on a machine without a camera: no device meets the request.
    ["OverconstrainedError", "not_found"],
    ["NotAllowedError", "not_allowed"],
    ["SecurityError", "not_allowed"],
    ["NotReadableError", "in_use"],
    ["AbortError", "in_use"],
  ])("%s means %s", (name, trouble) => {
    expect(troubleOf(new DOMException("", name))).toBe(trouble);
  });
});
