import { ImagePlus } from "lucide-react";
import { useState } from "react";
import { useFilled } from "@/domain/offers";
import { change } from "@/domain/settings";
import { useInstantSetting } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Button, Field, FormRow, FormSection, RadioCards, Segmented, SwitchRow } from "@/ui";
import { LockPreview } from "./lock-preview";
import { effectiveIdleMode, IDLE_MODES, type IdleMode, security } from "./security-settings";

const DELAY_MINUTES = [1, 2, 5, 15, 30];
const DEFAULT_DELAY_MINUTES = 5;

function PictureRow() {
  const t = useT("tessaron.lockscreen");
  const [picture, setPicture] = useInstantSetting(security.coverImage, t("save_failed"));
  const hasPicker = useFilled(slots.picturePicker);
  const [picking, setPicking] = useState(false);
  if (!hasPicker && !picture) return null;

  return (
    <FormRow label={t("picture")} hint={t("picture_hint")}>
      {picture && (
        <Button variant="ghost" onClick={() => setPicture("")}>
          {t("use_mark")}
        </Button>
      )}
      {hasPicker && (
        <Button variant="outline" icon={ImagePlus} onClick={() => setPicking(true)}>
          {picture ? t("replace_picture") : t("choose_picture")}
        </Button>
      )}
      {picking && (
        <Slot
          of={slots.picturePicker}
          onClose={() => setPicking(false)}
          onPick={(url) => {
            setPicking(false);
            void setPicture(url);
          }}
        />
      )}
    </FormRow>
  );
}

export function LockSettingsPage() {
  const t = useT("tessaron.lockscreen");
  const [storedMode, setMode] = useInstantSetting(security.idleMode, t("save_failed"));
  const [minutes, setMinutes] = useInstantSetting(security.idleMinutes, t("save_failed"));
  const [hasCover, setHasCover] = useInstantSetting(security.coverBeforeRoster, t("save_failed"));
  const mode = effectiveIdleMode(storedMode, minutes);

  function chooseMode(chosen: IdleMode) {
    const needsDelay = chosen !== "none" && minutes === undefined;
    void setMode(chosen, ...(needsDelay ? [change(security.idleMinutes, DEFAULT_DELAY_MINUTES)] : []));
  }

  return (
    <>
      <FormSection>
        <Field label={t("when_idle")}>
          <RadioCards
            className="sm:grid-cols-3"
            options={IDLE_MODES.map((value) => ({
              value,
              label: t(`mode_${value}`),
              hint: t(`mode_${value}_hint`),
            }))}
            value={mode}
            onChange={chooseMode}
          />
        </Field>
        {mode !== "none" && (
          <FormRow label={t("delay")} hint={t("delay_hint")}>
            <Segmented
              options={DELAY_MINUTES.map((count) => ({ value: count, label: t("minutes", { count }) }))}
              value={minutes}
              onChange={setMinutes}
            />
          </FormRow>
        )}
        <SwitchRow label={t("cover")} hint={t("cover_hint")} checked={hasCover} onChange={setHasCover} />
        <PictureRow />
      </FormSection>
      <LockPreview hasCover={hasCover} mode={minutes ? mode : "none"} />
    </>
  );
}
