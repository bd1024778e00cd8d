import { describe, expect, it } from "vitest";
import { boundQueue } from "./players";
import { dueCameras, splitDataUri } from "./pump-schedule";
import { clampPan, clampZoom, visiblePart, wheelZoom } from "./zoom";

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

describe("the live view", () => {
  it("cuts a queue past 60 pieces back to the newest 30", () => {
    const pieces = Array.from({ length: 61 }, (_, index) => index);
    expect(boundQueue(pieces.slice(0, 60))).toHaveLength(60);
    expect(boundQueue(pieces)).toEqual(pieces.slice(31));
  });

  it("zooms between 1 and 6, and pans no further than the zoom lets the picture move", () => {
    expect([clampZoom(0.2), clampZoom(7), wheelZoom(1, -100), wheelZoom(1, 100)]).toEqual([1, 6, 1.3, 1]);
    const size = { width: 800, height: 400 };
    expect(clampPan({ x: 900, y: -900 }, size, 2)).toEqual({ x: 400, y: -200 });
    expect(clampPan({ x: 50, y: 10 }, size, 1)).toEqual({ x: 0, y: 0 });
    // Moved fully right at twice the size, the left half is what shows.
    expect(visiblePart({ x: 400, y: 0 }, size, 2)).toEqual({ left: 0, top: 0.25, side: 0.5 });
  });
});
