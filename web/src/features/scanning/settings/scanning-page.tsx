import { usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { layoutProblem } from "../codes/labels";
import { type ScanSettings, scanSettings } from "../settings";
import { AcceptsTab } from "./accepts-tab";
import { BenchTab } from "./bench-tab";
import { SCANNING_FIELDS } from "./fields";
import { ScannerTab } from "./scanner-tab";

const PANELS = { scanner: ScannerTab, accepts: AcceptsTab, bench: BenchTab };

export function ScanningPage() {
  const t = useT("tessaron.scanning_settings");
  const { tabs, tab, setTab } = usePageTab(SCANNING_FIELDS);
  const { draft, patch } = useSettingsDraft<ScanSettings>(scanSettings, {
    label: t("title"),
    problems: ({ labelLayout, idleMs }) => {
      const problem = labelLayout ? layoutProblem(labelLayout) : undefined;
      return [
        ...(problem ? [t(`layout_problem.${problem}`)] : []),
        ...(idleMs < 10 || idleMs > 1000 ? [t("pause_hint")] : []),
      ];
    },
  });
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel draft={draft} patch={patch} />
    </Tabs>
  );
}
