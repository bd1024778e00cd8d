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
    // Ours, never as the service's: the account's test, a connection cut short, a draft that cannot go.
    [
      "the service user was not accepted",
      "The Revenue Service did not accept this service user and password. Check them in your cabinet at the Revenue Service.",
    ],
    [
      "the Revenue Service gave no access token",
      "The Revenue Service did not sign this user in to invoices.",
    ],
    [
      "request failed: Empty reply from server",
      "The connection to the Revenue Service broke off before an answer came. Try again.",
    ],
    [
      "timed out — the sending service did not answer",
      "The Revenue Service could not be reached. Check this device's connection to the internet.",
    ],
    [
      "Revenue Service documents are issued in GEL; this one is in EUR",
      "Revenue Service documents are issued in lari (GEL); this order is in EUR.",
    ],
    [
      "(retried) the lines add up to 1450 but the order says 1500",
      "The document's lines do not add up to the order's total, so it was not sent.",
    ],
  ])("%s", (stored, shown) => {
    expect(serviceFailureText(stored)).toBe(shown);
  });

  it("says nothing of who withdrew a document, which its history tells", () => {
    expect(serviceFailureText("cancelled by 01JH8ZK3M2Q4R5S6T7V8W9X0YZ")).toBeUndefined();
    expect(serviceFailureText("cancellation requested by 01JH8ZK3M2Q4R5S6T7V8W9X0YZ")).toBeUndefined();
  });
});
