import { describe, expect, it } from "vitest";
import { venueSettings } from "@/native/settings.gen";
import { forgetEntries, type IntakeDraft, lacksMapping, readDraft, saveOf } from "./draft";

const stored = (texts: Record<string, string>) => readDraft((key) => texts[key]);

const base = stored({
  [venueSettings.intakeBridge.key]: JSON.stringify({ baseUrl: "https://bridge.test/" }),
  [venueSettings.intakeVenueMap.key]: JSON.stringify([{ bridgeVenueId: "v1", brand: "pizza" }]),
});

const written = (draft: IntakeDraft) => Object.fromEntries(saveOf(draft).entries);

describe("the intake draft", () => {
  it("reads an older single-brand row and the defaults of what is unset", () => {
    expect(base).toMatchObject({
      baseUrl: "https://bridge.test",
      venueMap: [{ bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" }],
      autoAccept: false,
      prepMinutes: "15",
      notCollectedMinutes: "60",
      acceptWindowMinutes: "8",
      chimes: { newOrder: "chime", disconnected: "siren" },
    });
  });

  it("writes every key of a save in one call, in order, with what was typed normalised", () => {
    const save = saveOf({
      ...base,
      prepMinutes: "0",
      notCollectedMinutes: "abc",
      acceptWindowMinutes: "0",
      acceptWindowByPlatform: { wolt: "3.6", bolt: "" },
      listingAutoAccept: {
        "v1::wolt": { enabled: true, prepMinutes: "" },
        "v1::bolt": { enabled: true, prepMinutes: "20" },
      },
    });
    expect(save.entries.map(([key]) => key)).toEqual([
      "intake.bridge",
      "intake.venueMap",
      "intake.autoAccept",
      "intake.chimes",
      "intake.acceptWindowByPlatform",
      "intake.notCollectedAfterMinutes",
      "intake.acceptWindowMinutes",
    ]);
    const texts = Object.fromEntries(save.entries);
    expect(JSON.parse(texts["intake.autoAccept"] ?? "")).toEqual({
      enabled: false,
      prepTimeMinutes: 15,
      listings: { "v1::wolt": { enabled: true }, "v1::bolt": { enabled: true, prepTimeMinutes: 20 } },
    });
    expect(texts["intake.notCollectedAfterMinutes"]).toBe("60");
    expect(texts["intake.acceptWindowMinutes"]).toBe("0");
    expect(texts["intake.acceptWindowByPlatform"]).toBe('{"wolt":4}');
  });

  it("leaves out a row without brands, reports it, and keeps a live intake from losing every row", () => {
    const draft = { ...base, venueMap: [{ bridgeVenueId: "v1", brands: [], fallbackBrand: "" }] };
    expect(saveOf(draft).dropped.map((row) => row.bridgeVenueId)).toEqual(["v1"]);
    expect(written(draft)["intake.venueMap"]).toBe("[]");
    expect(lacksMapping(draft, { live: true, allSavedMoved: false })).toBe(true);
    expect(lacksMapping(draft, { live: false, allSavedMoved: false })).toBe(false);
    // Every saved row moved to another terminal: emptying the map is how it is let go.
    expect(lacksMapping({ ...base, venueMap: [] }, { live: true, allSavedMoved: true })).toBe(false);
    expect(lacksMapping(base, { live: true, allSavedMoved: false })).toBe(false);
  });

  it("forgets the connection and leaves what was sent to the platforms", () => {
    const keys = forgetEntries().map(([key]) => key);
    expect(keys).toEqual([
      "intake.enabled",
      "intake.bridge",
      "intake.venueMap",
      "intake.autoAccept",
      "intake.acceptWindowByPlatform",
    ]);
    expect(keys).not.toContain("intake.commissionTerms");
    expect(keys).not.toContain("intake.campaigns");
  });
});
