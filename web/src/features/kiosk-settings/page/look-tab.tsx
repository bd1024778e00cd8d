import { catalogLanguages } from "@/domain/catalog/languages";
import { KIOSK_SCALES } from "@/domain/kiosk-skin";
import { languageName } from "@/domain/language-name";
import { pairedDevicesQuery } from "@/domain/network";
import { usePicture } from "@/domain/pictures";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { PictureChoice } from "@/parts/picture-choice";
import { DigitsInput, FormRow, FormSection, optionsOf, Segmented, Select, SwitchRow } from "@/ui";
import type { KioskTabProps } from "./kiosk-page";
import { LanguageTexts } from "./language-texts";
import { SkinSchedule } from "./skin-schedule";
import { SkinsPanel } from "./skins-panel";

const SECONDS = [5, 10, 15, 20, 30, 60];
/** What the screensaver plays, and how much of the ordering screen it leaves over it. */
const SCREENSAVER_CHOICES = [
  ["mode", ["skin", "still", "off"]],
  ["overlay", ["skin", "full", "minimal"]],
] as const;
const VENUE = "venue";

function IdlePicture({ url }: { url: string }) {
  const picture = usePicture(url || undefined);
  return picture ? <img alt="" src={picture} className="h-24 w-16 rounded-lg border object-cover" /> : null;
}

export function LookTab({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const languages = useSetting(catalogLanguages);
  const kiosks = (useNative(pairedDevicesQuery).data ?? []).filter(
    ({ role, active }) => role === "kiosk" && active,
  );
  const { displayScale, screensaver } = draft;
  const scales = KIOSK_SCALES.map((value) => ({ value: String(value), label: `${value} %` }));
  const setDeviceScale = (id: string, value: string) => {
    const devices = { ...displayScale.devices };
    if (value === VENUE) delete devices[id];
    else devices[id] = Number(value);
    patch({ displayScale: { ...displayScale, devices } });
  };
  return (
    <div className="flex flex-col gap-5">
      <FormSection title={t("display_scale")} description={t("display_scale_hint")}>
        <FormRow label={t("display_scale_venue")}>
          <Select
            className="w-32"
            disabled={viewOnly}
            options={scales}
            value={String(displayScale.percent)}
            onChange={(value) => patch({ displayScale: { ...displayScale, percent: Number(value) } })}
          />
        </FormRow>
        {kiosks.map((kiosk) => (
          <FormRow key={kiosk.id} label={kiosk.name}>
            <Select
              className="w-40"
              disabled={viewOnly}
              options={[{ value: VENUE, label: t("display_scale_as_venue") }, ...scales]}
              value={String(displayScale.devices[kiosk.id] ?? VENUE)}
              onChange={(value) => setDeviceScale(kiosk.id, value)}
            />
          </FormRow>
        ))}
      </FormSection>
      <FormSection title={t("screensaver")}>
        {SCREENSAVER_CHOICES.map(([key, values]) => (
          <FormRow key={key} label={t(`screensaver_${key}`)}>
            <Segmented
              aria-label={t(`screensaver_${key}`)}
              disabled={viewOnly}
              options={optionsOf(values, (value) => t(`${key}_${value}`))}
              value={screensaver[key]}
              onChange={(value) => patch({ screensaver: { ...screensaver, [key]: value } })}
            />
          </FormRow>
        ))}
        <FormRow label={t("picture_seconds")}>
          <Select
            className="w-40"
            disabled={viewOnly}
            options={[
              { value: "skin", label: t("picture_seconds_skin") },
              ...SECONDS.map((value) => ({ value: String(value), label: t("seconds", { count: value }) })),
            ]}
            value={screensaver.imageSeconds === null ? "skin" : String(screensaver.imageSeconds)}
            onChange={(value) =>
              patch({
                screensaver: { ...screensaver, imageSeconds: value === "skin" ? null : Number(value) },
              })
            }
          />
        </FormRow>
        <FormRow label={t("idle_seconds")} hint={t("idle_seconds_hint")}>
          <DigitsInput
            className="w-24"
            maxLength={3}
            disabled={viewOnly}
            value={draft.idleSeconds}
            onValueChange={(idleSeconds) => patch({ idleSeconds })}
          />
        </FormRow>
        <SwitchRow
          label={t("idle_warning")}
          hint={t("idle_warning_hint")}
          disabled={viewOnly}
          checked={draft.idleWarning.enabled}
          onChange={(enabled) => patch({ idleWarning: { ...draft.idleWarning, enabled } })}
        />
        {draft.idleWarning.enabled && (
          <FormRow label={t("idle_warning_seconds")}>
            <Select
              className="w-40"
              disabled={viewOnly}
              options={SECONDS.map((value) => ({
                value: String(value),
                label: t("seconds", { count: value }),
              }))}
              value={String(draft.idleWarning.seconds)}
              onChange={(value) => patch({ idleWarning: { ...draft.idleWarning, seconds: Number(value) } })}
            />
          </FormRow>
        )}
      </FormSection>
      <SkinsPanel />
      <SkinSchedule />
      <FormSection title={t("idle_image")} description={t("idle_image_hint")}>
        <div className="flex items-center gap-3">
          <IdlePicture url={draft.idleImage} />
          {!viewOnly && (
            <PictureChoice
              url={draft.idleImage || undefined}
              label={t("idle_image_choose")}
              onChange={(url) => patch({ idleImage: url ?? "" })}
            />
          )}
        </div>
      </FormSection>
      <FormSection title={t("tile_size")}>
        <Segmented
          aria-label={t("tile_size")}
          disabled={viewOnly}
          options={(["large", "compact"] as const).map((value) => ({ value, label: t(`tile_${value}`) }))}
          value={draft.tileSize}
          onChange={(tileSize) => patch({ tileSize })}
        />
        {languages.length > 1 && (
          <FormRow label={t("first_language")}>
            <Select
              className="w-56"
              disabled={viewOnly}
              options={[
                { value: "", label: t("first_language_base", { name: languageName(languages[0] ?? "") }) },
                ...languages.map((tag) => ({ value: tag, label: languageName(tag) })),
              ]}
              value={draft.firstLanguage}
              onChange={(firstLanguage) => patch({ firstLanguage })}
            />
          </FormRow>
        )}
      </FormSection>
      <FormSection title={t("attract_text")} description={t("attract_text_hint")}>
        <LanguageTexts
          texts={draft.attractText}
          limit={120}
          onChange={(attractText) => patch({ attractText })}
        />
      </FormSection>
    </div>
  );
}
