import { describe, expect, it } from "vitest";
import {
  buildFrame,
  COMMANDS,
  decodeStatus,
  formatAmount,
  formatPercent,
  formatQuantity,
  nextSequence,
  parseAmount,
  parseReply,
  splitPieces,
  statusProblems,
  textBytes,
} from "./protocol";
import { replyFrame, statusBytes } from "./test-device";

const hexOf = (bytes: Uint8Array) =>
  Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join(" ");

describe("frames", () => {
  it("writes the status command with sequence 1 byte for byte", () => {
    expect(hexOf(buildFrame(1, COMMANDS.status))).toBe("01 24 21 4a 05 30 30 39 34 03");
  });

  it("writes checksum nibbles above nine as 0x3A to 0x3F", () => {
    // 0x25 + 0x7F + 0x45 + 0x30 + 0x05 = 0x011E
    expect(hexOf(buildFrame(95, COMMANDS.dailyReport, Uint8Array.of(0x30)))).toBe(
      "01 25 7f 45 30 05 30 31 31 3e 03",
    );
  });

  it("wraps the sequence after 95 to 0", () => {
    expect(nextSequence(95)).toBe(0);
    expect(nextSequence(0)).toBe(1);
    expect(buildFrame(nextSequence(95), COMMANDS.status)[2]).toBe(0x20);
  });

  it.each([
    [() => buildFrame(1, 256), "command out of range: 256"],
    [() => buildFrame(96, 1), "sequence out of range: 96"],
    [() => buildFrame(1, 1, new Uint8Array(201)), "data too long: 201 > 200"],
  ])("refuses a frame it cannot send (%#)", (build, message) => {
    expect(build).toThrow(message);
  });

  it("cuts received bytes after NAK, SYN and the end byte and keeps the tail", () => {
    const reply = replyFrame(3, COMMANDS.status, "");
    const { pieces, rest } = splitPieces(Uint8Array.of(0x16, 0x15, ...reply, 0x41, 0x03, 0x01, 0x24));
    expect(pieces.map((piece) => piece.kind)).toEqual(["syn", "nak", "frame", "noise"]);
    expect(Array.from(rest)).toEqual([0x01, 0x24]);
  });

  it("reads a reply's parts and checks it", () => {
    const reply = replyFrame(7, COMMANDS.lastDocument, "42", statusBytes([2, 1]));
    const parsed = parseReply(reply);
    expect(parsed).toMatchObject({ sequence: 7, command: COMMANDS.lastDocument });
    expect(new TextDecoder().decode(parsed.data)).toBe("42");
    expect(decodeStatus(parsed.status).lowPaper).toBe(true);

    const badDigit = reply.slice();
    badDigit[badDigit.length - 2] = badDigit.at(-2) === 0x30 ? 0x31 : 0x30;
    expect(() => parseReply(badDigit)).toThrow("checksum mismatch");
    expect(() => parseReply(reply.subarray(0, 11))).toThrow("not a packed reply");
    const noMark = reply.slice();
    noMark[noMark.indexOf(0x04)] = 0x20;
    expect(() => parseReply(noMark)).toThrow("reply markers missing or out of order");
  });
});

describe("status", () => {
  it("decodes every bit and the error number", () => {
    const status = decodeStatus(
      Uint8Array.of(0b0011_0101, 0b0100_0000, 0b0100_1000, 0x80 | 17, 0b0001_0000, 0b0000_1000),
    );
    expect(status).toMatchObject({
      generalError: true,
      printerError: true,
      clockNotSet: true,
      syntaxError: true,
      invalidCommand: false,
      wrongPassword: true,
      printAllowed: true,
      fiscalReceiptOpen: true,
      errorNumber: 17,
      fiscalMemoryFull: true,
      fiscalized: true,
    });
    expect(() => decodeStatus(new Uint8Array(5))).toThrow("status must be 6 bytes, got 5");
  });

  it("lists the blocking problems first, in order, then the warnings", () => {
    const status = decodeStatus(
      statusBytes([2, 1], [2, 0], [0, 2], [1, 5], [4, 3]).map((byte, index) =>
        index === 3 ? byte | 3 : byte,
      ),
    );
    expect(statusProblems(status)).toEqual([
      { code: "no_paper", blocking: true },
      { code: "clock_not_set", blocking: true },
      { code: "device_error", blocking: true, errorNumber: 3 },
      { code: "low_paper", blocking: false },
      { code: "fiscal_memory_nearly_full", blocking: false },
      { code: "cutter_error", blocking: false },
    ]);
  });
});

describe("values", () => {
  it.each([
    [1234, 2, "12.34"],
    [5, 2, "0.05"],
    [-5, 2, "-0.05"],
    [0, 2, "0.00"],
    [12345678, 2, "123456.78"],
    [7, 0, "7"],
    [12345, 4, "1.2345"],
  ])("writes %d at exponent %d as %s", (minor, exponent, text) => {
    expect(formatAmount(minor, exponent)).toBe(text);
    expect(parseAmount(text, exponent)).toBe(minor);
  });

  it.each([
    [() => formatAmount(123456789), "amount exceeds the device's 8 digits: 1234567.89"],
    [() => formatAmount(1.5), "amount must be an integer: 1.5"],
    [() => formatAmount(1, 5), "unsupported currency exponent: 5"],
    [() => parseAmount("abc"), 'not an amount: "abc"'],
    [() => parseAmount(" . "), 'not an amount: " . "'],
    [() => parseAmount("1.234"), "amount has more decimals than the currency: 1.234"],
    [() => parseAmount("99999999999999999"), "amount out of range: 99999999999999999"],
    [() => formatQuantity(0), "quantity must be a positive integer of thousandths: 0"],
    [() => formatPercent(12.5), "percent must be basis points: 12.5"],
    [() => formatPercent(10000), "percent outside the device's ±99.99 range: 10000"],
  ])("refuses a value the device cannot take (%#)", (run, message) => {
    expect(run).toThrow(message);
  });

  it("reads back amounts with a sign, blanks and fewer decimals", () => {
    expect(parseAmount(" -12.5 ")).toBe(-1250);
    expect(parseAmount("+3")).toBe(300);
    expect(parseAmount(".5")).toBe(50);
  });

  it("writes quantities and percentages", () => {
    expect([formatQuantity(2000), formatQuantity(2500), formatQuantity(1)]).toEqual(["2", "2.500", "0.001"]);
    expect([formatPercent(1250), formatPercent(-5), formatPercent(9999)]).toEqual([
      "12.50",
      "-0.05",
      "99.99",
    ]);
  });

  it("blanks control characters in texts and cuts them by characters, not bytes", () => {
    const text = new TextDecoder().decode(textBytes("Tea\tfor\ntwo\u0003\u0005", 40));
    expect(text).toBe("Tea for two  ");
    expect(new TextDecoder().decode(textBytes("ჩაი ლიმონით", 3))).toBe("ჩაი");
  });
});
