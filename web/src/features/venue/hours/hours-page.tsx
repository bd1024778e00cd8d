import { TriangleAlert } from "lucide-react";
import { repeated } from "@/domain/lists";
import { change, getSetting, saveSettings, useSettingsStore } from "@/domain/settings";
import { isSameData, useDraft, usePageAccess, usePageTab } from "@/domain/settings-page";
import { readVenueIdentity } from "@/domain/venue/identity";
import { readHolidays, venueLocale } from "@/domain/venue/locale";
import { readOpeningHours } from "@/domain/venue/opening-hours";
import { venue } from "@/domain/venue/settings";
import { t, useT } from "@/i18n";
import { WeekEditor, weekProblems } from "@/parts/week-editor";
import { saveVenueIdentity } from "@/services/backoffice/publish";
import { Section, Tabs } from "@/ui";
import { HOURS_FIELDS } from "../fields";
import { ClosuresTab } from "./closures-tab";
import { daypartProblems } from "./trading-day";
import { TradingDayTab } from "./trading-day-tab";

function storedHours() {
  const { holidayCountry, holidays } = getSetting(venueLocale);
  return {
    holidayCountry,
    holidays,
    week: getSetting(venue.openingHours),
    rolloverHour: getSetting(venue.rolloverHour),
    dayparts: getSetting(venue.dayparts),
  };
}

type Hours = ReturnType<typeof storedHours>;

function problemsByTab({ week, dayparts, holidays }: Hours) {
  const twice = repeated(holidays, ({ date }) => date);
  return {
    week: weekProblems(week),
    day: daypartProblems(dayparts),
    closures: twice.map(({ date }) => t("tessaron.hours.problem_listed_twice", { name: date })),
  };
}

const identityPart = ({ week, rolloverHour, dayparts }: Hours) => ({
  openingHours: readOpeningHours(week),
  businessDateRolloverHour: rolloverHour,
  dayparts: dayparts.map((daypart) => ({ ...daypart, id: daypart.id.trim() })),
});

async function saveHours(hours: Hours, managed: boolean) {
  const closures = { holidayCountry: hours.holidayCountry, holidays: readHolidays(hours.holidays) };
  await saveSettings(change(venueLocale, { ...getSetting(venueLocale), ...closures }));
  if (managed || isSameData(identityPart(hours), identityPart(storedHours()))) return;
  await saveVenueIdentity({ ...readVenueIdentity(), ...identityPart(hours) });
}

export function HoursPage() {
  const t = useT("tessaron.hours");
  useSettingsStore();
  const { managed } = usePageAccess();
  const { tabs, tab, setTab } = usePageTab(HOURS_FIELDS);
  const { draft, patch } = useDraft(storedHours(), {
    save: (hours) => saveHours(hours, managed),
    // What a back office serves cannot be mended here, so it must not hold up the closures.
    problems: (hours) =>
      managed ? problemsByTab(hours).closures : Object.values(problemsByTab(hours)).flat(),
  });
  const problems = problemsByTab(draft);

  return (
    <Tabs
      tabs={tabs.map((value) => ({
        value,
        label: t(`tab_${value}`),
        icon: problems[value].length > 0 ? TriangleAlert : undefined,
      }))}
      value={tab}
      onChange={setTab}
    >
      {tab === "week" && (
        <Section
          title={t("week")}
          description={draft.week.length > 0 ? t("week_hint") : t("week_unrecorded")}
        >
          <WeekEditor
            ranges={draft.week}
            closedLabel={draft.week.length > 0 ? t("closed") : t("not_recorded")}
            disabled={managed}
            onChange={(week) => patch({ week })}
          />
        </Section>
      )}
      {tab === "day" && (
        <fieldset disabled={managed} className="contents">
          <TradingDayTab rolloverHour={draft.rolloverHour} dayparts={draft.dayparts} onChange={patch} />
        </fieldset>
      )}
      {tab === "closures" && (
        <ClosuresTab holidayCountry={draft.holidayCountry} holidays={draft.holidays} onChange={patch} />
      )}
    </Tabs>
  );
}
