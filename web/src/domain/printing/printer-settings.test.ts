// The printers, the documents' profiles and the rules that pick them are written by older builds too: a value
// that no longer reads takes its default, and the rest of the entry stands.

import { beforeEach, expect, it } from "vitest";
import { getSetting, useSettingsStore } from "../settings";
import { brandingFor, documentProfiles, documentRules } from "./config";
import { printers } from "./printers";

const store = (documents: Record<string, unknown>) =>
  useSettingsStore.setState(
    new Map(Object.entries(documents).map(([key, value]) => [key, JSON.stringify(value)])),
    true,
  );

beforeEach(() => store({}));

it("reads an older printer entry, a value that does not fit taking its default, and skips one without an id", () => {
  store({
    printers: [
      {
        id: "bar",
        port: "9100",
        transport: "bluetooth",
        roles: ["receipt", "label"],
        paperWidth: "58mm",
        cutFeedLines: 12,
        address: " 10.0.0.7 ",
        pulse: 3,
      },
      { name: "No id" },
      { id: "office", transport: "document", sheet: "letter", port: 0, ownerDeviceId: "till-2" },
    ],
  });
  expect(getSetting(printers)).toEqual([
    {
      id: "bar",
      name: "bar",
      transport: "network",
      address: "10.0.0.7",
      roles: ["receipt"],
      ownerDeviceId: "master",
      paperWidth: "80mm",
      encoding: "ascii",
      cutFeedLines: 4,
      pulse: 3,
    },
    expect.objectContaining({
      id: "office",
      transport: "document",
      sheet: "letter",
      ownerDeviceId: "till-2",
    }),
  ]);
  expect(getSetting(printers)[1]?.port).toBeUndefined();
});

it("reads an older profile and its rules, and picks the profile that fits the order best", () => {
  store({
    "documents.profiles": [
      {
        id: "terrace",
        headerLines: ["Terrace", " "],
        dateFormat: "D/M",
        printOnClose: 0,
        pageLayout: { dueDays: 9.5 },
      },
      { name: "No id" },
    ],
    "documents.assign": [
      { match: "all", profileId: "plain" },
      { match: { brand: "grill", channel: 3 }, profileId: "terrace" },
      { match: { brand: "grill" }, profileId: 7 },
    ],
  });
  expect(getSetting(documentProfiles)).toMatchObject([
    {
      id: "terrace",
      name: "",
      headerLines: ["Terrace"],
      dateFormat: "YYYY-MM-DD",
      pageLayout: { dueDays: 9 },
    },
  ]);
  expect(getSetting(documentRules)).toEqual([
    { match: {}, profileId: "plain" },
    { match: { brand: "grill" }, profileId: "terrace" },
  ]);
  expect(brandingFor({ brand: "grill" }).headerLines).toEqual(["Terrace"]);
});
