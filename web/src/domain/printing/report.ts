// The register's working papers: the X report of an open session and the copy of a closed one's Z, laid out as
// text for the roll. Where a fiscal device exists, its own Z stays the legal report; these are the drawer's.

import type { Translate } from "@/i18n";
import type { RegisterView } from "@/native/bindings.gen";
import type { ReportSettings } from "./config";
import { PAPER, type PaperMoney, paperAmount, twoColumns } from "./layout";
import type { Roll } from "./printers";
import { foldPrintText } from "./text";

/** What only a Z copy shows: how the count came out. */
export interface ZFigures {
  countedMinor?: number | null;
  overShortMinor?: number | null;
  zReportRef?: string | null;
}

export interface RegisterReport {
  kind: "X" | "Z";
  session: RegisterView;
  venueName: string;
  legalEntityLines: string[];
  /** The printing time, as the paper shows it. */
  printedAt: string;
  /** How an opening or closing time reads. */
  timeText: (iso: string) => string;
  staffName: (staffId: string) => string | undefined;
  z?: ZFigures;
  settings: Pick<ReportSettings, "noteLines" | "signatureLabels">;
  /** The `report` texts in the report's language. */
  texts: Translate;
  money: Pick<PaperMoney, "digits">;
  roll: Pick<Roll, "paperWidth" | "encoding">;
}

const ENGLISH: Record<string, string> = {
  x_title: "X REPORT (non-fiscal)",
  z_title: "Z COPY (non-fiscal)",
  business_date: "Business date",
  printed: "Printed",
  session: "Session",
  opened_by: "Opened by",
  opened_at: "Opened at",
  closed_by: "Closed by",
  closed_at: "Closed at",
  opening_float: "Opening float",
  cash_sales: "Cash sales (net of change)",
  cash_tips: "Cash tips (in drawer)",
  cash_refunds: "Cash refunds",
  pay_ins: "Pay-ins",
  drops: "Drops/payouts",
  expected: "Expected cash",
  earlier_days: "  of which earlier days",
  counted: "Counted",
  over: "Over",
  short: "Short",
  fiscal_z_ref: "Fiscal Z ref",
  open_orders: "Still open at count",
  movements: "Movements:",
  note: "Note",
  kind_pay_in: "pay-in",
  kind_drop: "drop",
  kind_payout: "payout",
  kind_no_sale: "no sale",
  payments: "Payments:",
  method_cash: "cash",
  method_card: "card",
  method_platform: "platform",
  method_other: "other",
  refunds: "Refunds",
  receipts_original: "Receipts printed",
  receipts_copy: "Receipt copies",
  no_sales: "No-sales",
  drawer_opens: "Drawer openings",
  grand_total: "Grand total:",
  grand_payments: "payments",
  grand_refunds: "refunds",
  grand_net: "net",
};

const cut = (text: string, most: number) => [...text].slice(0, Math.max(0, most)).join("");

/** The X report or Z copy as lines of the roll, joined by line feeds. */
export function registerReportText(report: RegisterReport): string {
  const { session, texts, roll } = report;
  const width = PAPER[roll.paperWidth].columns;
  const fold = (text: string) => foldPrintText(text, roll.encoding);
  // A label may start with blanks of its own ("  of which earlier days"), which folding would trim.
  const say = (key: string) => {
    const found = texts(key);
    const label = found && found !== key ? found : (ENGLISH[key] ?? key);
    return (/^ */u.exec(label)?.[0] ?? "") + fold(label);
  };
  const amount = (minor: number) =>
    paperAmount(minor, { currency: "", digits: report.money.digits, mark: "" });
  const centre = (text: string) => {
    const folded = fold(text);
    return " ".repeat(Math.max(0, Math.floor((width - [...folded].length) / 2))) + folded;
  };
  const lines: string[] = [];
  const row = (label: string, value: string) => lines.push(twoColumns(label, value, width));
  const money = (key: string, minor: number) => row(say(key), amount(minor));
  const count = (key: string, value: number) => row(say(key), String(value));
  const rule = (mark: string) => lines.push(mark.repeat(width));
  const who = (staffId: string) => fold(report.staffName(staffId) ?? staffId);

  lines.push(centre(report.venueName));
  for (const line of report.legalEntityLines) lines.push(centre(line));
  lines.push(centre(say(report.kind === "X" ? "x_title" : "z_title")));
  rule("=");

  row(say("business_date"), session.businessDate);
  row(say("printed"), fold(report.printedAt));
  row(say("session"), `${(session.sessionId.split("-")[0] ?? "").toUpperCase()} #${session.sessionSeq}`);
  row(say("opened_by"), who(session.openedByStaffId));
  row(say("opened_at"), fold(report.timeText(session.openedAt)));
  if (report.kind === "Z" && session.closedAt) {
    if (session.closedByStaffId) row(say("closed_by"), who(session.closedByStaffId));
    row(say("closed_at"), fold(report.timeText(session.closedAt)));
  }

  rule("-");
  money("opening_float", session.openingFloatMinor);
  money("cash_sales", session.cashTenderedMinor - session.cashChangeMinor);
  if (session.cashTipsMinor > 0) money("cash_tips", session.cashTipsMinor);
  money("cash_refunds", -session.cashRefundsMinor);
  money("pay_ins", session.payInsMinor);
  money("drops", -session.dropsMinor);
  rule("-");
  money("expected", session.expectedMinor);
  if (session.earlierDaysMinor > 0) money("earlier_days", session.earlierDaysMinor);

  if (report.kind === "Z") {
    const z = report.z ?? {};
    if (z.countedMinor != null) money("counted", z.countedMinor);
    if (z.overShortMinor != null) money(z.overShortMinor < 0 ? "short" : "over", z.overShortMinor);
    if (z.zReportRef) row(say("fiscal_z_ref"), fold(z.zReportRef));
    if (session.openOrdersCount != null) {
      rule("-");
      row(`${say("open_orders")} (${session.openOrdersCount})`, amount(session.openOrdersMinor ?? 0));
      const note = fold(session.openOrdersNote ?? "");
      if (note) lines.push(`  ${cut(note, width - 2)}`);
    }
  }

  rule("-");
  if (session.payments.length) {
    lines.push(say("payments"));
    for (const payment of session.payments) {
      const known = ["cash", "card", "platform"].includes(payment.method) ? payment.method : "other";
      row(`  ${say(`method_${known}`)} (${payment.count})`, amount(payment.amountMinor));
    }
  }
  row(`${say("refunds")} (${session.refundsCount})`, amount(-session.refundsMinor));
  count("receipts_original", session.receiptsOriginal);
  count("receipts_copy", session.receiptsCopy);
  count("no_sales", session.noSaleCount);
  count("drawer_opens", session.drawerOpens);

  if (session.grandPaymentsMinor != null && session.grandRefundsMinor != null) {
    rule("-");
    lines.push(say("grand_total"));
    row(`  ${say("grand_payments")}`, amount(session.grandPaymentsMinor));
    row(`  ${say("grand_refunds")}`, amount(-session.grandRefundsMinor));
    row(`  ${say("grand_net")}`, amount(session.grandPaymentsMinor - session.grandRefundsMinor));
  }

  if (session.movements.length) {
    rule("-");
    lines.push(say("movements"));
    // A character set without the dash (which drops it, or prints "?" for it) still marks a no-sale.
    const dash = fold("—") === "—" ? "—" : "-";
    for (const movement of session.movements) {
      const reason = fold(movement.reason ?? "");
      const kind = say(`kind_${movement.kind}`);
      const label = cut(`  ${kind}${reason ? ` (${reason})` : ""}`, width - 10);
      row(label, movement.kind === "no_sale" ? dash : amount(movement.amountMinor));
    }
  }

  const { noteLines, signatureLabels } = report.settings;
  if (noteLines > 0 || signatureLabels.length) {
    rule("=");
    if (noteLines > 0) {
      lines.push(`${say("note")}:`);
      for (let block = 0; block < noteLines; block++) lines.push("", "", "_".repeat(width));
    }
    for (const label of signatureLabels) {
      const head = `${fold(label)}: `;
      lines.push("", "", head + "_".repeat(Math.max(8, width - [...head].length)));
    }
  }
  rule("=");
  lines.push("");
  return lines.join("\n");
}
