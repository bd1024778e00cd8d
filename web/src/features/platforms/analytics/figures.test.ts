import { describe, expect, it } from "vitest";
import type { PlatformOrderRow } from "@/native/bindings.gen";
import {
  arrivalGrid,
  endingOf,
  measureCampaign,
  percentile,
  platformCosts,
  saleCost,
  sideBySide,
} from "./figures";
import { type CommissionTerms, percentToBp, readCampaigns, readCommissionTerms } from "./terms";

function offer(fields: Partial<PlatformOrderRow> = {}): PlatformOrderRow {
  return {
    platform: "wolt",
    bridgeVenueId: "v1",
    businessDate: "2026-03-10",
    hour: 12,
    scheduled: false,
    status: "accepted",
    endReason: null,
    lastSyncedState: "completed",
    localOrderId: "o1",
    isSale: true,
    revenueMinor: 2000,
    acceptSeconds: 30,
    readySeconds: 600,
    prepTimeMinutes: 15,
    orderType: "delivery",
    itemsTotalMinor: 2000,
    currency: null,
    promotions: { state: "notReported" },
    vatBands: [],
    markdowns: [],
    ...fields,
  };
}

const terms = (fields: Partial<CommissionTerms> = {}): CommissionTerms => ({
  from: "2026-03-01",
  rateBp: 1500,
  base: "basket",
  vatOnCommissionBp: 2100,
  perOrderMinor: 50,
  ...fields,
});

describe("how an offer ended", () => {
  it.each<[Partial<PlatformOrderRow>, string]>([
    [{}, "sale"],
    [{ isSale: false, status: "pending" }, "live"],
    [{ isSale: false, status: "rejected" }, "rejected"],
    [{ isSale: false, status: "cancelled", endReason: "unaccepted", localOrderId: null }, "unaccepted"],
    [{ isSale: false, status: "cancelled", localOrderId: null, lastSyncedState: null }, "cancelled_before"],
    [{ isSale: false, status: "cancelled", lastSyncedState: "accepted" }, "cancelled_after_accept"],
    [{ isSale: false, status: "cancelled", lastSyncedState: "picked_up" }, "cancelled_after_ready"],
    [{ isSale: false, status: "accepted" }, "voided"],
  ])("%j is %s", (fields, ending) => {
    expect(endingOf(offer(fields))).toBe(ending);
  });
});

describe("what a platform costs", () => {
  it("charges the basket at 15 % with 21 % VAT and 50 an order", () => {
    expect(saleCost(offer(), terms(), 2200)).toMatchObject({ commission: 300, vat: 63, fee: 50, cost: 413 });
  });

  it("takes the take-away rate where the contract has one, and the campaign discount into the menu value", () => {
    const sale = offer({
      orderType: "take_away",
      promotions: {
        state: "applied",
        campaigns: [{ name: "Spring", discountMinor: 400, venueSponsoredMinor: 200 }],
      },
    });
    const cost = saleCost(sale, terms({ pickupRateBp: 1000, base: "basketBeforeCampaigns" }), 2200);
    // 10 % of 2400 is 240, 21 % of that 50, then the fee and the venue's share of the campaign.
    expect(cost).toMatchObject({ menuValue: 2400, commission: 240, vat: 50, cost: 240 + 50 + 50 + 200 });
  });

  it("takes the VAT out of the basket at the rates of its lines", () => {
    const sale = offer({
      vatBands: [
        { vatBp: 2200, grossMinor: 1220 },
        { vatBp: null, grossMinor: 780 },
      ],
    });
    // VAT 220 + 141 = 361 of 2000 gross; the commission base is 2000 − 361.
    expect(
      saleCost(
        sale,
        terms({ base: "basketNetOfVat", rateBp: 10_000, vatOnCommissionBp: 0, perOrderMinor: 0 }),
        2200,
      ),
    ).toMatchObject({ commission: 1639 });
  });

  it("counts a foreign sale apart from one without terms, and uses the terms in force on its date", () => {
    const rows = [
      offer(),
      offer({ currency: "USD" }),
      offer({ businessDate: "2026-02-20" }),
      offer({ bridgeVenueId: null }),
    ];
    const [wolt] = platformCosts(rows, { "v1::wolt": [terms()] }, "EUR", 2200);
    expect(wolt).toMatchObject({ sales: 4, estimated: 1, foreign: 1, withoutTerms: 2, costMinor: 413 });
  });
});

describe("the reports' arithmetic", () => {
  it("takes percentiles at min(n, max(1, ceil(p × n)))", () => {
    expect([percentile([5], 0.5), percentile([5], 0.9)]).toEqual([5, 5]);
    expect([percentile([1, 2, 3, 4], 0.5), percentile([1, 2, 3, 4], 0.9)]).toEqual([2, 4]);
    expect(percentile([], 0.5)).toBeUndefined();
  });

  it("divides a weekday's cells by how often it occurs in the range, holidays left out", () => {
    // 2026-03-02 is a Monday: ten days hold two Mondays.
    const rows = [
      offer({ businessDate: "2026-03-02" }),
      offer({ businessDate: "2026-03-09" }),
      offer({ businessDate: "2026-03-09" }),
    ];
    const grid = arrivalGrid(rows, { from: "2026-03-02", to: "2026-03-11" }, new Set());
    expect(grid.occurrences[0]).toBe(2);
    expect(grid.cells[0]?.[12]).toBe(1.5);
    expect(grid.peak).toEqual({ weekday: 0, hour: 12, value: 1.5 });
    const withoutHoliday = arrivalGrid(
      rows,
      { from: "2026-03-02", to: "2026-03-11" },
      new Set(["2026-03-02"]),
    );
    expect(withoutHoliday.cells[0]?.[12]).toBe(2);
    expect(withoutHoliday.occurrences[6]).toBe(1);
  });

  it("shares online revenue among the platforms", () => {
    const summary = sideBySide([
      offer(),
      offer({ platform: "bolt", revenueMinor: 6000 }),
      offer({ isSale: false, status: "rejected" }),
    ]);
    expect(
      summary.map(({ platform, offers, sales, sharePercent }) => [platform, offers, sales, sharePercent]),
    ).toEqual([
      ["wolt", 2, 1, 25],
      ["bolt", 1, 1, 75],
    ]);
  });
});

describe("the stored terms and campaigns", () => {
  it("drops entries that break a rule and sorts the rest", () => {
    const read = readCommissionTerms({
      "v1::wolt": [
        terms({ from: "2026-05-01" }),
        terms(),
        { ...terms(), rateBp: -1 },
        { ...terms(), base: "x" },
      ],
      "v2::bolt": [{ from: "2026-02-30", rateBp: 1, base: "basket", vatOnCommissionBp: 0, perOrderMinor: 0 }],
    });
    expect(Object.keys(read)).toEqual(["v1::wolt"]);
    expect(read["v1::wolt"]?.map((entry) => entry.from)).toEqual(["2026-03-01", "2026-05-01"]);
    const id = "0b7d6c36-9d8c-4c1e-b9a7-1f3f2b1c0d4e";
    const campaigns = readCampaigns([
      {
        id,
        listingKey: "v1::wolt",
        from: "2026-03-01",
        to: "2026-03-07",
        weekdays: [4, 4, 1, 9],
        startHour: 12,
        endHour: 11,
      },
      { id, listingKey: "v1/wolt", from: "2026-03-01", to: "2026-03-07" },
      { id, listingKey: "v1::wolt", from: "2026-03-08", to: "2026-03-07" },
    ]);
    expect(campaigns).toEqual([
      { id, listingKey: "v1::wolt", from: "2026-03-01", to: "2026-03-07", weekdays: [1, 4], description: "" },
    ]);
  });

  it.each([
    ["12.5", 1250],
    ["12,25", 1225],
    ["100", 10_000],
    ["100.01", undefined],
    ["1.234", undefined],
    ["-1", undefined],
  ])("reads %s as %s basis points", (text, bp) => {
    expect(percentToBp(text)).toBe(bp);
  });
});

describe("a declared campaign's measure", () => {
  const id = "0b7d6c36-9d8c-4c1e-b9a7-1f3f2b1c0d4e";
  const campaign = {
    id,
    listingKey: "v1::wolt",
    from: "2026-03-30",
    to: "2026-03-30",
    weekdays: [],
    description: "Lunch",
  };

  it("compares the campaign's days with the same weekday of the four weeks before, leaving out holidays", () => {
    const rows = [
      offer({ businessDate: "2026-03-30" }),
      offer({ businessDate: "2026-03-30" }),
      offer({ businessDate: "2026-03-23" }),
      offer({ businessDate: "2026-03-02" }),
      offer({ businessDate: "2026-03-30", platform: "bolt", bridgeVenueId: "v2" }),
    ];
    const measure = measureCampaign(campaign, [campaign], rows, "2026-04-02", new Set(["2026-03-16"]));
    expect(measure.campaignDays).toEqual(["2026-03-30"]);
    expect(measure.baselineDays).toEqual(["2026-03-02", "2026-03-09", "2026-03-23"]);
    expect(measure.thin).toBe(false);
    expect(measure.rates).toEqual([
      {
        platform: "wolt",
        during: { perDay: 2, revenuePerDay: 4000 },
        before: { perDay: 2 / 3, revenuePerDay: 1333, sales: 2 },
      },
    ]);
  });

  it("is thin before its first day", () => {
    expect(measureCampaign(campaign, [campaign], [], "2026-03-29", new Set()).thin).toBe(true);
  });
});
