import { describe, expect, it } from "vitest";
import { serviceFailureText } from "./failure";

describe("a document's failure as shown", () => {
  it.each([
    // The service's own words, in a frame that says whose they are.
    [
      "the buyer's taxpayer number is not registered",
      "The Revenue Service said: “the buyer's taxpayer number is not registered”",
    ],
    [
      "Server was unable to process request. (-1)",
      "The Revenue Service said: “Server was unable to process request. (-1)”",
    ],
    // This system's sentences about the answer, in the screen's words, whatever the service's body was.
    ["HTTP 500 calling save_waybill: maintenance", "The Revenue Service answered with an error (HTTP 500)."],
    [
      'HTTP 403 from /Invoice/SaveInvoice: "denied"',
      "The Revenue Service answered with an error (HTTP 403).",
    ],
    ["Malformed SOAP response for save_waybill: <html>", "The Revenue Service's answer could not be read."],
    [
      "(retried) the Revenue Service could not be reached",
      "The Revenue Service could not be reached. Check this device's connection to the internet.",
    ],
    ["Revenue Service error -42", "The Revenue Service refused it with code -42."],
    [
      "the Revenue Service does not know the number 404999999",
      "The Revenue Service does not know the number 404999999.",
    ],
    // Ours without words yet: as it is, never as the service's.
    [
      "Revenue Service documents are issued in GEL; this one is in EUR",
      "Revenue Service documents are issued in GEL; this one is in EUR",
    ],
  ])("%s", (stored, shown) => {
    expect(serviceFailureText(stored)).toBe(shown);
  });

  it("says nothing of who withdrew a document, which its history tells", () => {
    expect(serviceFailureText("cancelled by 01JH8ZK3M2Q4R5S6T7V8W9X0YZ")).toBeUndefined();
    expect(serviceFailureText("cancellation requested by 01JH8ZK3M2Q4R5S6T7V8W9X0YZ")).toBeUndefined();
  });
});
