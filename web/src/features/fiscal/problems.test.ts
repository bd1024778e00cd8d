import { expect, it } from "vitest";
import { fiscalFailureText } from "./problems";

// The driver's sentences, as a failed sale hands them to the notice, and what the operator reads.
it.each([
  ["device refused command 0x30: no_paper", "The fiscal device refused the sale: Out of paper."],
  [
    "device refused command 0x30: no_paper, wrong_password",
    "The fiscal device refused the sale: Out of paper, The operator password is not accepted.",
  ],
  ["device refused command 0x35: no reason given", "The fiscal device refused the sale without saying why."],
  [
    "no answer from the device for command 0x4A",
    "The fiscal device did not answer. Check that it is on and its cable is plugged in.",
  ],
  [
    "the fiscal receipt was printed but its number could not be read: no answer from the device for command 0x38",
    "The fiscal receipt printed, but its number could not be read from the device.",
  ],
  [
    "checksum mismatch",
    "The fiscal device's answer could not be read. Check its cable and the port chosen on this page.",
  ],
  [
    "device subtotal 2701 does not match the order total 2700",
    "The fiscal device's subtotal did not match the order's total, so it cancelled the receipt.",
  ],
  [
    "the fiscal device is not fully configured — missing: Serial port",
    "The fiscal device is not fully set up. Missing: Serial port.",
  ],
  // A code that has no words of its own is still no internal word with underscores.
  ["device refused command 0x30: brand_new_flag", "The fiscal device refused the sale: brand new flag."],
  // Anything else is a sentence of the settings, already in the screen's words.
  ["Choose the port of the device", "Choose the port of the device"],
  ["", "Fiscalization failed"],
])("%s", (message, shown) => {
  expect(fiscalFailureText(message)).toBe(shown);
});

it("says a refused Z report as the Z's, not a sale's", () => {
  expect(fiscalFailureText("device refused command 0x45: no_paper", "z")).toBe(
    "It refused the Z report: Out of paper.",
  );
  expect(fiscalFailureText("the fiscal device is not set up on this terminal", "z")).toBe(
    "The fiscal device is not set up on this terminal.",
  );
});
