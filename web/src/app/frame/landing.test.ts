import { describe, expect, test } from "vitest";
import { landingPath } from "./landing";

const declared = ["/", "/floor", "/orders", "/register", "/inventory", "/purchasing", "/settings"];

describe("where someone lands who has just signed in", () => {
  test.each([
    ["a screen of theirs keeps them", "/orders", ["/", "/orders"], ["/", "/orders"], undefined],
    ["a screen their role cannot open sends them to their first", "/inventory", ["/", "/orders"], ["/"], "/"],
    ["a page below such a screen does too", "/inventory/unit-7", ["/floor"], ["/floor"], "/floor"],
    [
      "a page below one of theirs keeps them",
      "/settings/staff",
      ["/settings"],
      ["/", "/settings"],
      undefined,
    ],
    [
      "a screen of theirs whose module is off keeps them",
      "/purchasing",
      ["/", "/purchasing"],
      ["/"],
      undefined,
    ],
    ["the order entry counts as a screen of its own", "/", ["/floor"], ["/floor"], "/floor"],
    ["a path of no entry is the router's to send on", "/nowhere", ["/"], ["/"], undefined],
    ["with nothing offered they stay", "/inventory", [], [], undefined],
  ])("%s", (_, pathname, theirs, offered, expected) => {
    expect(landingPath(pathname, declared, theirs, offered)).toBe(expected);
  });
});
