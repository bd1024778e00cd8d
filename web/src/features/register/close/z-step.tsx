import { RotateCcw } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { fiscalPath } from "@/domain/fiscal";
import { registeringPath } from "@/domain/fiscal-device/configuration";
import { services } from "@/domain/services";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { CommandTextField } from "@/parts/command-text";
import { Banner, Button } from "@/ui";

/** The last step of a close, which depends on how the venue registers its sales. */
export function useZStep(sessionId: string) {
  const t = useT("tessaron.register");
  const path = registeringPath(useSetting(fiscalPath), useSetting(venue.country) || undefined);
  const [reference, setReference] = useState("");
  // What this terminal's device answered when it could not run its Z: the close then takes the Z as typed.
  const [deviceFailure, setDeviceFailure] = useState<string>();
  const byDevice = path !== "none" && path !== "manual";
  const device = byDevice ? services.fiscalDevice.get() : undefined;
  const driver = device?.isHere() && deviceFailure === undefined ? device : undefined;

  /** Answers nothing when the device failed, which is shown beside the field that takes the Z instead. */
  async function takeReport(): Promise<{ zReportRef?: string } | undefined> {
    if (!driver) return { zReportRef: reference.trim() || undefined };
    try {
      return { zReportRef: await driver.runZReport(sessionId) };
    } catch (error) {
      setDeviceFailure(failureText(error, t("z_failed")));
      return undefined;
    }
  }

  function body() {
    if (path === "none") return <Banner>{t("z_none")}</Banner>;
    if (driver) return <Banner>{t("z_by_device")}</Banner>;
    return (
      <>
        {deviceFailure !== undefined && (
          <Banner
            tone="danger"
            title={t("z_failed")}
            action={
              <Button
                variant="outline"
                size="sm"
                icon={RotateCcw}
                onClick={() => setDeviceFailure(undefined)}
              >
                {t("z_try_device_again")}
              </Button>
            }
          >
            <p>{deviceFailure}</p>
            <p className="mt-1">{t("z_failed_type_it")}</p>
          </Banner>
        )}
        {deviceFailure === undefined && device?.isElsewhere() && (
          <Banner tone="warn">{t("z_not_this_device")}</Banner>
        )}
        <CommandTextField
          label={t("z_reference")}
          hint={t("z_reference_hint")}
          value={reference}
          onChange={setReference}
        />
      </>
    );
  }

  return {
    body: body(),
    ready: path !== "manual" || reference.trim() !== "",
    confirmLabel: t(driver ? "z_run_and_close" : "close"),
    takeReport,
    /** The close is recorded: a Z that the device ran for it is no longer kept. */
    recorded: () => {
      if (device?.isHere()) void device.forgetZReport(sessionId);
    },
  };
}
