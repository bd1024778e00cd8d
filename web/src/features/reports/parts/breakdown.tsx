import { type ReactNode, useState } from "react";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Segmented } from "@/ui";
import { largest } from "../figures";
import { BarRow } from "./bars";
import { DonutChart, type Slice } from "./charts";
import { ReportCard } from "./report-card";

const VIEWS = ["bar", "share"] as const;

/** Fewer make no picture, and more no readable one. */
const suitsDonut = (count: number) => count >= 3 && count <= 6;

export interface BreakdownEntry extends Slice {
  remark?: string;
}

interface BreakdownProps {
  title: string;
  entries: BreakdownEntry[];
  children?: ReactNode;
}

/** A card of amounts, as bars or as shares of their total. */
export function Breakdown({ title, entries, children }: BreakdownProps) {
  const t = useT("tessaron.reports");
  const money = useMoney();
  const [view, setView] = useState<(typeof VIEWS)[number]>("bar");
  const switchable = suitsDonut(entries.length);
  const views = VIEWS.map((value) => ({ value, label: t(`sales.view_${value}`) }));
  return (
    <ReportCard
      title={title}
      corner={
        switchable && (
          <Segmented aria-label={t("choose.view")} options={views} value={view} onChange={setView} />
        )
      }
    >
      {switchable && view === "share" ? (
        <DonutChart slices={entries} format={money} />
      ) : (
        entries.map((entry) => (
          <BarRow
            key={entry.label}
            name={entry.label}
            remark={entry.remark}
            value={money(entry.value)}
            segments={[entry]}
            whole={largest(entries, "value")}
          />
        ))
      )}
      {children}
    </ReportCard>
  );
}
