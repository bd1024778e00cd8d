import { useDates } from "@/domain/dates";
import { useT } from "@/i18n";
import type { HealthIssue } from "@/services/backoffice/health";
import { TONE_TEXT } from "@/ui";

export const SEVERITY_TONES = { ok: "ok", warn: "warn", error: "danger" } as const;

export function HealthIssues({ issues }: { issues: HealthIssue[] }) {
  const t = useT("tessaron.backoffice.health");
  const dates = useDates();
  if (issues.length === 0) return <p>{t("ok")}</p>;
  return issues.map(({ key, severity, values }) => (
    <p key={key} className={TONE_TEXT[SEVERITY_TONES[severity]]}>
      {t(key, { ...values, date: values?.date && dates.calendarDate(values.date) })}
    </p>
  ));
}
