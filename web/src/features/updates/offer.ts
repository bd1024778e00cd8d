// The notification that offers an update until someone installs it or puts it away.

import { checkForUpdate, installUpdate, useUpdateState } from "@/domain/update/state";
import { refusalText, t } from "@/i18n";
import { toast } from "@/ui";

const offered = new Set<string>();

/** Offers each version once on this page. */
export function offerUpdate(version: string) {
  if (offered.has(version)) return;
  offered.add(version);
  toast.info(t("update.offer_title", { version }), {
    id: `update-${version}`,
    description: t("update.offer_description"),
    duration: Number.POSITIVE_INFINITY,
    action: { label: t("update.install"), onClick: () => void installOffered() },
  });
}

/** After an install that failed on its own, the feed is asked again before the next try. */
async function installOffered() {
  if (useUpdateState.getState().state.phase !== "available") await checkForUpdate();
  if (await installUpdate()) return;
  const { state } = useUpdateState.getState();
  toast.error(t("update.failed"), {
    description: state.phase === "failed" ? refusalText(state.message, "failed") : t("update.install_failed"),
  });
}
