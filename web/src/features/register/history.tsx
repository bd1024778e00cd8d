import { useState } from "react";
import { useManaged } from "@/domain/backoffice/connection";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useStaffName } from "@/domain/staff";
import { useT } from "@/i18n";
import type { RegisterSessionRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { closeQueueQuery } from "@/services/backoffice/closes";
import { Badge, Button, type Column, DataTable, DateField, ErrorState, LoadingState } from "@/ui";
import { CloseStatus } from "./close-status";
import { OverShort } from "./over-short";
import { sessionsQuery } from "./queries";
import { ReportButton } from "./report-button";

const PAGE_SIZE = 60;

export function History() {
  const t = useT("tessaron.register");
  const [limit, setLimit] = useState(PAGE_SIZE);
  const [date, setDate] = useState<string>();
  const { data: sessions, error, refetch } = useNative(sessionsQuery(limit, date), { keepPrevious: true });
  const columns = useColumns(sessions ?? []);

  if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
  if (!sessions) return <LoadingState />;
  return (
    <>
      <DateField
        className="w-56 shrink-0"
        aria-label={t("business_date")}
        placeholder={t("any_date")}
        value={date}
        onChange={setDate}
        onClear={() => setDate(undefined)}
      />
      <DataTable
        className="min-h-0 shrink whitespace-nowrap"
        aria-label={t("tab_history")}
        columns={columns}
        rows={sessions}
        rowKey={(session) => session.sessionId}
        empty={t("history_empty")}
      />
      {sessions.length >= limit && (
        <Button variant="outline" className="self-center" onClick={() => setLimit(limit + PAGE_SIZE)}>
          {t("history_load_more")}
        </Button>
      )}
    </>
  );
}

type Cell = Column<RegisterSessionRow>["cell"];

function useColumns(sessions: RegisterSessionRow[]): Column<RegisterSessionRow>[] {
  const t = useT("tessaron.register");
  const dates = useDates();
  const money = useMoney();
  const managed = useManaged();
  const closes = useNative(managed ? closeQueueQuery : null).data;
  const printsReports = useFilled(slots.registerReport);

  const daysOfSeveral = new Set(sessions.filter((row) => row.sessionSeq > 1).map((row) => row.businessDate));
  const day: Cell = ({ businessDate, sessionSeq }) => (
    <span className="font-semibold">
      {dates.calendarDate(businessDate)}
      {daysOfSeveral.has(businessDate) && ` #${sessionSeq}`}
    </span>
  );
  const closeStatus: Cell = ({ businessDate }) => {
    const close = closes?.find((queued) => queued.businessDate === businessDate);
    return close ? <CloseStatus close={close} /> : "—";
  };
  const closed: Cell = ({ closedAt, closedByStaffId, businessDate }) =>
    closedAt ? (
      <Moment at={closedAt} staffId={closedByStaffId ?? ""} day={businessDate} />
    ) : (
      <Badge dot tone="ok">
        {t("is_open")}
      </Badge>
    );
  const zCopy: Cell = ({ closedAt, sessionId }) =>
    closedAt && <ReportButton kind="z" sessionId={sessionId} variant="ghost" size="sm" />;

  const column = (id: string, cell: Cell, numeric = false) => ({ id, header: t(id), cell, numeric });
  return [
    column("business_date", day),
    ...(managed ? [column("backoffice", closeStatus)] : []),
    column("opened", (row) => (
      <Moment at={row.openedAt} staffId={row.openedByStaffId} day={row.businessDate} />
    )),
    column("closed", closed),
    column("float", (row) => money(row.openingFloatMinor), true),
    column("counted", ({ countedMinor }) => (countedMinor === null ? "—" : money(countedMinor)), true),
    column(
      "over_short",
      ({ overShortMinor: minor }) => (minor === null ? "—" : <OverShort minor={minor} />),
      true,
    ),
    column("z_reference", (row) => row.zReportRef ?? "—"),
    ...(printsReports ? [{ id: "z_copy", header: "", cell: zCopy }] : []),
  ];
}

/** When and by whom. The date is only spelled out when it is not `day`. */
function Moment({ at, staffId, day }: { at: string; staffId: string; day: string }) {
  const dates = useDates();
  const staffName = useStaffName();
  return (
    <>
      {dates.wallClock(new Date(at)).date === day ? dates.time(at) : dates.dateTime(at)}
      <span className="block text-caption text-fg-muted">{staffName(staffId)}</span>
    </>
  );
}
