// Clearing ends in a restart, so it is the next page that says what went.

import { useEffect } from "react";
import { t } from "@/i18n";
import type { ClearOutcome } from "@/native/bindings.gen";
import { toast } from "@/ui";

const NOTICE_KEY = "cleared_history_notice";
const SHOWN_MS = 15_000;

/** In the page's own storage: the native side is already stopping. */
export function rememberCleared({ cleared, backupName }: ClearOutcome) {
  localStorage.setItem(NOTICE_KEY, t("tessaron.data.cleared_detail", { ...cleared, backupName }));
}

export function ClearedNotice() {
  useEffect(() => {
    const description = localStorage.getItem(NOTICE_KEY);
    if (!description) return;
    localStorage.removeItem(NOTICE_KEY);
    toast.success(t("tessaron.data.cleared"), { description, duration: SHOWN_MS });
  }, []);
  return null;
}
