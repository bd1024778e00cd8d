import { useState } from "react";
import { fiscalPath } from "@/domain/fiscal";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { Banner, Field, Input } from "@/ui";

/** The last step of a close, which depends on how the venue registers its sales. */
export function useZStep() {
  const t = useT("tessaron.register");
  const path = useSetting(fiscalPath);
  const [reference, setReference] = useState("");

  function body() {
    if (path === "none") return <Banner>{t("z_none")}</Banner>;
    return (
      <Field label={t("z_reference")} hint={t("z_reference_hint")}>
        <Input limit={textLimits.commandText} value={reference} onValueChange={setReference} />
      </Field>
    );
  }

  return {
    body: body(),
    ready: path !== "manual" || reference.trim() !== "",
    confirmLabel: t("close"),
    /** What the fiscal register gave, as typed. */
    zReportRef: reference.trim() || undefined,
  };
}
