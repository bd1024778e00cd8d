import { showFailure } from "@/domain/failures";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useT } from "@/i18n";
import { Button, FormRow, SwitchRow, toast } from "@/ui";

/** What only a phone or a tablet has to be told. Left alone, a tablet is a till and a phone stays a phone. */
export function MobileHostRows() {
  const t = useT("tessaron.device");
  const { keepScreenAwake, showStatusBar } = usePreferences((preferences) => preferences.display);
  const isPhone = window.TessaronAndroid?.isPhone() ?? false;

  async function askForCamera() {
    try {
      const stream = await navigator.mediaDevices.getUserMedia({ video: true });
      for (const track of stream.getTracks()) track.stop();
      toast.success(t("camera_allowed"));
    } catch (error) {
      showFailure(error);
    }
  }

  return (
    <>
      <SwitchRow
        label={t("keep_awake")}
        checked={keepScreenAwake ?? !isPhone}
        onChange={(on) => updatePreferences({ display: { keepScreenAwake: on } })}
      />
      <SwitchRow
        label={t("status_bar")}
        checked={showStatusBar ?? isPhone}
        onChange={(on) => updatePreferences({ display: { showStatusBar: on } })}
      />
      <FormRow label={t("camera")} hint={t("camera_hint")}>
        <Button variant="outline" onClick={askForCamera}>
          {t("camera_allow")}
        </Button>
      </FormRow>
    </>
  );
}
