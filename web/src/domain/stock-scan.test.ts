import { describe, expect, it } from "vitest";
import { gs1Date, readScannedCode } from "./stock-scan";

describe("a scanned stock code", () => {
  it.each([
    ["4006381333931", { codes: ["4006381333931"] }],
    [" 40 0638 1333931 ", { codes: ["4006381333931"] }],
    [
      "(01)00012345678905(10)L-7(17)270200",
      {
        codes: ["00012345678905", "0012345678905", "012345678905"],
        lot: "L-7",
        expiresOn: "2027-02-28",
      },
    ],
    [
      "0104006381333931\u001d10A1\u001d17280615",
      {
        codes: ["04006381333931", "4006381333931"],
        lot: "A1",
        expiresOn: "2028-06-15",
      },
    ],
    ["(01)14006381333938(17)281345", { codes: ["14006381333938"] }],
  ])("%j is looked up as %j", (scanned, read) => {
    expect(readScannedCode(scanned)).toEqual(read);
  });

  it.each([
    ["280200", "2028-02-29"],
    ["270229", undefined],
    ["271231", "2027-12-31"],
    ["271300", undefined],
  ])("reads the GS1 date %s as %s", (text, date) => {
    expect(gs1Date(text)).toBe(date);
  });
});
