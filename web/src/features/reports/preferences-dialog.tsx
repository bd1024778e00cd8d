import { fieldOf, toggleOf } from "@/domain/binding";
import { type Preferences, updatePreferences, usePreferences } from "@/domain/preferences";
import { useHolidays } from "@/domain/venue/locale";
import { useT } from "@/i18n";
import { Field, Modal, Select, Switch } from "@/ui";
import { Note } from "./parts/report-card";
import { ROLLING_PRESETS } from "./range";

const save = (reports: Partial<Preferences["reports"]>) => updatePreferences({ reports });

export function PreferencesDialog({ onClose }: { onClose: () => void }) {
  const t = useT("tessaron.reports");
  const preferences = usePreferences(({ reports }) => reports);
  const count = useHolidays().holidays.length;
  return (
    <Modal title={t("prefs.title")} onClose={onClose}>
      <Field label={t("prefs.default_range")} hint={t("prefs.default_range_hint")}>
        <Select<string>
          options={ROLLING_PRESETS.map((value) => ({ value, label: t(`range.${value}`) }))}
          {...fieldOf(preferences, save, "defaultRange")}
        />
      </Field>
      <Field layout="row" label={t("prefs.show_holidays")}>
        <Switch {...toggleOf(preferences, save, "showHolidays")} />
      </Field>
      <Field layout="row" label={t("prefs.exclude_holidays")} hint={t("prefs.exclude_holidays_hint")}>
        <Switch
          disabled={!preferences.showHolidays}
          {...toggleOf(preferences, save, "excludeHolidaysFromAverages")}
        />
      </Field>
      <Note>{count === 0 ? t("prefs.calendar_empty") : t("prefs.calendar_where", { count })}</Note>
    </Modal>
  );
}
