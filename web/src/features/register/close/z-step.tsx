import { useState } from "react";
import { showFailure } from "@/domain/failures";
import { fiscalPath } from "@/domain/fiscal";
import { services } from "@/domain/services";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Banner, Field, Input } from "@/ui";

/** The last step of a close, which depends on how the venue registers its sales. */
export function useZStep() {
  const t = useT("tessaron.register");
  const path = useSetting(fiscalPath);
  const [reference, setReference] = useState("");
  const device = services.fiscalDevice.get();
  // A Z report cannot be run twice: after a refused close, the reference that it gave is used again.
  const driver = device?.isHere() && !reference ? device : undefined;

  /** Answers nothing when the device failed, which has been shown. */
  async function takeReport(): Promise<{ zReportRef?: string } | undefined> {
    if (!driver) return { zReportRef: reference.trim() || undefined };
    try {
      const zReportRef = await driver.runZReport();
      setReference(zReportRef);
      return { zReportRef };
    } catch (error) {
      showFailure(error, t("z_failed"));
      return undefined;
    }
  }

  function body() {
    if (path === "none") return <Banner>{t("z_none")}</Banner>;
    if (driver) return <Banner>{t("z_by_device")}</Banner>;
    return (
      <>
        {device && !device.isHere() && <Banner tone="warn">{t("z_not_this_device")}</Banner>}
        <Field label={t("z_reference")} hint={t("z_reference_hint")}>
          <Input value={reference} onValueChange={setReference} />
        </Field>
      </>
    );
  }

  return {
    body: body(),
    ready: path !== "manual" || reference.trim() !== "",
    confirmLabel: t(driver ? "z_run_and_close" : "close"),
    takeReport,
  };
}
