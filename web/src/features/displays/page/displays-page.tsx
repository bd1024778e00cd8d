import type { ComponentType } from "react";
import { type Draft, usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Tabs } from "@/ui";
import { cameraWall, orderDisplay, pickupBoard } from "../settings";
import { CamerasTab } from "./cameras-tab";
import { DISPLAYS_FIELDS } from "./fields";
import { OrderTab } from "./order-tab";
import { PickupTab } from "./pickup-tab";
import { type DisplaysDraft, displayProblems } from "./problems";

const SETTINGS = { order: orderDisplay, pickup: pickupBoard, cameras: cameraWall };

type Kind = keyof DisplaysDraft;
type KindTabOf<K extends Kind> = ComponentType<{
  settings: DisplaysDraft[K];
  onChange(settings: Partial<DisplaysDraft[K]>): void;
}>;

const TABS: { [K in Kind]: KindTabOf<K> } = { order: OrderTab, pickup: PickupTab, cameras: CamerasTab };

export function DisplaysPage() {
  const t = useT("tessaron.displays");
  const { tabs, tab, setTab } = usePageTab(DISPLAYS_FIELDS);
  const { draft, setDraft } = useSettingsDraft<DisplaysDraft>(SETTINGS, {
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
      <KindTab kind={tab} draft={draft} setDraft={setDraft} />
    </Tabs>
  );
}

/** The tab of one kind of display, whose changes go into that kind's part of the draft. */
function KindTab<K extends Kind>({
  kind,
  draft,
  setDraft,
}: { kind: K } & Pick<Draft<DisplaysDraft>, "draft" | "setDraft">) {
  const Tab: KindTabOf<K> = TABS[kind];
  return (
    <Tab
      settings={draft[kind]}
      onChange={(settings) =>
        setDraft((current) => ({ ...current, [kind]: { ...current[kind], ...settings } }))
      }
    />
  );
}
