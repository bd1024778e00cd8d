// Settings → Documents: what receipts and bills say and when they print, the templates that orders pick, the
// kitchen ticket, the bag slip and the register reports. The six settings are saved together by the save bar.

import { usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { DOCUMENT_FIELDS } from "./document-fields";
import { BagSlipTab } from "./documents/bag-slip-tab";
import { KitchenTab } from "./documents/kitchen-tab";
import { ReceiptTab } from "./documents/receipt-tab";
import { ReportsTab } from "./documents/reports-tab";
import {
  DOCUMENTS_PAGE_SETTINGS,
  type DocumentsPageDrafts,
  documentsPageProblems,
} from "./documents-page-settings";

const PANELS = { receipt: ReceiptTab, kitchen: KitchenTab, bag: BagSlipTab, reports: ReportsTab };

export function DocumentsPage() {
  const t = useT("tessaron.documents");
  const { tabs, tab, setTab } = usePageTab(DOCUMENT_FIELDS);
  const { draft, patch } = useSettingsDraft<DocumentsPageDrafts>(DOCUMENTS_PAGE_SETTINGS, {
    label: t("label"),
    problems: (edited) => documentsPageProblems(edited, t("profile_name_needed")),
  });
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel draft={draft} patch={patch} />
    </Tabs>
  );
}
