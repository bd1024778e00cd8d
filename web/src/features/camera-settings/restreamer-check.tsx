// Whether a restreamer answers for this device, and so whether live video can play here: asked once as the
// page opens and again on "Check".

import { useEffect, useState } from "react";
import { type Translate, useT } from "@/i18n";
import { commands, type RestreamerStatus } from "@/native/bindings.gen";
import { Button } from "@/ui";

/**
 * Why no restreamer answers, in the screen's words. The native side says it in English for the log; which case it
 * is follows from what was asked: the venue's address, or this device's own, which starts with its first live view.
 */
function silenceText(status: RestreamerStatus, venueRestreamer: boolean, t: Translate) {
  return venueRestreamer
    ? t("settings_restreamer_nothing_at", { url: status.baseUrl })
    : t("settings_restreamer_not_started");
}

export function RestreamerCheck({ restreamerUrl, planLine }: { restreamerUrl?: string; planLine: string }) {
  const t = useT("tessaron.cameras");
  const [status, setStatus] = useState<RestreamerStatus>();
  const [checking, setChecking] = useState(false);

  async function check() {
    setChecking(true);
    // It never fails: a restreamer that does not answer is told in its message.
    setStatus(await commands.cameraStreamStatus(restreamerUrl ?? null).catch(() => undefined));
    setChecking(false);
  }
  // biome-ignore lint/correctness/useExhaustiveDependencies: asked again when the address changes
  useEffect(() => {
    void check();
  }, [restreamerUrl]);

  const unplayable = status !== undefined && !status.bundled && !restreamerUrl;
  const answering = status?.running
    ? [
        t("settings_restreamer_answering", { url: status.baseUrl }),
        status.version && t("settings_restreamer_version", { version: status.version }),
      ]
        .filter(Boolean)
        .join(" · ")
    : t("settings_restreamer_silent");
  return (
    <div className="flex items-start gap-3 px-4 py-3 narrow:flex-col">
      <div
        role="status"
        aria-label={t("settings_check_status")}
        className="flex min-w-0 flex-1 flex-col gap-0.5 text-caption"
      >
        {status && <p className="font-semibold">{answering}</p>}
        {status?.message && !unplayable && (
          <p className="text-fg-muted">{silenceText(status, Boolean(restreamerUrl), t)}</p>
        )}
        {/* Without any restreamer this device plays nothing live, whatever its plan says. */}
        {unplayable ? (
          <p className="text-status-danger-fg">{t("settings_no_restreamer_bundled")}</p>
        ) : (
          <p className="text-fg-muted">{planLine}</p>
        )}
      </div>
      <Button variant="outline" busy={checking} onClick={() => void check()}>
        {t("settings_check")}
      </Button>
    </div>
  );
}
