import { Cloud, CloudAlert, CloudOff } from "lucide-react";
import { useDates } from "@/domain/dates";
import { declared } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { useT } from "@/i18n";
import { GlyphPanel } from "@/parts/glyph-panel";
import { useBackofficeHealth } from "@/services/backoffice/health";
import { IconButton, TONE_TEXT } from "@/ui";
import { HealthIssues } from "./health-issues";

const LOOKS = {
  ok: { icon: Cloud, className: TONE_TEXT.ok },
  warn: { icon: CloudAlert, className: TONE_TEXT.warn },
  error: { icon: CloudOff, className: TONE_TEXT.danger },
};

/** How the back office is doing, at the foot of the frame. A standalone venue shows nothing. */
export function HealthGlyph() {
  const t = useT("tessaron");
  const dates = useDates();
  const health = useBackofficeHealth();
  const hasPage = useOffered(declared("settingsPages")).some(({ id }) => id === "backoffice");
  if (!health?.configured) return null;

  return (
    <GlyphPanel
      title={t("shell.backoffice")}
      settings={
        hasPage ? { label: t("shell.backoffice_open_settings"), path: "/settings/backoffice" } : undefined
      }
      trigger={
        <IconButton label={t(`shell.backoffice_glyph_${health.severity}`)} {...LOOKS[health.severity]} />
      }
    >
      <HealthIssues issues={health.issues} />
      {health.lastSuccessAt !== undefined && (
        <p className="flex justify-between gap-3 text-fg-muted">
          {t("shell.backoffice_last_contact")}
          <span className="tabular-nums">{dates.dateTime(health.lastSuccessAt)}</span>
        </p>
      )}
    </GlyphPanel>
  );
}
