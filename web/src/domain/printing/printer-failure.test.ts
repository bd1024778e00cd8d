import { expect, it } from "vitest";
import { CommandError } from "@/native/answer";
import { printerFailureText } from "./printer-failure";

const failed = (message: string) => new CommandError({ kind: "internal", message });

// What the native side answers of a network printer it could not reach, and what the printers page says of it.
it.each([
  [
    "IO error: Connection refused (os error 111)",
    "The connection was refused at that address and port — check the port, and that the printer is on.",
  ],
  [
    "IO error: Connection timed out (os error 110)",
    "Nothing answered at that address — check that the printer is on and connected, and its address.",
  ],
  [
    "IO error: No route to host (os error 113)",
    "Nothing answered at that address — check that the printer is on and connected, and its address.",
  ],
  [
    "IO error: cannot resolve bar-printer.lan: Name or service not known",
    "No printer named bar-printer.lan was found on the network — check the printer's address.",
  ],
])("%s", (native, said) => {
  expect(printerFailureText(failed(native))).toBe(said);
});

it("leaves what it cannot read to the native sentences, and a silent failure to the fallback", () => {
  expect(printerFailureText(failed("IO error: Broken pipe (os error 32)"))).toContain("Broken pipe");
  expect(printerFailureText(new Error(""), "Could not reach the printer")).toBe(
    "Could not reach the printer",
  );
});
