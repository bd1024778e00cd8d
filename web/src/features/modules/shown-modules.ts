import { declared, type SettingsPage } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { type HoldReason, holdReason, modulesOf } from "@/domain/module-switch";
import { MODULES, type ModuleCategory, type ModuleId, type ModuleState, moduleState } from "@/domain/modules";
import { lanStatusQuery } from "@/domain/network";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useNative } from "@/native/query";

export interface ShownModule {
  id: ModuleId;
  page: SettingsPage;
  state: ModuleState;
  /** Why its state is unknown. */
  unreadable?: string;
  on: boolean;
  category: ModuleCategory;
  reason: HoldReason | undefined;
}

/** The modules whose page the signed-in person may open, but for those that are off and cannot be had here. */
export function useShownModules(): ShownModule[] {
  const country = useSetting(venue.country);
  const currency = useSetting(venue.currency);
  const modules = modulesOf(useOffered(declared("settingsPages")));
  useNative(modules.some(({ id }) => id === "devices") ? lanStatusQuery : null);
  const isOn = (id: ModuleId) => moduleState(id).state === "on";
  const isKnown = (id: ModuleId) => moduleState(id).state !== "unknown";
  const shown = modules.map(({ id }) => id);
  return modules
    .map(({ id, page }) => ({
      id,
      page,
      ...moduleState(id),
      on: isOn(id),
      category: MODULES[id].countries?.includes(country) ? "country" : MODULES[id].category,
      reason: holdReason(id, { isOn, isKnown, shown, country, currency }),
    }))
    .filter(({ reason }) => reason !== "unavailable");
}
