import { declared, type SettingsPage } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { type HoldReason, holdReason, modulesOf } from "@/domain/module-switch";
import { isModuleOn, MODULES, type ModuleCategory, type ModuleId } from "@/domain/modules";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";

export interface ShownModule {
  id: ModuleId;
  page: SettingsPage;
  on: boolean;
  category: ModuleCategory;
  reason: HoldReason | undefined;
}

/** The modules whose page the signed-in person may open, but for those that are off and cannot be had here. */
export function useShownModules(): ShownModule[] {
  const country = useSetting(venue.country);
  const currency = useSetting(venue.currency);
  const modules = modulesOf(useOffered(declared("settingsPages")));
  const shown = modules.map(({ id }) => id);
  return modules
    .map(({ id, page }) => ({
      id,
      page,
      on: isModuleOn(id),
      category: MODULES[id].countries?.includes(country) ? "country" : MODULES[id].category,
      reason: holdReason(id, { isOn: isModuleOn, shown, country, currency }),
    }))
    .filter(({ reason }) => reason !== "unavailable");
}
