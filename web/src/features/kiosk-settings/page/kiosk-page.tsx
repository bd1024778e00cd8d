import { useMemo } from "react";
import { ordering } from "@/domain/orders/settings";
import { saveSettings, useSetting, useSettingsStore } from "@/domain/settings";
import { type Draft, useDraft, usePageTab } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { weekProblems } from "@/parts/week-editor";
import { Tabs } from "@/ui";
import { type KioskDraft, kioskProblems, kioskSaveEntries, readKioskDraft } from "../settings";
import { KIOSK_FIELDS } from "./fields";
import { GeneralTab } from "./general-tab";
import { KiosksTab } from "./kiosks-tab";
import { LookTab } from "./look-tab";
import { MenuTab } from "./menu-tab";
import { PaymentTab } from "./payment-tab";

export type KioskTabProps = Pick<Draft<KioskDraft>, "draft" | "patch">;

export function KioskPage() {
  const t = useT("tessaron.kiosk_settings");
  const texts = useSettingsStore();
  const stored = useMemo(() => readKioskDraft((setting) => texts.get(setting.key)), [texts]);
  const sold = useSetting(ordering.types);
  const { tabs, tab, setTab } = usePageTab(KIOSK_FIELDS);
  const { draft, patch } = useDraft(stored, {
    label: t("title"),
    problems: (current) => {
      const hours = weekProblems(current.hours);
      return [
        ...kioskProblems(current, sold).map((key) => t(key)),
        ...(hours.length > 0 ? [t("problem_hours"), ...hours] : []),
      ];
    },
    save: (current) => saveSettings(...kioskSaveEntries(current)),
  });
  const Tab = { general: GeneralTab, menu: MenuTab, look: LookTab, payment: PaymentTab, kiosks: KiosksTab }[
    tab
  ];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Tab draft={draft} patch={patch} />
    </Tabs>
  );
}
