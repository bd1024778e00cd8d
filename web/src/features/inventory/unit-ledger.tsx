// A unit's ledger, newest first with the balance after each row, and the chart of its level.

import { useMemo, useState } from "react";
import {
  CartesianGrid,
  Line,
  LineChart,
  ReferenceDot,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { addDays } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { unbroken } from "@/domain/money-format";
import { useCan } from "@/domain/session";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { StockMovementView, StockSaleView, StockUnitView } from "@/native/bindings.gen";
import { useMovementText } from "@/parts/stock-figures";
import {
  Banner,
  Button,
  Card,
  cn,
  confirm,
  DateRangeField,
  optionsOf,
  Section,
  Segmented,
  useSingleFlight,
} from "@/ui";
import { isReversible, ledgerOf } from "./ledger";
import { MOVEMENTS_SHOWN } from "./unit-data";

interface LedgerProps {
  unit: StockUnitView;
  movements: StockMovementView[];
  sales: StockSaleView[];
  nameOf(id: string): string;
}

export function Ledger({ unit, movements, sales, nameOf }: LedgerProps) {
  const t = useT("tessaron.inventory");
  const dates = useDates();
  const mayWrite = useCan("inventory.write");
  const textOf = useMovementText(unit, nameOf);
  const { run, running } = useSingleFlight();
  const rows = useMemo(
    () => ledgerOf(movements, sales, movements.length >= MOVEMENTS_SHOWN),
    [movements, sales],
  );
  const landsOn = rows.at(-1)?.balanceMilli;
  const quantity = (milli: number | undefined) =>
    milli === undefined ? "—" : quantityText(milli, unit.unit);
  // A history cut short says nothing of the shelf until a count in it does.
  const cut = movements.length >= MOVEMENTS_SHOWN;
  const disagrees =
    rows.length > 0 && (!cut || landsOn !== undefined) && landsOn !== (unit.onHandMilli ?? undefined);

  async function reverse(movement: StockMovementView) {
    const receipt = movement.kind === "receive";
    const question = {
      title: t(receipt ? "reverse_delivery_question" : "reverse_batch_question"),
      description: t(receipt ? "reverse_delivery_hint" : "reverse_batch_hint"),
      confirmLabel: t(receipt ? "reverse_delivery" : "reverse_batch"),
      destructive: true,
    };
    if (!(await confirm(question))) return;
    if (receipt && movement.receiveId)
      await submitWithApproval("inventory.unreceive", { receiveId: movement.receiveId });
    else if (movement.makeId) await submitWithApproval("inventory.unmake", { makeId: movement.makeId });
  }

  return (
    <Section title={t("ledger")}>
      {disagrees && (
        <Banner tone="warn">
          {t("ledger_disagrees", {
            landsOn: quantity(landsOn),
            onHand: unit.onHandMilli === null ? t("not_counted") : quantity(unit.onHandMilli),
          })}
        </Banner>
      )}
      {rows.length === 0 ? (
        <p className="text-fg-muted">{t("ledger_empty")}</p>
      ) : (
        <Card className="gap-0 p-0">
          <ol aria-label={t("ledger")} className="divide-y">
            {rows.toReversed().map((row) => {
              const { title, facts } = textOf(row);
              const movement = row.kind === "movement" ? row.movement : undefined;
              const delta = movement ? movement.deltaMilli : row.kind === "sale" ? -row.sale.soldMilli : null;
              const key = movement
                ? movement.id
                : `sale:${row.at}:${row.kind === "sale" ? row.sale.businessDate : ""}`;
              const reversible = mayWrite && movement && isReversible(movement, movements);
              return (
                <li
                  key={key}
                  className="grid grid-cols-[7rem_1fr_auto_auto] items-center gap-3 px-4 py-2.5 narrow:grid-cols-[1fr_auto]"
                >
                  <span className="text-caption text-fg-muted tabular-nums narrow:hidden">
                    {dates.dateTime(row.at)}
                  </span>
                  <span className="min-w-0">
                    <span className={cn("block font-semibold", movement?.reversed && "line-through")}>
                      {title}
                    </span>
                    {facts.length > 0 && (
                      <span className="block text-caption text-fg-muted">{facts.join(" · ")}</span>
                    )}
                    {reversible && (
                      <Button
                        variant="link"
                        size="sm"
                        className="h-8 px-0"
                        busy={running === movement.id}
                        onClick={() => run(movement.id, () => reverse(movement))}
                      >
                        {t(movement.kind === "receive" ? "reverse_delivery" : "reverse_batch")}
                      </Button>
                    )}
                  </span>
                  <span className={cn("text-end tabular-nums", movement?.reversed && "line-through")}>
                    {delta === null
                      ? ""
                      : unbroken(`${delta > 0 ? "+" : ""}${quantityText(delta, unit.unit)}`)}
                  </span>
                  <span className="w-24 text-end font-semibold tabular-nums narrow:col-span-2">
                    {quantity(row.balanceMilli)}
                  </span>
                </li>
              );
            })}
          </ol>
        </Card>
      )}
    </Section>
  );
}

type Range = "7" | "30" | "month" | "custom" | "all";

export function LevelChart({ unit, movements, sales }: Omit<LedgerProps, "nameOf">) {
  const t = useT("tessaron.inventory");
  const dates = useDates();
  const today = dates.wallClock(Date.now()).date;
  const [range, setRange] = useState<Range>("30");
  const [custom, setCustom] = useState({ from: addDays(today, -29), to: today });
  const rows = useMemo(
    () => ledgerOf(movements, sales, movements.length >= MOVEMENTS_SHOWN),
    [movements, sales],
  );
  const known = rows.filter((row) => row.balanceMilli !== undefined);
  const from =
    range === "7"
      ? addDays(today, -6)
      : range === "30"
        ? addDays(today, -29)
        : range === "month"
          ? `${today.slice(0, 8)}01`
          : range === "custom"
            ? custom.from
            : undefined;
  const to = range === "custom" ? custom.to : today;
  const dayOf = (at: string) => dates.wallClock(new Date(at).getTime()).date;
  const inRange = known.filter((row) => (from === undefined || dayOf(row.at) >= from) && dayOf(row.at) <= to);
  const carried = from === undefined ? undefined : known.filter((row) => dayOf(row.at) < from).at(-1);
  const level = (milli: number) => milli / 1000;
  const points = [
    ...(carried?.balanceMilli !== undefined && from
      ? [
          {
            at: new Date(`${from}T00:00:00`).getTime(),
            level: level(carried.balanceMilli),
            label: t("level_carried", { date: dates.calendarDate(from) }),
          },
        ]
      : []),
    ...inRange.map((row) => ({
      at: new Date(row.at).getTime(),
      level: level(row.balanceMilli ?? 0),
      label: dates.dateTime(row.at),
    })),
    ...(unit.onHandMilli !== null && to === today
      ? [{ at: Date.now(), level: level(unit.onHandMilli), label: t("now") }]
      : []),
  ];

  return (
    <Section
      title={t("level_chart")}
      actions={
        <span className="flex flex-wrap items-center gap-2">
          <Segmented
            aria-label={t("range")}
            value={range}
            onChange={setRange}
            options={optionsOf(["7", "30", "month", "custom", "all"], (span) => t(`range_${span}`))}
          />
          {range === "custom" && (
            <DateRangeField aria-label={t("range_custom")} value={custom} onChange={setCustom} max={today} />
          )}
        </span>
      }
    >
      <Card>
        {known.length === 0 ? (
          <p className="text-fg-muted">{t("chart_no_level")}</p>
        ) : points.length === 0 || (inRange.length === 0 && !carried) ? (
          <p className="text-fg-muted">{t("chart_nothing_in_range")}</p>
        ) : (
          <div className="h-56" role="img" aria-label={t("level_chart")}>
            <ResponsiveContainer width="100%" height="100%">
              <LineChart data={points} margin={{ top: 8, right: 16, bottom: 0, left: 0 }}>
                <CartesianGrid vertical={false} stroke="var(--color-border)" />
                <XAxis
                  dataKey="at"
                  type="number"
                  scale="time"
                  domain={["dataMin", "dataMax"]}
                  tickFormatter={(at: number) => dates.date(new Date(at).toISOString())}
                  axisLine={false}
                  tickLine={false}
                  tick={{ fill: "var(--color-fg-muted)" }}
                />
                <YAxis
                  axisLine={false}
                  tickLine={false}
                  width={48}
                  tick={{ fill: "var(--color-fg-muted)" }}
                />
                <Tooltip
                  formatter={(value) => quantityText(Math.round(Number(value) * 1000), unit.unit)}
                  labelFormatter={(_, payload) => String(payload?.[0]?.payload?.label ?? "")}
                />
                <Line
                  type="stepAfter"
                  dataKey="level"
                  stroke="var(--color-chart-1)"
                  strokeWidth={2}
                  dot={{ r: 2.5 }}
                  isAnimationActive={false}
                />
                {unit.onHandMilli !== null && to === today && (
                  <ReferenceDot
                    x={points.at(-1)?.at}
                    y={level(unit.onHandMilli)}
                    r={5}
                    fill="var(--color-chart-1)"
                    stroke="none"
                  />
                )}
              </LineChart>
            </ResponsiveContainer>
          </div>
        )}
      </Card>
    </Section>
  );
}
