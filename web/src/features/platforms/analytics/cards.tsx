import type { ReactNode } from "react";
import { twoDigits, weekdayName } from "@/domain/calendar";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useMoney } from "@/domain/money";
import { useLanguage, useT } from "@/i18n";
import type { PlatformItemRow, PlatformOrderRow } from "@/native/bindings.gen";
import { Card, cn } from "@/ui";
import {
  arrivalGrid,
  colourSlot,
  dishesOf,
  ENDINGS,
  endingOf,
  inPlatformOrder,
  refusalReasons,
  shadeStep,
  sideBySide,
  speedOf,
} from "./figures";

/** A weekday the range did not contain. */
const HATCH = "repeating-linear-gradient(45deg, var(--color-border-strong) 0 2px, transparent 2px 5px)";

const chart = (platform: string) => `var(--color-chart-${colourSlot(platform) + 1})`;
const SHADES = [24, 42, 60, 78, 95];
const shade = (platform: string, step: number) =>
  `color-mix(in oklab, ${chart(platform)} ${SHADES[step]}%, var(--color-surface))`;

/** What a card of the analytics is given: the platform orders of the range. */
export interface RangeRows {
  rows: readonly PlatformOrderRow[];
}

export function AnalyticsCard({
  title,
  actions,
  children,
}: {
  title: string;
  actions?: ReactNode;
  children: ReactNode;
}) {
  return (
    <Card>
      <header className="flex flex-wrap items-center gap-2">
        <h3 className="flex-1 font-bold text-body-lg">{title}</h3>
        {actions}
      </header>
      {children}
    </Card>
  );
}

export function Basis({ children }: { children: ReactNode }) {
  return <p className="text-caption text-fg-muted">{children}</p>;
}

export interface PlatformLine<Column> {
  key: string;
  label: string;
  cell(column: Column): ReactNode;
  /** The line that the others lead up to. */
  strong?: boolean;
}

/** A figure a line, a platform a column: `columns` are the platforms, or what is worked out for each. */
export function PlatformTable<Column extends string | { platform: string }>({
  columns,
  lines,
}: {
  columns: readonly Column[];
  lines: readonly PlatformLine<Column>[];
}) {
  const platformOf = (column: Column) => (typeof column === "string" ? column : column.platform);
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-caption">
        <thead>
          <tr className="text-fg-muted">
            <th scope="col" />
            {columns.map((column) => (
              <th key={platformOf(column)} scope="col" className="py-1 text-end font-semibold">
                {platformLabel(platformOf(column))}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {lines.map((line) => (
            <tr key={line.key} className={cn("border-t", line.strong && "font-bold")}>
              <th scope="row" className={cn("py-1.5 text-start", !line.strong && "font-normal")}>
                {line.label}
              </th>
              {columns.map((column) => (
                <td key={platformOf(column)} className="text-end tabular-nums">
                  {line.cell(column)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function SideBySideCard({ rows }: RangeRows) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const summary = sideBySide(rows);
  const largest = Math.max(1, ...summary.map((entry) => entry.revenueMinor));
  return (
    <AnalyticsCard title={t("side_title")}>
      <ul className="flex flex-col gap-3">
        {summary.map((entry) => (
          <li key={entry.platform} className="flex flex-col gap-1">
            <div className="flex items-baseline gap-2">
              <span className="flex-1 font-semibold">{platformLabel(entry.platform)}</span>
              <span className="font-bold tabular-nums">{money(entry.revenueMinor)}</span>
              <span className="w-24 text-end text-caption text-fg-muted tabular-nums">
                {t("side_share", { percent: `${entry.sharePercent}%` })}
              </span>
            </div>
            <div className="h-2 rounded-pill bg-fg/5">
              <div
                className="h-2 rounded-pill"
                style={{
                  width: `${(entry.revenueMinor / largest) * 100}%`,
                  background: chart(entry.platform),
                }}
              />
            </div>
            <span className="text-caption text-fg-muted">
              {t("side_caption", {
                sales: entry.sales,
                offers: entry.offers,
                avg: entry.averageMinor === undefined ? "—" : money(entry.averageMinor),
              })}
            </span>
          </li>
        ))}
      </ul>
      <Basis>{t("side_basis")}</Basis>
    </AnalyticsCard>
  );
}

const MOST_REASONS = 4;

export function EndingsCard({ rows }: RangeRows) {
  const t = useT("tessaron.delivery_analytics");
  const platforms = inPlatformOrder(rows.map((row) => row.platform));
  const endings = ENDINGS.filter((ending) => rows.some((row) => endingOf(row) === ending));
  const count = (platform: string, ending: string) =>
    rows.filter((row) => row.platform === platform && endingOf(row) === ending).length;
  return (
    <AnalyticsCard title={t("endings_title")}>
      <PlatformTable
        columns={platforms}
        lines={endings.map((ending) => ({
          key: ending,
          label: t(`ending_${ending}`),
          cell: (platform: string) => count(platform, ending),
        }))}
      />
      {platforms.map((platform) => {
        const reasons = refusalReasons(rows.filter((row) => row.platform === platform));
        if (reasons.length === 0) return null;
        return (
          <div key={platform} className="text-caption">
            <p className="font-semibold">{t("reasons_title", { platform: platformLabel(platform) })}</p>
            <p className="text-fg-muted">
              {reasons
                .slice(0, MOST_REASONS)
                .map(({ reason, count: times }) => `${reason || t("no_reason")} (${times})`)
                .join(" · ")}
              {reasons.length > MOST_REASONS &&
                ` ${t("more_reasons", { count: reasons.length - MOST_REASONS })}`}
            </p>
          </div>
        );
      })}
      <Basis>{t("endings_note")}</Basis>
    </AnalyticsCard>
  );
}

/** "45 s", "12 min", "1 h 5 min". */
export function durationText(seconds: number | undefined): string {
  if (seconds === undefined) return "—";
  if (seconds < 60) return `${Math.round(seconds)} s`;
  const minutes = Math.round(seconds / 60);
  return minutes < 60 ? `${minutes} min` : `${Math.floor(minutes / 60)} h ${minutes % 60} min`;
}

export function SpeedCard({ rows }: RangeRows) {
  const t = useT("tessaron.delivery_analytics");
  const platforms = inPlatformOrder(rows.map((row) => row.platform));
  const speeds = platforms.map((platform) => ({
    platform,
    ...speedOf(rows.filter((row) => row.platform === platform)),
  }));
  const quantiles = ({ p50, p90 }: { p50?: number; p90?: number }) =>
    p50 === undefined ? "—" : t("quantiles", { p50: durationText(p50), p90: durationText(p90) });
  const lines: PlatformLine<(typeof speeds)[number]>[] = [
    { key: "time_to_accept", label: t("time_to_accept"), cell: (speed) => quantiles(speed.accept) },
    { key: "accepted_to_ready", label: t("accepted_to_ready"), cell: (speed) => quantiles(speed.ready) },
    {
      key: "ready_on_time",
      label: t("ready_on_time"),
      cell: (speed) =>
        speed.promised === 0 ? "—" : t("on_time", { ontime: speed.onTime, total: speed.promised }),
    },
  ];
  return (
    <AnalyticsCard title={t("speed_title")}>
      <PlatformTable columns={speeds} lines={lines} />
      <Basis>{t("speed_basis")}</Basis>
    </AnalyticsCard>
  );
}

interface ArrivalsProps extends RangeRows {
  /** The holidays of the range, to be shown. */
  holidays: readonly { date: string; name: string }[];
  range: { from: string; to: string };
  leftOut: ReadonlySet<string>;
  rolloverHour: number;
}

const hourText = (hour: number) => `${twoDigits(hour)}:00`;

export function ArrivalsCard({ rows, range, leftOut, rolloverHour, holidays }: ArrivalsProps) {
  const t = useT("tessaron.delivery_analytics");
  const language = useLanguage();
  const platforms = inPlatformOrder(rows.map((row) => row.platform));
  const grids = platforms.map((platform) => ({
    platform,
    grid: arrivalGrid(
      rows.filter((row) => row.platform === platform),
      range,
      leftOut,
    ),
  }));
  const businessHours = Array.from({ length: 24 }, (_, index) => (rolloverHour + index) % 24);
  const hours = businessHours.filter((hour) =>
    grids.some(({ grid }) => grid.cells.some((day) => (day[hour] ?? 0) > 0)),
  );
  const darkest = Math.max(0, ...grids.flatMap(({ grid }) => grid.cells.flat()));
  return (
    <AnalyticsCard title={t("arrivals_title")}>
      {holidays.length > 0 && (
        <Basis>
          {t("holidays_in_range", { days: holidays.map(({ date, name }) => `${name} (${date})`).join(", ") })}
        </Basis>
      )}
      {leftOut.size > 0 && <Basis>{t("holidays_left_out", { count: leftOut.size })}</Basis>}
      <div className="flex flex-wrap items-center gap-1 text-caption text-fg-muted">
        {SHADES.map((_, step) => (
          <span
            // biome-ignore lint/suspicious/noArrayIndexKey: the steps are fixed
            key={step}
            className="size-4 rounded-sm border"
            style={{ background: shade(platforms[0] ?? "", step) }}
          />
        ))}
        <span className="ms-1">{t("darkest", { value: darkest.toFixed(1) })}</span>
      </div>
      {grids.map(({ platform, grid }) => (
        <figure key={platform} className="flex flex-col gap-1">
          <figcaption className="font-semibold">{platformLabel(platform)}</figcaption>
          <div className="overflow-x-auto">
            <table className="border-separate border-spacing-0.5 text-[0.7rem]">
              <thead>
                <tr>
                  <th />
                  {hours.map((hour) => (
                    <th key={hour} scope="col" className="font-normal text-fg-muted tabular-nums">
                      {twoDigits(hour)}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {grid.cells.map((day, weekday) => {
                  const missing = grid.occurrences[weekday] === 0;
                  return (
                    // biome-ignore lint/suspicious/noArrayIndexKey: a row is its weekday
                    <tr key={weekday}>
                      <th scope="row" className="pe-1 text-start font-normal text-fg-muted">
                        {weekdayName(weekday, language, "short")}
                      </th>
                      {hours.map((hour) => {
                        const value = day[hour] ?? 0;
                        return (
                          <td
                            key={hour}
                            title={value.toFixed(1)}
                            className={
                              !missing && value === 0
                                ? "size-5 min-w-5 rounded-sm bg-fg/5"
                                : "size-5 min-w-5 rounded-sm"
                            }
                            style={
                              missing
                                ? { backgroundImage: HATCH }
                                : value === 0
                                  ? undefined
                                  : { background: shade(platform, shadeStep(value, darkest)) }
                            }
                          />
                        );
                      })}
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
          <span className="text-caption text-fg-muted">
            {grid.peak
              ? t("busiest", {
                  day: weekdayName(grid.peak.weekday, language),
                  hour: hourText(grid.peak.hour),
                  value: grid.peak.value.toFixed(1),
                })
              : t("no_offers")}
          </span>
        </figure>
      ))}
      <Basis>{t("arrivals_basis")}</Basis>
    </AnalyticsCard>
  );
}

const MOST_DISHES = 15;

export function DishesCard({ items }: { items: readonly PlatformItemRow[] }) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const dishes = dishesOf(items);
  const shown = dishes.slice(0, MOST_DISHES);
  const largest = Math.max(1, ...shown.map((dish) => dish.grossMinor));
  if (dishes.length === 0) return null;
  return (
    <AnalyticsCard title={t("dishes_title")}>
      {dishes.length > MOST_DISHES && <Basis>{t("dishes_top", { count: MOST_DISHES })}</Basis>}
      <ul className="flex flex-col gap-2.5">
        {shown.map((dish) => (
          <li key={dish.key} className="flex flex-col gap-1">
            <div className="flex items-baseline gap-2">
              <span className="min-w-0 flex-1 truncate font-semibold">
                {dish.name}
                {!dish.linked && (
                  <span className="ms-2 font-normal text-caption text-fg-muted">{t("not_linked")}</span>
                )}
              </span>
              <span className="font-bold tabular-nums">{money(dish.grossMinor)}</span>
            </div>
            <div
              className="flex h-2 overflow-hidden rounded-pill bg-fg/5"
              style={{ width: `${(dish.grossMinor / largest) * 100}%` }}
            >
              {dish.byPlatform.map((entry) => (
                <span
                  key={entry.platform}
                  style={{
                    width: `${(entry.grossMinor / dish.grossMinor) * 100}%`,
                    background: chart(entry.platform),
                  }}
                />
              ))}
            </div>
            <span className="text-caption text-fg-muted">
              {dish.byPlatform
                .map((entry) =>
                  t("dish_share", {
                    platform: platformLabel(entry.platform),
                    percent: `${Math.round(entry.sharePercent)}%`,
                  }),
                )
                .join(" · ")}
            </span>
          </li>
        ))}
      </ul>
      <Basis>{t("dishes_basis")}</Basis>
    </AnalyticsCard>
  );
}
