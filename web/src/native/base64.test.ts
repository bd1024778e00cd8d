import { describe, expect, it } from "vitest";
import { fromBase64, toBase64 } from "./base64";

const bytesOf = (length: number) => Uint8Array.from({ length }, (_, index) => (index * 131 + 17) & 0xff);
const platform = (bytes: Uint8Array) => btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(""));

describe("base64 across the bridge", () => {
  // Each count of bytes left over after the last whole three.
  it.each([0, 1, 2, 3, 4, 5, 255, 3 * 1024 + 1])("writes %i bytes as the platform does", (length) => {
    const bytes = bytesOf(length);
    const written = toBase64(bytes);
    expect(written).toBe(platform(bytes));
    expect(fromBase64(written)).toEqual(bytes);
  });

  it("writes a text as its UTF-8 bytes", () => {
    expect(toBase64("Café ☕")).toBe(platform(new TextEncoder().encode("Café ☕")));
  });
});
