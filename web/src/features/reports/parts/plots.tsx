import {
  Bar,
  CartesianGrid,
  Cell,
  ComposedChart,
  Line,
  Pie,
  PieChart,
  type PieLabelRenderProps,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { axisTicks } from "../figures";
import { NONE } from "../formats";
import { Swatch } from "./bars";
import type { DonutProps, PlotProps, Point, Scale, Series } from "./charts";

const COUNTS: Scale = { value: String, unit: 1 };
const AXIS = { axisLine: false, tickLine: false, tick: { fill: "var(--color-fg-muted)" } };
const MAX_POINTS_WITH_DOTS = 45;

function Readout({ title, rows }: { title?: string; rows: (Series & { text: string })[] }) {
  return (
    <div className="flex flex-col gap-1 rounded-lg border bg-surface-elevated px-3 py-2 text-caption shadow-overlay">
      {title && <p className="font-bold">{title}</p>}
      {rows.map(({ label, color, text }) => (
        <p key={label} className="flex items-center gap-2">
          <Swatch color={color} />
          <span className="text-fg-muted">{label}</span>
          <span className="ms-auto ps-3 font-semibold tabular-nums">{text}</span>
        </p>
      ))}
    </div>
  );
}

export function Plot({ kind = "columns", series, points, scale = COUNTS, labelEvery }: PlotProps) {
  const colorOf = (point: Point, index: number) => (index === 0 && point.color) || series[index]?.color || "";
  const readerOf = (index: number) => (point: Point) => point.values[index];
  const heights = points.flatMap(({ values }) => {
    const figures = values.map((value) => value ?? 0);
    return kind === "stacked" ? figures.reduce((total, value) => total + value) : figures;
  });
  const ticks = axisTicks(Math.max(0, ...heights) / scale.unit).map((tick) => tick * scale.unit);

  function readout(point: Point | undefined) {
    if (!point) return null;
    const rows = series.map(({ label }, index) => {
      const value = point.values[index] ?? null;
      return { label, color: colorOf(point, index), text: value === null ? NONE : scale.value(value) };
    });
    return <Readout title={point.title ?? point.label} rows={rows} />;
  }

  const line = ({ label, color }: Series, index: number) => (
    <Line
      key={label}
      dataKey={readerOf(index)}
      stroke={color}
      strokeWidth={2}
      dot={{ fill: color, strokeWidth: 0, r: points.length > MAX_POINTS_WITH_DOTS ? 1.5 : 3.5 }}
      isAnimationActive={false}
    />
  );

  const columns = ({ label }: Series, index: number) => (
    <Bar
      key={label}
      dataKey={readerOf(index)}
      stackId={kind === "stacked" ? "all" : undefined}
      maxBarSize={44}
      radius={kind === "stacked" && index < series.length - 1 ? 0 : [3, 3, 0, 0]}
      isAnimationActive={false}
    >
      {points.map((point) => (
        <Cell key={point.title ?? point.label} fill={colorOf(point, index)} />
      ))}
    </Bar>
  );

  return (
    <ResponsiveContainer>
      <ComposedChart
        data={points}
        margin={{ top: 8, right: 4, bottom: 0, left: 0 }}
        barGap={1}
        barCategoryGap="16%"
      >
        <CartesianGrid vertical={false} stroke="var(--color-border)" />
        <XAxis
          {...AXIS}
          dataKey="label"
          scale="band"
          minTickGap={12}
          interval={labelEvery ? labelEvery - 1 : "equidistantPreserveStart"}
        />
        <YAxis
          {...AXIS}
          width="auto"
          ticks={ticks}
          domain={[0, ticks.at(-1) ?? 0]}
          interval={0}
          tickFormatter={(value) => String(value / scale.unit)}
        />
        <Tooltip
          filterNull={false}
          isAnimationActive={false}
          cursor={{ stroke: "var(--color-border-strong)" }}
          content={({ payload }) => readout(payload[0]?.payload)}
        />
        {series.map(kind === "line" ? line : columns)}
      </ComposedChart>
    </ResponsiveContainer>
  );
}

function sliceLabel({ x, y, textAnchor, name, percent = 0 }: PieLabelRenderProps) {
  return (
    <text x={x} y={y} textAnchor={textAnchor} dominantBaseline="central" fill="var(--color-fg)">
      {name} <tspan fontWeight="bold">{Math.round(percent * 100)}%</tspan>
    </text>
  );
}

export function Donut({ slices, format }: DonutProps) {
  return (
    <ResponsiveContainer>
      <PieChart>
        <Pie
          data={slices.map((slice) => ({ ...slice, fill: slice.color }))}
          dataKey="value"
          nameKey="label"
          innerRadius="44%"
          outerRadius="70%"
          startAngle={90}
          endAngle={-270}
          stroke="var(--color-surface)"
          strokeWidth={2}
          label={sliceLabel}
          labelLine={{ stroke: "var(--color-border-strong)" }}
          isAnimationActive={false}
        />
        <Tooltip
          isAnimationActive={false}
          content={({ payload }) => (
            <Readout rows={payload.map(({ payload: slice }) => ({ ...slice, text: format(slice.value) }))} />
          )}
        />
      </PieChart>
    </ResponsiveContainer>
  );
}
