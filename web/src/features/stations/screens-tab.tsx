import { AlarmClock } from "lucide-react";
import { fieldOf } from "@/domain/binding";
import { usePageAccess } from "@/domain/settings-page";
import { type DecisionPoint, stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import { Banner, cn, FormRow, FormSection, Input, Section, Select } from "@/ui";
import type { StationsForm } from "./form";
import type { TabProps } from "./stations-page";

/** Station screens exist while a station shows its tickets, or while none is configured. */
const showsScreens = ({ stations }: StationsForm) =>
  stations.length === 0 || stations.some(({ output }) => output !== "printer");

export function ScreensTab({ form, patch }: TabProps) {
  const t = useT("tessaron.stations");
  const { viewOnly } = usePageAccess();
  const deciders = form.stations.filter(({ id, output }) => id.trim() && output !== "printer");
  const decisions: { value: DecisionPoint; label: string }[] = [
    { value: "front", label: t("decision_front") },
    { value: "expo", label: t("decision_expo") },
    ...deciders.map(({ id }) => ({ value: `station:${id}` as const, label: stationName(form.stations, id) })),
  ];
  const minutesBox = (name: "amberMin" | "redMin" | "bumpGraceSeconds") => {
    const { value, onChange } = fieldOf(form, patch, name);
    return (
      <Input
        className="w-28 tabular-nums"
        inputMode="numeric"
        disabled={viewOnly}
        value={value}
        onValueChange={onChange}
      />
    );
  };
  return (
    <div className="grid items-start gap-5 lg:grid-cols-[minmax(0,1fr)_minmax(0,22rem)]">
      <div className="flex flex-col gap-4">
        <p className="text-fg-muted">{t("screens_intro")}</p>
        {!showsScreens(form) && <Banner tone="warn">{t("no_screens")}</Banner>}
        <FormSection>
          <FormRow label={t("amber_after")}>{minutesBox("amberMin")}</FormRow>
          <FormRow label={t("red_after")}>{minutesBox("redMin")}</FormRow>
          <FormRow label={t("bump_undo")}>{minutesBox("bumpGraceSeconds")}</FormRow>
          <FormRow label={t("decision_owner")} hint={t("decision_hint")}>
            <Select
              className="w-64"
              disabled={viewOnly}
              options={decisions}
              {...fieldOf(form, patch, "decision")}
            />
          </FormRow>
        </FormSection>
      </div>
      <Section title={t("preview")}>
        <AgePreview amberMin={Number(form.amberMin)} redMin={Number(form.redMin)} />
      </Section>
    </div>
  );
}

const TONES = {
  fresh: "border-border bg-surface",
  amber: "border-status-warn bg-status-warn-surface",
  red: "border-status-danger bg-status-danger-surface",
};

/** Three cards as a station screen colours them: fresh, amber and red at the thresholds entered. */
function AgePreview({ amberMin, redMin }: { amberMin: number; redMin: number }) {
  const t = useT("tessaron");
  const sound = amberMin > 0 && redMin > amberMin;
  const amber = sound ? amberMin : 8;
  const red = sound ? redMin : 15;
  const cards = [
    { tone: "fresh", minutes: Math.max(0, Math.min(2, amber - 1)), number: 41 },
    { tone: "amber", minutes: amber, number: 38 },
    { tone: "red", minutes: red, number: 35 },
  ] as const;
  return (
    <div className="flex flex-col gap-2">
      {cards.map(({ tone, minutes, number }) => (
        <div
          key={tone}
          className={cn("flex items-center justify-between rounded-xl border-2 p-3", TONES[tone])}
        >
          <span className="font-bold">#{number}</span>
          <span
            className={cn(
              "flex items-center gap-1 font-bold tabular-nums",
              tone === "red" && "text-body-lg text-status-danger-fg",
              tone === "amber" && "text-status-warn-fg",
            )}
          >
            {tone === "red" && <AlarmClock />}
            {t("stations.sample_age", { count: minutes })}
          </span>
        </div>
      ))}
    </div>
  );
}
