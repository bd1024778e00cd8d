// The venue's identity is written by older builds and by back offices: a value that no longer reads takes its
// default, and the rest of the document stands.

import { beforeEach, expect, it } from "vitest";
import { getSetting, useSettingsStore } from "../settings";
import { localIdentity, preservedIdentity } from "./identity";
import { venueLocale } from "./locale";
import { venue } from "./settings";

/** A text is stored as it is, anything else as its JSON. */
const store = (documents: Record<string, unknown>) =>
  useSettingsStore.setState(
    new Map(
      Object.entries(documents).map(([key, value]) => [
        key,
        typeof value === "string" ? value : JSON.stringify(value),
      ]),
    ),
    true,
  );

beforeEach(() => store({}));

it("reads the brands, skipping one without a slug, and the addresses with what they do not know", () => {
  store({
    brands: [{ slug: "roma", logos: { icon: "roma.png" }, tagline: "Since 1990" }, { name: "No slug" }],
    "venue.addresses": { trading: { line1: "1 Quay", postcode: 1000 }, deliveries: "same" },
  });
  expect(getSetting(venue.brands)).toEqual([
    { slug: "roma", name: "roma", logos: { icon: "roma.png" }, tagline: "Since 1990" },
  ]);
  expect(getSetting(venue.addresses)).toEqual({ trading: { line1: "1 Quay" } });
});

it("counts an identity without a list of brands as none, and keeps a set-aside one with its date", () => {
  store({ "venue.local": { venueName: "Roma", brands: "none" } });
  expect(getSetting(localIdentity)).toBeUndefined();
  store({
    "venue.local": "{broken",
    "venue.local.preserved": { savedAt: 5, identity: { venueName: "Roma", brands: [{ slug: "roma" }] } },
  });
  expect(getSetting(localIdentity)).toBeUndefined();
  expect(getSetting(preservedIdentity)).toEqual({
    savedAt: "",
    identity: { venueName: "Roma", brands: [{ slug: "roma" }] },
  });
});

it("reads an older locale, a format that does not fit taking its default", () => {
  store({
    locale: {
      weekStart: "tue",
      dateFormat: "YYYY-MM-DD",
      timeFormat: 12,
      uiLanguage: " ",
      currency: { decimalSeparator: "comma", digitGrouping: "no", mark: " ₾ ", spaced: true },
    },
  });
  expect(getSetting(venueLocale)).toEqual({
    weekStart: "mon",
    dateFormat: "YYYY-MM-DD",
    timeFormat: "24h",
    holidays: [],
    currency: { mark: "₾", decimalSeparator: "comma" },
  });
});
