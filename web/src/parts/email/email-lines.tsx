// Where an order, a sale or a purchase order, was e-mailed, under its details: each message with what became of it,
// and for one that did not leave, a way to send it again or to another address.

import { useCallback, useState } from "react";
import { mailFailureText } from "@/domain/email/mail-failure";
import { parseStoredMessage } from "@/domain/email/message";
import { useOutboxChanges } from "@/domain/email/outbox";
import { failureText } from "@/domain/failures";
import { useSignedInStaff } from "@/domain/session";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type EmailOutboxRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { kickEmailDrain } from "@/services/email/drain";
import { Button, toast } from "@/ui";
import { clockOf, mayHaveArrived, OutboxStatusBadge } from "./status";

export function EmailLines({ orderId, onSendElsewhere }: { orderId: string; onSendElsewhere?: () => void }) {
  const t = useT("tessaron.email");
  const staff = useSignedInStaff();
  const [resending, setResending] = useState<string>();
  const rows = useNative({
    key: ["email-outbox", "order", orderId],
    read: () => unwrap(commands.emailOutboxForOrder(orderId)).catch((): EmailOutboxRow[] => []),
  });
  const { refetch } = rows;
  useOutboxChanges(useCallback(() => void refetch(), [refetch]));

  async function act(row: EmailOutboxRow, run: (actor: string) => Promise<unknown>, failed: string) {
    setResending(row.id);
    try {
      await run(staff?.id ?? "");
      await refetch();
    } catch (error) {
      toast.error(failureText(error, failed));
    } finally {
      setResending(undefined);
    }
  }

  const resend = (row: EmailOutboxRow) =>
    act(
      row,
      async (actor) => {
        await unwrap(commands.emailOutboxResend({ id: row.id, actor }));
        kickEmailDrain();
      },
      t("resend_failed"),
    );

  const leave = (row: EmailOutboxRow) =>
    act(row, (actor) => unwrap(commands.emailOutboxLeave({ id: row.id, actor })), t("save_failed"));

  if (!rows.data?.length) return null;
  return (
    <ul aria-label={t("emailed_lines")} className="flex flex-col gap-2">
      {rows.data.map((row) => {
        const stored = parseStoredMessage(row);
        const failed = row.status === "failed" || row.status === "rejected";
        const inDoubt = mayHaveArrived(row);
        return (
          <li key={row.id} className="flex flex-col gap-1 text-caption">
            <div className="flex flex-wrap items-center gap-2">
              <span className="min-w-0 break-words font-semibold text-body">
                {t("emailed_to", { address: row.recipient, time: clockOf(row.sentAt ?? row.requestedAt) })}
              </span>
              <OutboxStatusBadge row={row} />
            </div>
            {stored?.attachment?.filename && (
              <span className="text-fg-muted">{stored.attachment.filename}</span>
            )}
            {failed && (
              <>
                {inDoubt ? (
                  <span className="text-status-warn-fg">{t("unconfirmed_hint")}</span>
                ) : (
                  row.lastError && (
                    <span className="text-status-danger-fg">{mailFailureText(row.lastError)}</span>
                  )
                )}
                <div className="flex flex-wrap gap-2">
                  <Button
                    size="sm"
                    variant="outline"
                    busy={resending === row.id}
                    disabled={resending !== undefined}
                    onClick={() => resend(row)}
                  >
                    {inDoubt ? t("send_again") : t("resend")}
                  </Button>
                  {inDoubt && (
                    <Button
                      size="sm"
                      variant="ghost"
                      disabled={resending !== undefined}
                      onClick={() => leave(row)}
                    >
                      {t("leave_it")}
                    </Button>
                  )}
                  {onSendElsewhere && (
                    <Button size="sm" variant="ghost" onClick={onSendElsewhere}>
                      {t("send_elsewhere")}
                    </Button>
                  )}
                </div>
              </>
            )}
          </li>
        );
      })}
    </ul>
  );
}
