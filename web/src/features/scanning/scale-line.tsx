// The scale's line in the amount prompt.

import { Scale } from "lucide-react";
import { useEffect } from "react";
import { quantityText, unitSymbol } from "@/domain/measures";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { cn } from "@/ui";
import { readingIn } from "./codes/units";
import { isUsable, useScale } from "./scale";
import { scaleSettings } from "./settings";

const PROMPT_CHECK_MS = 250;

export function ScaleLine({
  unit,
  onReading,
}: {
  unit: string;
  onReading(qtyMilli: number | undefined): void;
}) {
  const enabled = useSetting(scaleSettings.enabled);
  const device = useSetting(scaleSettings.device);
  if (!enabled || !device) return null;
  return <ScaleReadingLine path={device} unit={unit} onReading={onReading} />;
}

function ScaleReadingLine({
  path,
  unit,
  onReading,
}: {
  path: string;
  unit: string;
  onReading(milli?: number): void;
}) {
  const t = useT("tessaron.scale");
  const state = useScale(path, PROMPT_CHECK_MS);
  const reading = state.kind === "fresh" ? state.reading : undefined;
  const weighs = reading && (reading.status === "stable" || reading.status === "motion");
  const converted = reading && weighs ? readingIn(reading.valueMilli, reading.unit, unit) : undefined;
  const usable = reading && isUsable(reading) && converted ? converted : undefined;

  useEffect(() => onReading(usable), [usable, onReading]);

  let text: string;
  if (state.kind === "error") text = t("prompt_error");
  else if (state.kind === "waiting") text = t("waiting");
  else if (state.kind === "stale") text = t("quiet");
  else if (weighs && converted === undefined)
    text = t("cannot_convert", { unit: unitSymbol(reading?.unit), soldBy: unitSymbol(unit) });
  else if (weighs && converted !== undefined)
    text = `${t("reads", { amount: quantityText(converted, unit) })} · ${t(`status.${reading?.status}`)}`;
  else text = t("reads", { amount: t(`status.${reading?.status ?? "unknown"}`) });

  return (
    <p
      role="status"
      className={cn(
        "flex items-center gap-2 text-caption",
        usable ? "text-status-ok-fg" : state.kind === "error" ? "text-status-danger-fg" : "text-fg-muted",
      )}
    >
      <Scale className="size-4" />
      {text}
    </p>
  );
}
