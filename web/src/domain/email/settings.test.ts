import { expect, it, vi } from "vitest";
import { isDocumentOffered, isEmailTransportConfigured, readTransport } from "./settings";

vi.mock("@/native/bindings.gen", () => ({ commands: {} }));

it.each([
  [{ kind: "smtp", host: " mail.example ", username: "" }, false, true],
  [{ kind: "smtp", host: "mail.example", username: "till" }, false, false],
  [{ kind: "smtp", host: "mail.example", username: "till" }, true, true],
  [{ kind: "smtp", host: "  ", username: "" }, true, false],
  [{ kind: "mailgun", domain: "mg.example" }, false, false],
  [{ kind: "mailgun", domain: "mg.example" }, true, true],
  [{ kind: "mailgun", domain: " " }, true, false],
  [{ kind: "postmark" }, false, false],
  [{ kind: "resend" }, true, true],
  [{ kind: "carrier-pigeon" }, true, false],
  [null, true, false],
])("the path %j with a credential %s is configured: %s", (stored, hasCredential, configured) => {
  expect(isEmailTransportConfigured(readTransport(stored), hasCredential)).toBe(configured);
});

it("reads a stored path with its defaults, and offers every document not switched off", () => {
  expect(readTransport({ kind: "smtp", security: "tls" })).toEqual({
    kind: "smtp",
    host: "",
    port: 465,
    security: "tls",
    username: "",
  });
  expect(readTransport({ kind: "mailgun", region: "asia" })).toEqual({
    kind: "mailgun",
    domain: "",
    region: "eu",
  });
  expect([
    isDocumentOffered({ check: false }, "check"),
    isDocumentOffered({ bill: true }, "receipt"),
  ]).toEqual([false, true]);
});
