import { useState } from "react";
import { useSearchParams } from "react-router";
import { closeAnswerText } from "@/domain/backoffice/close-answers";
import { useIsMaster } from "@/domain/device";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import type { EventFilter } from "@/native/events";
import { useNative } from "@/native/query";
import { closeQueueQuery } from "@/services/backoffice/closes";
import { Badge, Banner, PageToolbar } from "@/ui";
import { useMarkedHolidays } from "../formats";
import { DayPicker } from "../parts/pickers";
import { CardGrid, ReportBody } from "../parts/report-card";
import { MixedCurrencyWarning } from "../parts/tiles";
import { rowsOrNone, type TabProps, useReport } from "../use-report";
import { ChargesCard, PaymentsCard } from "./payment-cards";
import { DayTiles, GiveawaysCard, HourlyCard, RevenueCard } from "./sales-cards";

const MONEY_EVENTS: EventFilter = [
  "order.",
  "tender.",
  "register.",
  "refund.",
  "return.",
  "discount.",
  "item.comped",
  "item.voided",
];

const CLOSE_TONES = { pending: "neutral", pushed: "ok", rejected: "danger" } as const;

async function readDay(date: string) {
  const [summary, hours, payments, [totals], stamps] = await Promise.all([
    unwrap(commands.getDaySummary(date)),
    rowsOrNone(commands.reportHourly(date)),
    rowsOrNone(commands.reportPaymentMix({ from: date, to: date })),
    rowsOrNone(commands.reportRangeDays({ from: date, to: date })),
    rowsOrNone(commands.reportMoneyStamps({ from: date, to: date })),
  ]);
  return { summary, hours, payments, totals, stamps };
}

/** Only the master holds the queue. */
function useQueuedClose(date: string) {
  const queue = useNative(useIsMaster() ? closeQueueQuery : null).data;
  return queue?.find(({ businessDate }) => businessDate === date);
}

export function DayTab({ today }: TabProps) {
  const t = useT("tessaron.reports.day");
  const [query] = useSearchParams();
  const [picked, setPicked] = useState(query.get("date"));
  const date = picked ?? today;
  const report = useReport([date], () => readDay(date), MONEY_EVENTS);
  const holiday = useMarkedHolidays().find((each) => each.date === date);
  const close = useQueuedClose(date);

  return (
    <>
      <PageToolbar>
        <DayPicker label={t("pick_date")} picked={picked} onPick={setPicked} day={date} />
        {date === today && (
          <Badge tone="ok" dot>
            {t("live_badge")}
          </Badge>
        )}
        {holiday && <Badge tone="info">{holiday.name}</Badge>}
        {close && <Badge tone={CLOSE_TONES[close.status]}>{t(`push_${close.status}`)}</Badge>}
      </PageToolbar>
      <ReportBody report={report}>
        {({ summary, hours, payments, totals, stamps }) => (
          <>
            {close?.status === "rejected" && (
              <Banner tone="danger" title={t("push_needs_manager")}>
                {close.lastError && <p>{closeAnswerText("err", close.lastError)}</p>}
                <p>{t("push_where")}</p>
              </Banner>
            )}
            <MixedCurrencyWarning stamps={stamps} />
            <DayTiles summary={summary} totals={totals} stamps={stamps} />
            <HourlyCard hours={hours} />
            <CardGrid>
              <RevenueCard summary={summary} />
              <PaymentsCard summary={summary} payments={payments} tipsMinor={totals?.tipsMinor ?? 0} />
              {summary.charges.length > 0 && <ChargesCard charges={summary.charges} />}
              <GiveawaysCard summary={summary} />
            </CardGrid>
          </>
        )}
      </ReportBody>
    </>
  );
}
