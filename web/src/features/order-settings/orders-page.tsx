import { usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { ApprovalsTab } from "./approvals-tab";
import { CatalogTab } from "./catalog-tab";
import { ORDERS_FIELDS } from "./fields";
import { ORDERS_SETTINGS, type OrdersSettings } from "./orders-settings";
import { TakingTab } from "./taking-tab";

const PANELS = { taking: TakingTab, catalog: CatalogTab, approvals: ApprovalsTab };

export function OrdersPage() {
  const t = useT("tessaron.orders_settings");
  const { tabs, tab, setTab } = usePageTab(ORDERS_FIELDS);
  const { draft, patch } = useSettingsDraft<OrdersSettings>(ORDERS_SETTINGS, { label: t("title") });
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel draft={draft} patch={patch} />
    </Tabs>
  );
}
