import { expect, test } from "vitest";
import { checkFailureOf } from "./check-failure";

// The updater's sentences as it says them: only those that got no answer are said to be out of reach.
test.each([
  ["update check failed: Couldn't connect to server", { kind: "unreachable" }],
  ["update check failed: Timeout was reached", { kind: "unreachable" }],
  [
    "update check failed: SSL: no alternative certificate subject name matches target host name 'feed.example'",
    { kind: "unreachable" },
  ],
  ["updater: this build has no update server to ask", { kind: "unconfigured" }],
  ["update check failed: the feed answered 500", { kind: "refused", status: 500 }],
  ["update check failed: the feed answered 404", { kind: "refused", status: 404 }],
  [
    "update check failed: the manifest does not read: expected a value at 1:1",
    { kind: "unusable", cause: "the manifest does not read: expected a value at 1:1" },
  ],
  [
    "update check failed: the package's address is no https URL",
    { kind: "unusable", cause: "the package's address is no https URL" },
  ],
  [
    "update check failed: version 2.0.0 could not start on this device before, and is not installed again",
    {
      kind: "unusable",
      cause: "version 2.0.0 could not start on this device before, and is not installed again",
    },
  ],
  ["update check failed: the signature does not match", { kind: "unverified" }],
  ["update check failed: the trusted comment's signature does not match", { kind: "unverified" }],
  ["update check failed: the signature is by key 0A1B, not by the trusted key 2C3D", { kind: "unverified" }],
  [
    "update check failed: the package is signed as version 2.0.0, not as the manifest's 3.0.0",
    { kind: "unverified" },
  ],
  ["update check failed: the package's signature is not base64", { kind: "unverified" }],
])("%s", (message, failure) => {
  expect(checkFailureOf(message)).toEqual(failure);
});
