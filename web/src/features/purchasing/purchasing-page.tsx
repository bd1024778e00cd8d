// Settings → Purchasing: the switch, written as it is touched.

import { useInstantSetting, usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { FormSection, SwitchRow } from "@/ui";
import { purchasingOn } from "./settings";

export function PurchasingPage() {
  const t = useT("tessaron.purchasing");
  const { viewOnly } = usePageAccess();
  const [enabled, setEnabled] = useInstantSetting(purchasingOn);
  return (
    <FormSection title={t("title")} description={t("description")}>
      <SwitchRow
        label={t("enable")}
        hint={t("off_hint")}
        checked={enabled}
        disabled={viewOnly}
        onChange={setEnabled}
      />
    </FormSection>
  );
}
