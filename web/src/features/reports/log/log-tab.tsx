import { RefreshCw, SearchX } from "lucide-react";
import { useState } from "react";
import { actorName, PSEUDO_ACTORS } from "@/domain/actors";
import { eventTypeLabel } from "@/domain/event-description";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import type { EventSearchResult, EventTypeCount } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import {
  Button,
  EmptyState,
  ErrorState,
  optionsOf,
  PageBody,
  PageToolbar,
  SearchField,
  TONE_TEXT,
} from "@/ui";
import { useDateLabel } from "../formats";
import { FilterSelect, RangePicker } from "../parts/pickers";
import { Note } from "../parts/report-card";
import type { Range } from "../range";
import { type TabProps, useRange } from "../use-report";
import { EventList } from "./event-list";
import { useEventLog } from "./use-event-log";

interface ChoiceProps {
  value: string | undefined;
  onChange: (value: string | undefined) => void;
}

function TypeFilter({ counts, ...choice }: ChoiceProps & { counts: EventTypeCount[] }) {
  const t = useT("tessaron.event_log");
  // The chosen type stays chosen in a period that has none of it.
  const missing = choice.value && !counts.some(({ eventType }) => eventType === choice.value) && choice.value;
  const options = (missing ? [...counts, { eventType: missing, count: 0 }] : counts).map(
    ({ eventType, count }) => ({
      value: eventType,
      label: t("type_option", { type: eventTypeLabel(eventType), count }),
    }),
  );
  return <FilterSelect label={t("field_type")} all={t("any_type")} options={options} {...choice} />;
}

function ActorFilter(choice: ChoiceProps) {
  const t = useT("tessaron.event_log");
  const staff = useNative(staffQuery).data ?? [];
  const options = [
    ...optionsOf([...PSEUDO_ACTORS.keys()], actorName),
    ...staff.map(({ id, name }) => ({ value: id, label: name })),
  ];
  return <FilterSelect label={t("field_actor")} all={t("any_actor")} options={options} {...choice} />;
}

function Scope({ range, found }: { range: Range; found: EventSearchResult }) {
  const t = useT("tessaron");
  const dateLabel = useDateLabel();
  const count = found.rows.length;
  const period =
    range.preset === "custom"
      ? `${dateLabel(range.from)} – ${dateLabel(range.to)}`
      : t(`reports.range.${range.preset}`);
  return (
    <>
      <span>{t("event_log.scope", { count, period })}</span>
      {found.truncated && <span className={TONE_TEXT.warn}>{t("event_log.truncated", { count })}</span>}
    </>
  );
}

export function LogTab({ today }: TabProps) {
  const t = useT("tessaron.event_log");
  const [range, setRange] = useRange(today);
  const [type, setType] = useState<string>();
  const [actor, setActor] = useState<string>();
  const [text, setText] = useState("");
  const { found, counts, loading, loadedAt, arrived, reload } = useEventLog({ range, type, actor, text });

  return (
    <>
      <PageToolbar>
        <RangePicker offersAllTime today={today} range={range} onChange={setRange} />
        <TypeFilter counts={counts} value={type} onChange={setType} />
        <ActorFilter value={actor} onChange={setActor} />
        <SearchField
          className="min-w-56 max-w-80 flex-1"
          placeholder={t("search_placeholder")}
          value={text}
          onChange={setText}
        />
        {arrived > 0 && (
          <Button icon={RefreshCw} onClick={reload}>
            {t("arrived", { count: arrived })}
          </Button>
        )}
      </PageToolbar>
      <PageBody fill className="gap-2 pt-0 pb-3">
        <p role="status" className="flex flex-wrap gap-x-3 text-caption text-fg-muted">
          {loading ? t("loading") : found && <Scope range={range} found={found} />}
        </p>
        {found === null && <ErrorState title={t("load_failed")} onRetry={reload} />}
        {found?.rows.length === 0 && <EmptyState icon={SearchX} title={t("empty")} />}
        {found && found.rows.length > 0 && <EventList key={loadedAt} rows={found.rows} />}
        <Note>{t("not_an_audit")}</Note>
      </PageBody>
    </>
  );
}
