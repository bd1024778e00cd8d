import { useState } from "react";
import { useLocation } from "react-router";
import { t } from "@/i18n";
import type { SettingsPage } from "../feature";

/** The open tab of a page: the first, or the one with the field that a search or a link asked for. */
export function usePageTab<Tab extends string>(
  fieldsByTab: Record<Tab, NonNullable<SettingsPage["fields"]>>,
) {
  const location = useLocation();
  const [chosen, setChosen] = useState<{ tab: Tab; visit: string }>();
  const tabs = Object.keys(fieldsByTab) as [Tab, ...Tab[]];
  const label = new URLSearchParams(location.search).get("highlight");
  const asked = tabs.find((tab) => fieldsByTab[tab].some(({ labelKey }) => t(labelKey) === label));
  return {
    tabs,
    tab: chosen?.visit === location.key ? chosen.tab : (asked ?? tabs[0]),
    setTab: (tab: Tab) => setChosen({ tab, visit: location.key }),
  };
}
