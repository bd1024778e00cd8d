// A terminal reads the reports and the event log from its own copy, and leaves the daily close to the master.

import type { DaySummaryView, EventSearchResult, ReportItemRow } from "@/native/bindings.gen";
import { expect, test } from "./support/index.ts";

const ESPRESSO = { brand: "house", catalogItemId: "espresso", qty: 2, unitPriceMinor: 180 };

test("a terminal answers the reports from its copy, and refuses the daily close", async ({ venue, pair }) => {
  const terminal = await pair();
  const opened = await venue.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tabName: "window",
  });
  const orderId = opened.events[0]?.orderId as string;
  await venue.submit("item.add", { orderId, ...ESPRESSO });

  const summary = await venue.invoke<DaySummaryView>("get_day_summary");
  expect(summary.itemSales).toEqual([expect.objectContaining({ catalogItemId: "espresso", qty: 2 })]);
  await expect
    .poll(() => terminal.invoke("get_day_summary"), { timeout: 25_000, intervals: [50] })
    .toEqual(summary);

  const day = summary.businessDate;
  const range = { from: day, to: day };
  expect(await terminal.invoke<ReportItemRow[]>("report_item_sales", range)).toEqual(
    await venue.invoke("report_item_sales", range),
  );
  const log = await terminal.invoke<EventSearchResult>("event_log", { types: ["item.added"] });
  expect(log.truncated).toBe(false);
  expect(log.rows.map((row) => [row.eventType, row.orderId])).toEqual([["item.added", orderId]]);

  const masterOnly: [string, object][] = [
    ["get_daily_close", {}],
    ["close_queue_put", { businessDate: day, payload: "{}" }],
    ["close_queue_list", {}],
    ["close_queue_record_attempt", { businessDate: day, revision: 1, outcome: "pushed", detail: null }],
  ];
  for (const [command, args] of masterOnly)
    await expect(terminal.invoke(command, args), command).rejects.toThrow("master-only operation");
  expect(await venue.invoke("close_queue_list")).toEqual([]);
});
