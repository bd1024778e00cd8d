import { describe, expect, it } from "vitest";
import { venueSettings } from "@/native/settings.gen";
import { kioskProblems, kioskSaveEntries, readKioskDraft } from "./settings";

const draftOf = (stored: Record<string, string>) => readKioskDraft((setting) => stored[setting.key]);

describe("the kiosk settings page", () => {
  it("reads the stored texts as the core does, but shows a stored number as it is", () => {
    const draft = draftOf({
      "kiosk.maxOpenUnpaid": "0",
      "kiosk.orderTypes": '["take_away","delivery","dine_in"]',
      "kiosk.idleWarning": '{"seconds": 61}',
      "kiosk.featured": JSON.stringify([
        "a/1",
        "/x",
        "b/",
        "a/1",
        ...Array.from({ length: 9 }, (_, n) => `c/${n}`),
      ]),
      "kiosk.hours":
        '[{"day":2,"open":"09:00","close":"09:00"},{"day":1,"open":"10:00","close":"12:00"},{"day":7,"open":"10:00","close":"11:00"}]',
      "kiosk.suggestions":
        '[{"offer":[]},{"offer":["a/1","a/2","a/3","a/4"],"whenCategory":"nope","timing":"x"}]',
      "kiosk.displayScale": '{"percent":80,"devices":{"k1":125,"k2":33}}',
    });
    expect(draft.maxOpenUnpaid).toBe("0");
    expect(draft.orderTypes).toEqual(["dine_in", "take_away"]);
    expect(draft.idleWarning).toEqual({ enabled: true, seconds: 10 });
    expect(draft.featured).toEqual(["a/1", "c/0", "c/1", "c/2", "c/3", "c/4", "c/5", "c/6"]);
    expect(draft.hours).toEqual([{ day: 1, open: "10:00", close: "12:00" }]);
    expect(draft.suggestions).toEqual([
      { offer: ["a/1", "a/2", "a/3"], whenCategory: null, timing: "checkout", title: {} },
    ]);
    expect(draft.displayScale).toEqual({ percent: 100, devices: { k1: 125 } });
    expect(draft.payment).toBe("counter");
  });

  it("blocks a save by the page's own limits", () => {
    const base = draftOf({});
    const cases: [Partial<typeof base>, string[], string[]][] = [
      [{}, ["dine_in", "take_away"], []],
      [{ orderTypes: ["dine_in"] }, ["take_away"], ["problem_no_kind"]],
      [{ orderTypes: [] }, [], []],
      [{ maxOpenUnpaid: "0" }, ["dine_in"], ["problem_cap"]],
      [{ maxOpenUnpaid: "100" }, ["dine_in"], ["problem_cap"]],
      [{ idleSeconds: "19" }, ["dine_in"], ["problem_idle"]],
      [
        { idleSeconds: "30", idleWarning: { enabled: true, seconds: 30 } },
        ["dine_in"],
        ["problem_idle_warning"],
      ],
      [{ idleSeconds: "30", idleWarning: { enabled: false, seconds: 30 } }, ["dine_in"], []],
      [{ collectionsOnly: true }, ["dine_in"], ["problem_collections"]],
      [
        { collections: [{ id: "a", title: { en: " " }, items: ["a/1"] }] },
        ["dine_in"],
        ["problem_collections"],
      ],
    ];
    for (const [change, sold, problems] of cases) {
      expect(kioskProblems({ ...base, ...change }, sold as never), JSON.stringify(change)).toEqual(problems);
    }
  });

  it("saves in one write, never switching the kiosk on nor choosing pay at the kiosk", () => {
    const keep = kioskSaveEntries(draftOf({ "kiosk.payment": " kiosk " }));
    const keys = keep.map(([key]) => key);
    expect(keys).not.toContain(venueSettings.kioskEnabled.key);
    expect(keys).not.toContain(venueSettings.kioskPayment.key);
    const saved = Object.fromEntries(
      kioskSaveEntries({
        ...draftOf({}),
        orderTypes: ["take_away", "dine_in"],
        maxOpenUnpaid: "07",
        attractText: { en: "  Order here ", ka: "  " },
        suggestions: [{ whenCategory: null, offer: [], timing: "checkout", title: {} }],
      }),
    );
    expect(saved).toMatchObject({
      "kiosk.payment": "counter",
      "kiosk.orderTypes": '["dine_in","take_away"]',
      "kiosk.maxOpenUnpaid": "7",
      "kiosk.attractText": '{"en":"Order here"}',
      "kiosk.suggestions": "[]",
    });
  });
});
