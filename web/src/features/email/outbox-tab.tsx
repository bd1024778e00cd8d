// The master's e-mail ledger: the newest hundred messages, or those of one status, with what can be done to each.

import { Mail } from "lucide-react";
import { useCallback, useState } from "react";
import { mailFailureText } from "@/domain/email/mail-failure";
import { useOutboxChanges } from "@/domain/email/outbox";
import { failureText } from "@/domain/failures";
import { useSignedInStaff } from "@/domain/session";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type EmailOutboxRow, type EmailStatus } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import {
  kindLabel,
  leftAsItIs,
  mayHaveArrived,
  momentOf,
  OUTBOX_STATUSES,
  OutboxStatusBadge,
  statusWord,
} from "@/parts/email/status";
import { kickEmailDrain } from "@/services/email/drain";
import { Button, Card, confirm, EmptyState, ErrorState, Field, LoadingState, Select, toast } from "@/ui";

const ALL = "all";
const PAGE = 100;

function OutboxRow({ row, onChanged }: { row: EmailOutboxRow; onChanged(): void }) {
  const t = useT("tessaron.email");
  const roster = useNative(staffQuery).data;
  const nameOf = (staffId: string) => roster?.find(({ id }) => id === staffId)?.name;
  const failure = row.lastError && mailFailureText(row.lastError, nameOf);
  const staff = useSignedInStaff();
  const [busy, setBusy] = useState(false);
  const actor = staff?.id ?? "";

  async function act(run: () => Promise<unknown>, failed: string) {
    setBusy(true);
    try {
      await run();
      onChanged();
    } catch (error) {
      toast.error(failureText(error, failed));
    } finally {
      setBusy(false);
    }
  }

  const resend = () =>
    act(async () => {
      await unwrap(commands.emailOutboxResend({ id: row.id, actor }));
      kickEmailDrain();
    }, t("resend_failed"));

  async function cancel() {
    const agreed = await confirm({
      title: t("cancel_title"),
      description: t("cancel_confirm"),
      confirmLabel: t("cancel_message"),
      // Its own "Cancel" would stand beside the one that cancels the message.
      cancelLabel: t("cancel_keep"),
      destructive: true,
    });
    if (agreed) await act(() => unwrap(commands.emailOutboxCancel({ id: row.id, actor })), t("save_failed"));
  }

  const leave = () => act(() => unwrap(commands.emailOutboxLeave({ id: row.id, actor })), t("save_failed"));

  const mayResend = row.status === "failed" || row.status === "rejected" || row.status === "cancelled";
  const inDoubt = mayHaveArrived(row);
  // Whether it arrived is not known: sending it again is a choice, said as one.
  const resendLabel = inDoubt || leftAsItIs(row) ? t("send_again") : t("resend");
  return (
    <li className="flex flex-wrap items-start gap-3 px-4 py-3 narrow:flex-col">
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="min-w-0 break-all font-semibold">{row.recipient}</span>
          <OutboxStatusBadge row={row} />
        </div>
        <p className="text-caption text-fg-muted">
          {kindLabel(row.kind)} · {momentOf(row.requestedAt)}
          {row.attempts > 0 && ` · ${t("attempts", { count: row.attempts })}`}
        </p>
        {inDoubt ? (
          <p className="text-caption text-status-warn-fg">{t("unconfirmed_hint")}</p>
        ) : (
          failure &&
          !leftAsItIs(row) && <p className="break-words text-caption text-status-danger-fg">{failure}</p>
        )}
      </div>
      <div className="flex flex-wrap gap-2">
        {mayResend && (
          <Button size="sm" variant="outline" busy={busy} disabled={busy} onClick={resend}>
            {resendLabel}
          </Button>
        )}
        {inDoubt && (
          <Button size="sm" variant="ghost" disabled={busy} onClick={leave}>
            {t("leave_it")}
          </Button>
        )}
        {row.status === "pending" && (
          <Button size="sm" variant="ghost" disabled={busy} onClick={cancel}>
            {t("cancel_message")}
          </Button>
        )}
      </div>
    </li>
  );
}

export function OutboxTab() {
  const t = useT("tessaron.email");
  const [status, setStatus] = useState<EmailStatus | typeof ALL>(ALL);
  const rows = useNative({
    key: ["email-outbox", "list", status],
    read: () =>
      unwrap(
        commands.emailOutboxList({
          filter: { status: status === ALL ? null : status, kind: null, recipient: null },
          limit: PAGE,
          offset: 0,
        }),
      ),
  });
  const { refetch } = rows;
  const reread = useCallback(() => void refetch(), [refetch]);
  useOutboxChanges(reread);
  // Before the first message there is no list to speak of, only what will come to be in it.
  const nothingSent = status === ALL && rows.data?.length === 0;

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-end justify-between gap-3">
        <Field label={t("outbox_filter")} className="w-56 narrow:w-full">
          <Select
            value={status}
            onChange={setStatus}
            options={[
              { value: ALL, label: t("outbox_all") },
              ...OUTBOX_STATUSES.map((each) => ({ value: each, label: statusWord(each) })),
            ]}
          />
        </Field>
        {!nothingSent && (
          <p className="text-caption text-fg-muted">
            {status === ALL
              ? t("outbox_scope_all")
              : t("outbox_scope_filtered", { status: statusWord(status) })}
          </p>
        )}
      </div>
      {rows.error ? (
        <ErrorState title={failureText(rows.error)} onRetry={reread} />
      ) : !rows.data ? (
        <LoadingState />
      ) : nothingSent ? (
        <EmptyState icon={Mail} title={t("outbox_none")} description={t("outbox_none_hint")} />
      ) : rows.data.length === 0 ? (
        <p className="text-fg-muted">{t("outbox_empty")}</p>
      ) : (
        <Card className="gap-0 p-0">
          <ul aria-label={t("tab_outbox")} className="divide-y">
            {rows.data.map((row) => (
              <OutboxRow key={row.id} row={row} onChanged={reread} />
            ))}
          </ul>
        </Card>
      )}
    </div>
  );
}
