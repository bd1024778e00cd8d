import { Monitor, Moon, Sun } from "lucide-react";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useStationScreensExist } from "@/domain/stations";
import { DATE_FORMATS, TIME_FORMATS } from "@/domain/venue/locale";
import { LANGUAGES, useT } from "@/i18n";
import { isMobileHost } from "@/native/host";
import { useNative } from "@/native/query";
import { FormRow, FormSection, optionsOf, Segmented, Select, SwitchRow } from "@/ui";
import { MobileHostRows } from "./mobile-host-rows";

const FONT_SCALES = [14, 16, 18, 20];
const LOOKAHEAD_DAYS = [0, 3, 7, 14];

/** The page's texts, and a field's label with its hint and its options by the field's key. */
function useTexts() {
  const t = useT("tessaron.device");
  return {
    t,
    field: (key: string) => ({ label: t(key), hint: t(`${key}_hint`, { defaultValue: "" }) }),
    options: <const Value extends string | number>(key: string, values: readonly Value[]) =>
      optionsOf(values, (value) => t(`${key}_${value}`)),
  };
}

function RegionSection() {
  const { t, field, options } = useTexts();
  const { language, dateTime } = usePreferences();
  const inherited = options("follow", ["venue", "system"]);
  return (
    <FormSection title={t("section_region")}>
      <FormRow {...field("language")}>
        <Select<string>
          className="w-64"
          options={[...inherited, ...LANGUAGES.map(({ code, name }) => ({ value: code, label: name }))]}
          value={language}
          onChange={(language) => updatePreferences({ language })}
        />
      </FormRow>
      <FormRow {...field("date_format")}>
        <Select
          className="w-64"
          options={[...inherited, ...DATE_FORMATS.map((format) => ({ value: format, label: format }))]}
          value={dateTime.dateFormat}
          onChange={(dateFormat) => updatePreferences({ dateTime: { dateFormat } })}
        />
      </FormRow>
      <FormRow {...field("time_format")}>
        <Select
          className="w-64"
          options={[...inherited, ...options("time_format", TIME_FORMATS)]}
          value={dateTime.timeFormat}
          onChange={(timeFormat) => updatePreferences({ dateTime: { timeFormat } })}
        />
      </FormRow>
    </FormSection>
  );
}

function DisplaySection() {
  const { t, field, options } = useTexts();
  const { display, appearance } = usePreferences();
  const isMobile = useNative({ key: ["host", "mobile"], read: isMobileHost }).data;
  return (
    <FormSection title={t("section_display")}>
      <FormRow {...field("theme")}>
        <Segmented
          options={[
            { value: "system", label: t("theme_system"), icon: Monitor },
            { value: "light", label: t("theme_light"), icon: Sun },
            { value: "dark", label: t("theme_dark"), icon: Moon },
          ]}
          value={appearance.themeMode}
          onChange={(themeMode) => updatePreferences({ appearance: { themeMode } })}
        />
      </FormRow>
      <FormRow {...field("display_size")}>
        <Segmented
          options={options("display_size", FONT_SCALES)}
          value={display.fontScale}
          onChange={(fontScale) => updatePreferences({ display: { fontScale } })}
        />
      </FormRow>
      {isMobile ? (
        <MobileHostRows />
      ) : (
        <SwitchRow
          {...field("start_fullscreen")}
          checked={display.startFullscreen}
          onChange={(startFullscreen) => updatePreferences({ display: { startFullscreen } })}
        />
      )}
      <SwitchRow
        {...field("trading_day")}
        checked={display.showTradingDay}
        onChange={(showTradingDay) => updatePreferences({ display: { showTradingDay } })}
      />
      {display.showTradingDay && (
        <FormRow {...field("lookahead")}>
          <Segmented
            options={LOOKAHEAD_DAYS.map((count) => ({ value: count, label: t("lookahead_days", { count }) }))}
            value={display.tradingDayLookahead}
            onChange={(tradingDayLookahead) => updatePreferences({ display: { tradingDayLookahead } })}
          />
        </FormRow>
      )}
    </FormSection>
  );
}

function ScreensSection() {
  const { t, field, options } = useTexts();
  const { orderEntry, settings } = usePreferences((preferences) => preferences.pages);
  return (
    <FormSection title={t("section_screens")}>
      <FormRow {...field("catalog_view")}>
        <Segmented
          options={options("catalog_view", ["venue", "cards", "compact", "list"])}
          value={orderEntry.catalogView ?? "venue"}
          onChange={(view) =>
            updatePreferences({ pages: { orderEntry: { catalogView: view === "venue" ? undefined : view } } })
          }
        />
      </FormRow>
      <SwitchRow
        {...field("resume_settings")}
        checked={settings.resume ?? false}
        onChange={(resume) => updatePreferences({ pages: { settings: { resume } } })}
      />
    </FormSection>
  );
}

function KitchenSection() {
  const { t, field, options } = useTexts();
  const kds = usePreferences((preferences) => preferences.pages.kds);
  return (
    <FormSection title={t("section_kitchen")}>
      <FormRow {...field("ticket_density")}>
        <Segmented
          options={options("ticket_density", ["roomy", "normal", "tight"])}
          value={kds.ticketDensity ?? "normal"}
          onChange={(ticketDensity) => updatePreferences({ pages: { kds: { ticketDensity } } })}
        />
      </FormRow>
      <FormRow {...field("lane_layout")}>
        <Segmented
          options={options("lane_layout", ["columns", "stacked"])}
          value={kds.laneLayout ?? "columns"}
          onChange={(laneLayout) => updatePreferences({ pages: { kds: { laneLayout } } })}
        />
      </FormRow>
    </FormSection>
  );
}

export function DevicePage() {
  const { t } = useTexts();
  const hasStationScreens = useStationScreensExist();
  return (
    <>
      <p className="text-caption text-fg-muted">{t("hint")}</p>
      <DisplaySection />
      <RegionSection />
      <ScreensSection />
      {hasStationScreens && <KitchenSection />}
    </>
  );
}
