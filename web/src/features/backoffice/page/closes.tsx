import { CloudUpload } from "lucide-react";
import { closeAnswerText } from "@/domain/backoffice/close-answers";
import { useDates } from "@/domain/dates";
import { asTexts, parseJson } from "@/domain/json-readers";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import type { CloseQueueRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { buildDailyClose, closeQueueQuery, pushQueuedCloses } from "@/services/backoffice/closes";
import { Badge, Button, type Column, DataTable, Section, type Tone } from "@/ui";

const STATUS_TONES: Record<string, Tone> = { pushed: "ok", pending: "warn", rejected: "danger" };

/** Building a close anew is what makes one that was pushed or refused pending again. */
function PushButton({ businessDate, label }: { businessDate: string | null; label: string }) {
  const { busy, attempt } = useAttempt();
  return (
    <Button
      variant={businessDate ? "ghost" : "outline"}
      icon={businessDate ? undefined : CloudUpload}
      busy={busy}
      onClick={() => attempt(() => buildDailyClose(businessDate).then(pushQueuedCloses))}
    >
      {label}
    </Button>
  );
}

function Remarks({ lastError, warnings }: CloseQueueRow) {
  return (
    <div className="text-caption text-fg-muted wrap-anywhere">
      {lastError && <p className="text-status-danger-fg">{closeAnswerText("err", lastError)}</p>}
      {asTexts(parseJson(warnings)).map((warning) => (
        <p key={warning}>{closeAnswerText("warn", warning)}</p>
      ))}
    </div>
  );
}

export function DailyCloses() {
  const t = useT("tessaron.backoffice");
  const dates = useDates();
  const closes = useNative(closeQueueQuery).data ?? [];
  const columns: Column<CloseQueueRow>[] = [
    {
      id: "date",
      header: t("close_date"),
      className: "tabular-nums",
      cell: ({ businessDate }) => dates.calendarDate(businessDate),
    },
    {
      id: "status",
      header: t("close_status"),
      cell: ({ status }) => <Badge tone={STATUS_TONES[status]}>{t(`close_status_${status}`)}</Badge>,
    },
    { id: "attempts", header: t("close_attempts"), numeric: true, cell: ({ attempts }) => attempts },
    { id: "remarks", header: t("close_remarks"), className: "w-full min-w-48", cell: Remarks },
    {
      id: "push",
      header: "",
      className: "px-1",
      cell: ({ businessDate }) => <PushButton businessDate={businessDate} label={t("repush")} />,
    },
  ];
  return (
    <Section
      title={t("closes")}
      description={t("closes_hint")}
      actions={<PushButton businessDate={null} label={t("push_today")} />}
    >
      <DataTable
        className="max-h-96"
        columns={columns}
        rows={closes}
        rowKey={({ businessDate }) => businessDate}
        empty={t("closes_none")}
      />
    </Section>
  );
}
