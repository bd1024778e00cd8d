import { beforeAll, describe, expect, it } from "vitest";
import { fixedT, type Translate } from "@/i18n";
import type { RegisterView, TenderMethod } from "@/native/bindings.gen";
import { type RegisterReport, registerReportText } from "./report";

const session = (more: Partial<RegisterView> = {}): RegisterView => ({
  sessionId: "9f3e2a1b-0000-4000-8000-000000000001",
  businessDate: "2026-08-02",
  sessionSeq: 2,
  openedByStaffId: "s-ana",
  openedAt: "2026-08-02T08:00:00Z",
  closedAt: "2026-08-02T22:00:00Z",
  closedByStaffId: "s-gone",
  openingFloatMinor: 10000,
  cashTenderedMinor: 50000,
  cashChangeMinor: 5000,
  cashTipsMinor: 0,
  cashRefundsMinor: 1000,
  payInsMinor: 500,
  dropsMinor: 2000,
  expectedMinor: 52500,
  earlierDaysMinor: 0,
  openOrdersNote: null,
  openOrdersCount: null,
  openOrdersMinor: null,
  movements: [],
  payments: [
    { method: "cash", count: 10, amountMinor: 45000 },
    { method: "voucher" as string as TenderMethod, count: 1, amountMinor: 900 }, // a method this build does not name
  ],
  refundsCount: 1,
  refundsMinor: 1000,
  receiptsOriginal: 11,
  receiptsCopy: 1,
  noSaleCount: 1,
  drawerOpens: 12,
  grandPaymentsMinor: null,
  grandRefundsMinor: null,
  ...more,
});

let texts: Translate;
beforeAll(async () => {
  texts = await fixedT("en", "report");
});

const report = (more: Partial<RegisterReport> = {}) =>
  registerReportText({
    kind: "Z",
    session: session(),
    venueName: "Café",
    legalEntityLines: [],
    printedAt: "2026-08-02 22:05",
    timeText: (iso) => iso.slice(11, 16),
    staffName: (id) => (id === "s-ana" ? "Ana" : undefined),
    settings: { noteLines: 0, signatureLabels: [] },
    texts,
    money: { digits: 2 },
    roll: { paperWidth: "80mm", encoding: "ascii" },
    ...more,
  }).split("\n");

const row = (label: string, value: string, width = 48) =>
  `${label}${" ".repeat(Math.max(1, width - label.length - value.length))}${value}`;

describe("the register report", () => {
  it("lays an X report out with the drawer's figures and the payments per method", () => {
    const lines = report({ kind: "X" });
    expect(lines.slice(0, 3)).toEqual([
      `${" ".repeat(22)}Cafe`,
      `${" ".repeat(13)}X REPORT (non-fiscal)`,
      "=".repeat(48),
    ]);
    expect(lines).toEqual(
      expect.arrayContaining([
        row("Session", "9F3E2A1B #2"),
        row("Opened by", "Ana"),
        row("Cash sales (net of change)", "450.00"),
        row("Cash refunds", "-10.00"),
        row("Drops/payouts", "-20.00"),
        row("Expected cash", "525.00"),
        row("  cash (10)", "450.00"),
        row("  other (1)", "9.00"),
        row("Refunds (1)", "-10.00"),
        row("Drawer openings", "12"),
      ]),
    );
    // Only a Z tells who closed it; tips and earlier days show only when there are some.
    expect(lines.some((line) => /Closed|Cash tips|earlier days/u.test(line))).toBe(false);
  });

  it.each([
    [500, "Over", "5.00"],
    [-500, "Short", "-5.00"],
  ])("marks a count %i off the expected as %s", (overShortMinor, label, amount) => {
    const lines = report({
      z: { countedMinor: 52500 + overShortMinor, overShortMinor, zReportRef: "Z-0042" },
    });
    expect(lines).toContain(row(label, amount));
    expect(lines).toContain(row("Fiscal Z ref", "Z-0042"));
    expect(lines).toContain(row("Closed by", "s-gone"));
  });

  it("shows what was still open, the grand totals and the movements, a no-sale without an amount", () => {
    const lines = report({
      session: session({
        openOrdersCount: 2,
        openOrdersMinor: 3300,
        openOrdersNote: "table 4 pays tomorrow",
        grandPaymentsMinor: 900000,
        grandRefundsMinor: 10000,
        movements: [
          { id: "m1", kind: "drop", amountMinor: 2000, reason: "safe", staffId: "s-ana", createdAt: "" },
          {
            id: "m2",
            kind: "no_sale",
            amountMinor: 0,
            reason: "change for the bar till",
            staffId: "",
            createdAt: "",
          },
        ],
      }),
    });
    expect(lines).toContain(row("Still open at count (2)", "33.00"));
    expect(lines).toContain("  table 4 pays tomorrow");
    expect(lines).toContain(row("  net", "8900.00"));
    expect(lines).toContain(row("  drop (safe)", "20.00"));
    // Cut to the width less ten; the dash folds away under ascii, and a plain one stands in.
    expect(lines).toContain(row("  no sale (change for the bar till)".slice(0, 38), "-"));
  });

  it.each([
    ["utf8", "—"],
    ["cp852", "-"],
    ["translit", "-"],
  ] as const)("marks a no-sale under %s with %s", (encoding, dash) => {
    const noSale = {
      id: "m",
      kind: "no_sale" as const,
      amountMinor: 0,
      reason: "",
      staffId: "",
      createdAt: "",
    };
    const lines = report({
      session: session({ movements: [noSale] }),
      roll: { paperWidth: "80mm", encoding },
    });
    expect(lines).toContain(row("  no sale", dash));
  });

  it("ends with three ruled note blocks at most and a line to sign for each label", () => {
    const lines = report({ settings: { noteLines: 3, signatureLabels: ["Cashier", "Manager"] } });
    const tail = lines.slice(lines.indexOf("Note:"));
    expect(tail.filter((line) => line === "_".repeat(48))).toHaveLength(3);
    expect(tail).toContain(`Cashier: ${"_".repeat(39)}`);
    expect(tail).toContain(`Manager: ${"_".repeat(39)}`);
    expect(tail.slice(-2)).toEqual(["=".repeat(48), ""]);
  });
});
