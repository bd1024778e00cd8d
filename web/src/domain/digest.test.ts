import { describe, expect, it } from "vitest";
import { Sha256, sha256Hex, sha256HexOfBlob } from "./digest";

const bytesOf = (length: number) => Uint8Array.from({ length }, (_, index) => (index * 31 + 7) & 0xff);

describe("a digest fed piece by piece", () => {
  // Around the block of 64 bytes and the 56 after which the length needs a block of its own.
  it.each([0, 1, 55, 56, 63, 64, 65, 119, 120, 1000, 200_003])(
    "matches the platform's over %i bytes",
    async (length) => {
      const bytes = bytesOf(length);
      const whole = await sha256Hex(bytes);
      const pieces = new Sha256();
      for (let at = 0; at < length; at += 37) pieces.update(bytes.subarray(at, at + 37));
      expect(pieces.hex()).toBe(whole);
      expect(new Sha256().update(bytes).hex()).toBe(whole);
    },
  );

  it("reads a file in slices", async () => {
    const bytes = bytesOf(9 * 1024 * 1024 + 5);
    expect(await sha256HexOfBlob(new Blob([bytes]))).toBe(await sha256Hex(bytes));
  });

  it("knows the empty text", () => {
    expect(new Sha256().hex()).toBe("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  });
});
