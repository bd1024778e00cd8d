// The charts as the tabs use them. The library that draws them loads with the first one.

import { lazy, type ReactNode, Suspense } from "react";
import { useMoney, useMoneyFormat } from "@/domain/money";
import { Legend } from "./bars";

export interface Series {
  label: string;
  color: string;
}

export interface Point {
  /** On the axis. */
  label: string;
  /** Heads its tooltip, in place of the label. */
  title?: string;
  /** One for each series; null leaves a gap. */
  values: (number | null)[];
  /** In place of the first series' colour. */
  color?: string;
}

export interface Scale {
  value: (value: number) => string;
  /** How many of the values' units make one on the axis. */
  unit: number;
}

export interface PlotProps {
  kind?: "columns" | "stacked" | "line";
  series: Series[];
  points: Point[];
  /** Plain counts without it. */
  scale?: Scale;
  /** Without it the axis shows as many labels as fit. */
  labelEvery?: number;
}

export interface Slice extends Series {
  value: number;
}

export interface DonutProps {
  slices: Slice[];
  format: (value: number) => string;
}

const LazyPlot = lazy(async () => ({ default: (await import("./plots")).Plot }));
const LazyDonut = lazy(async () => ({ default: (await import("./plots")).Donut }));

/** Axes count in whole major units. */
export function useMoneyScale(): Scale {
  const money = useMoney();
  const { digits } = useMoneyFormat();
  return { value: (minor) => money(minor), unit: 10 ** digits };
}

/** Where a chart is drawn once its code has loaded: left to right in every language. */
function ChartBox({ children }: { children: ReactNode }) {
  return (
    <div dir="ltr" className="h-48 shrink-0 text-xs **:outline-none">
      <Suspense>{children}</Suspense>
    </div>
  );
}

/** The legend names the series, unless there is only one. */
export function Chart({ legend, ...plot }: PlotProps & { legend?: Series[] }) {
  const entries = legend ?? (plot.series.length > 1 ? plot.series : []);
  return (
    <>
      <ChartBox>
        <LazyPlot {...plot} />
      </ChartBox>
      {entries.length > 0 && <Legend entries={entries} />}
    </>
  );
}

export function DonutChart(donut: DonutProps) {
  return (
    <ChartBox>
      <LazyDonut {...donut} />
    </ChartBox>
  );
}
