import { describe, expect, it } from "vitest";
import { previewQuery, previewSize, readPreviewQuery } from "./options";

describe("the preview window's address", () => {
  it("takes only options of their own form", () => {
    const hash = "ab".repeat(32);
    expect(previewQuery({ try: hash, at: "2026-12-31T23:30", device: "kiosk_1" }, "ka-GE")).toBe(
      `kiosk-preview=1&lng=ka-GE&try=${hash}&at=2026-12-31T23%3A30&device=kiosk_1`,
    );
    for (const options of [
      { try: "AB".repeat(32) },
      { at: "2026-02-30T10:00" },
      { at: "2026-01-01T24:00" },
      { device: "a/b" },
    ]) {
      expect(previewQuery(options, "en"), JSON.stringify(options)).toBeUndefined();
    }
    expect(previewQuery({}, "english!")).toBeUndefined();
    expect(readPreviewQuery("?kiosk-preview=1&lng=en&try=default&at=2026-13-01T10:00&device=../x")).toEqual({
      lng: "en",
      try: "default",
    });
  });

  it("opens portrait, a multiple of 16 tall, within its bounds", () => {
    expect(previewSize(1080)).toEqual({ width: 549, height: 976 });
    expect(previewSize(400)).toEqual({ width: 270, height: 480 });
    expect(previewSize(4000)).toEqual({ width: 1080, height: 1920 });
    expect(previewSize(undefined)).toEqual({ width: 270, height: 480 });
  });
});
