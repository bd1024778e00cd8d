import { useState } from "react";
import { fiscalPath } from "@/domain/fiscal";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { CommandTextField } from "@/parts/command-text";
import { Banner } from "@/ui";

/** The last step of a close, which depends on how the venue registers its sales. */
export function useZStep() {
  const t = useT("tessaron.register");
  const path = useSetting(fiscalPath);
  const [reference, setReference] = useState("");

  function body() {
    if (path === "none") return <Banner>{t("z_none")}</Banner>;
    return (
      <CommandTextField
        label={t("z_reference")}
        hint={t("z_reference_hint")}
        value={reference}
        onChange={setReference}
      />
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
