import { byOrder, declared, SETTINGS_GROUPS, type SettingsGroup, type SettingsPage } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { isSwitchedOff, moduleState } from "@/domain/modules";
import { lanStatusQuery } from "@/domain/network";
import { hasText, useT } from "@/i18n";
import { useNative } from "@/native/query";

/** A page that the signed-in person may open, with its texts. */
export interface OfferedPage extends SettingsPage {
  label: string;
  hint: string;
  groupLabel: string;
  /** Its module is switched off, so it is found only by asking for it. */
  offBoard: boolean;
  /** Off by its own switch, so the page says where to switch it on. Off for the venue's country or currency, its
   * page says why itself. */
  switchedOff: boolean;
}

const ALIASES = new Map([
  ["service", "orders"],
  ["drawer", "printers"],
]);

const byNavigationOrder = (a: SettingsPage, b: SettingsPage) =>
  SETTINGS_GROUPS.indexOf(a.group) - SETTINGS_GROUPS.indexOf(b.group) || byOrder(a, b);

export function useOfferedPages(): OfferedPage[] {
  const t = useT();
  const offered = useOffered(declared("settingsPages"));
  // The multi-device switch is the network's own, which only the network can tell.
  useNative(offered.some((page) => page.module === "devices") ? lanStatusQuery : null);
  return offered.sort(byNavigationOrder).map((page) => {
    const nameKey = `tessaron.settings_nav.${page.id}`;
    return {
      ...page,
      label: t(page.labelKey ?? nameKey),
      hint: hasText(`${nameKey}_hint`) ? t(`${nameKey}_hint`) : "",
      groupLabel: t(`tessaron.settings_nav.group_${page.group}`),
      offBoard: page.module !== undefined && moduleState(page.module).state === "off",
      switchedOff: page.module !== undefined && isSwitchedOff(page.module),
    };
  });
}

export interface BoardGroup {
  id: SettingsGroup;
  label: string;
  pages: OfferedPage[];
}

export function boardGroups(offered: OfferedPage[]): BoardGroup[] {
  return SETTINGS_GROUPS.flatMap((id) => {
    const pages = offered.filter((page) => page.group === id && !page.offBoard);
    return pages[0] ? [{ id, label: pages[0].groupLabel, pages }] : [];
  });
}

interface Opening {
  /** The page that the address names. */
  asked: string | undefined;
  hasHome: boolean;
  runsTheVenue: boolean;
}

/** The page to show, or nothing for the home grid. One that is not offered gives way to the default. */
export function choosePage<Page extends { id: string }>(
  offered: Page[],
  { asked, hasHome, runsTheVenue }: Opening,
): Page | undefined {
  if (!asked && hasHome) return undefined;
  const wishes = [asked && (ALIASES.get(asked) ?? asked), runsTheVenue && "catalog", "device"];
  return wishes.map((id) => offered.find((page) => page.id === id)).find(Boolean);
}
