import { usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { cameraWall, orderDisplay, pickupBoard } from "../settings";
import { CamerasTab } from "./cameras-tab";
import { DISPLAYS_FIELDS } from "./fields";
import { OrderTab } from "./order-tab";
import { PickupTab } from "./pickup-tab";
import { type DisplaysDraft, displayProblems } from "./problems";

const SETTINGS = { order: orderDisplay, pickup: pickupBoard, cameras: cameraWall };

export function DisplaysPage() {
  const t = useT("tessaron.displays");
  const { tabs, tab, setTab } = usePageTab(DISPLAYS_FIELDS);
  const { draft, patch } = useSettingsDraft<DisplaysDraft>(SETTINGS, {
    label: t("title"),
    problems: (current) => displayProblems(current).map((key) => t(key)),
  });
  const off = (enabled: boolean) => (enabled ? "" : ` · ${t("off")}`);
  return (
    <Tabs
      tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) + off(draft[value].enabled) }))}
      value={tab}
      onChange={setTab}
    >
      {tab === "order" ? (
        <OrderTab
          settings={draft.order}
          onChange={(order) => patch({ order: { ...draft.order, ...order } })}
        />
      ) : tab === "cameras" ? (
        <CamerasTab
          settings={draft.cameras}
          onChange={(cameras) => patch({ cameras: { ...draft.cameras, ...cameras } })}
        />
      ) : (
        <PickupTab
          settings={draft.pickup}
          onChange={(pickup) => patch({ pickup: { ...draft.pickup, ...pickup } })}
        />
      )}
    </Tabs>
  );
}
