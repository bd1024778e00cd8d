import { describe, expect, it } from "vitest";
import { dueCameras, splitDataUri } from "./pump-schedule";

describe("the master's camera pump", () => {
  it("fetches each of three watched cameras at most once a second, and six at most every two", () => {
    const fetched = new Map<string, number>();
    const three = ["a", "b", "c"];
    const pass = (wanted: string[], nowMs: number) => {
      const due = dueCameras(wanted, fetched, nowMs);
      for (const id of due) fetched.set(id, nowMs);
      return due;
    };
    expect(pass(three, 0)).toEqual(three);
    expect(pass(three, 999)).toEqual([]);
    expect(pass(three, 1000)).toEqual(three);
    const six = [...three, "d", "e", "f"];
    // The three fetched a second ago wait another second now that six are watched.
    expect(pass(six, 2000)).toEqual(["d", "e", "f"]);
    expect(pass(six, 2999)).toEqual([]);
    expect(pass(six, 3000)).toEqual(three);
    expect(pass(six, 4000)).toEqual(["d", "e", "f"]);
  });

  it("forgets a camera that nobody watches any more, and fetches it at once when it is watched again", () => {
    const fetched = new Map([["a", 0]]);
    expect(dueCameras(["b"], fetched, 10)).toEqual(["b"]);
    expect(fetched.has("a")).toBe(false);
    expect(dueCameras(["a"], fetched, 20)).toEqual(["a"]);
  });

  it("publishes a picture's type and body, JPEG when the address names no type", () => {
    expect(splitDataUri("data:image/png;base64,iVBO")).toEqual({
      contentType: "image/png",
      bodyBase64: "iVBO",
    });
    expect(splitDataUri("data:;base64,/9j/")).toEqual({ contentType: "image/jpeg", bodyBase64: "/9j/" });
  });
});
