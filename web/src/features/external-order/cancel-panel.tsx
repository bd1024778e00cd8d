// Cancelling an accepted order, where its platform takes a cancel from the venue.

import { useState } from "react";
import { boardState } from "@/domain/external-order/board-order";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { can } from "@/domain/session";
import { useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { ReasonDialog } from "@/parts/order-board/reason-dialog";
import { Button } from "@/ui";
import { cancelAccepted } from "./actions";
import { platformName } from "./intake-watcher";

/** Sent in English whatever the screen's language. */
const CANCEL_REASONS = [
  ["customer", "Customer called to cancel"],
  ["stock", "Out of stock"],
  ["busy", "Too busy right now"],
  ["closing", "Closing soon"],
] as const;

function mayCancel(row: ExternalOrderView): boolean {
  const state = boardState(row);
  return (
    platformCapabilities(row.platform).canCancelAfterAccept &&
    row.status === "accepted" &&
    (state === "in_preparation" || state === "ready")
  );
}

/** The "Cancel order…" button of the card's head, or the state of a cancel already asked for. */
export function CancelPanel({ row, headerOnly = false }: { row: ExternalOrderView; headerOnly?: boolean }) {
  const t = useT("tessaron.delivery");
  const [open, setOpen] = useState(false);
  const request = row.cancelRequest;
  const running = request !== null && request !== undefined && !request.error;
  if (headerOnly) {
    if (!mayCancel(row) || running) return null;
    return (
      <>
        <Button size="sm" variant="ghost" onClick={() => setOpen(true)}>
          {t("cancel_order")}
        </Button>
        {open && <CancelDialog row={row} onClose={() => setOpen(false)} />}
      </>
    );
  }
  if (!request || row.status !== "accepted") return null;
  return request.error ? (
    <p className="text-caption text-status-danger-fg">{t("cancel_refused", { reason: request.error })}</p>
  ) : (
    <p className="text-caption text-status-info-fg">{t("cancelling", { platform: platformName(row) })}</p>
  );
}

function CancelDialog({ row, onClose }: { row: ExternalOrderView; onClose(): void }) {
  const t = useT("tessaron.delivery");
  const [working, setWorking] = useState(false);
  const [refused, setRefused] = useState<string>();
  const code = row.displayCode ? `#${row.displayCode}` : row.id;
  const send = async (reason: string) => {
    setWorking(true);
    setRefused(undefined);
    const sent = await cancelAccepted(row, reason, setRefused).finally(() => setWorking(false));
    if (sent) onClose();
  };
  return (
    <ReasonDialog
      title={t("cancel_title", { order: code })}
      description={t("cancel_warning", { platform: platformName(row) })}
      reasons={CANCEL_REASONS.map(([key, words]) => ({ words, label: t(`cancel_reason_${key}`) }))}
      grid
      otherLabel={t("cancel_other")}
      confirmLabel={t("cancel_confirm")}
      closeLabel={t("keep_order")}
      busy={working}
      before={!can("order.void") && <p className="text-caption text-fg-muted">{t("cancel_needs_manager")}</p>}
      after={
        refused && (
          <p role="alert" className="text-status-danger-fg">
            {t("cancel_refused", { reason: refused })}
          </p>
        )
      }
      onChoose={(reason) => void send(reason)}
      onClose={onClose}
    />
  );
}
