// Settings → Documents: what receipts and bills say and when they print, the templates that orders pick, the
// kitchen ticket, the bag slip and the register reports. The six settings are saved together by the save bar.

import { usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { DOCUMENT_FIELDS } from "./document-fields";
import { DOCUMENT_SETTINGS, type DocumentDrafts, documentProblems } from "./document-settings";
import { BagSlipTab } from "./documents/bag-slip-tab";
import { KitchenTab } from "./documents/kitchen-tab";
import { ReceiptTab } from "./documents/receipt-tab";
import { ReportsTab } from "./documents/reports-tab";

const PANELS = { receipt: ReceiptTab, kitchen: KitchenTab, bag: BagSlipTab, reports: ReportsTab };

export function DocumentsPage() {
  const t = useT("tessaron.documents");
  const { tabs, tab, setTab } = usePageTab(DOCUMENT_FIELDS);
  const { draft, patch } = useSettingsDraft<DocumentDrafts>(DOCUMENT_SETTINGS, {
    label: t("label"),
    problems: (edited) => documentProblems(edited, t("profile_name_needed")),
  });
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel draft={draft} patch={patch} />
    </Tabs>
  );
}
