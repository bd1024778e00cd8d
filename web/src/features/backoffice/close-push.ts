import { syncAdapterKind } from "@/domain/backoffice/connection";
import { dates, useEvery } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { t } from "@/i18n";
import { useDomainEvent } from "@/native/events";
import { logger } from "@/native/log";
import { buildSessionCloses, type ClosePush, pushQueuedCloses } from "@/services/backoffice/closes";
import { toast } from "@/ui";

const PUSH_EVERY_MS = 2 * 60_000;
const SYNCED_SHOWN_MS = 10_000;
const REFUSAL_SHOWN_MS = 15_000;

function announce(push: ClosePush) {
  const date = dates().calendarDate(push.businessDate);
  if (push.outcome === "needs-manager") {
    toast.error(t("tessaron.backoffice.close_needs_manager", { date }), {
      description: push.reason,
      duration: REFUSAL_SHOWN_MS,
    });
  } else if (push.outcome === "ok" && push.warnings.length > 0) {
    toast.warning(t("tessaron.backoffice.synced_with_warnings_toast", { date }), {
      description: push.warnings.join("\n"),
      duration: SYNCED_SHOWN_MS,
    });
  } else if (push.outcome === "ok") {
    toast.success(t("tessaron.backoffice.synced_toast", { date }), { duration: SYNCED_SHOWN_MS });
  }
}

async function pushAndAnnounce() {
  try {
    const pushes = await pushQueuedCloses();
    // A venue without a back office has sent nothing anywhere.
    if ((await syncAdapterKind()) !== "standalone") pushes.forEach(announce);
  } catch (error) {
    logger.error("close push failed", error);
  }
}

/** Queues a session's closes when the register closes, and keeps pushing whatever is queued. */
export function ClosePusher() {
  useEvery(PUSH_EVERY_MS, pushAndAnnounce);

  useDomainEvent("register.closed", async ({ payload, businessDate }) => {
    await buildSessionCloses(payload.sessionId, businessDate).catch((error) => {
      logger.error("close build failed", error);
      toast.error(t("tessaron.shell.close_build_failed"), { description: failureText(error) });
    });
    await pushAndAnnounce();
  });
  return null;
}
