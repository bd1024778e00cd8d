import { declared, type SettingsPage } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { type HoldReason, holdReason, modulesOf } from "@/domain/module-switch";
import { isModuleOn, MODULES, type ModuleCategory, type ModuleId } from "@/domain/modules";
import { lanStatusQuery } from "@/domain/network";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useNative } from "@/native/query";

export type ModuleState = "on" | "off" | "unknown";

export interface ShownModule {
  id: ModuleId;
  page: SettingsPage;
  state: ModuleState;
  on: boolean;
  category: ModuleCategory;
  reason: HoldReason | undefined;
}

const asState = (on: boolean | undefined): ModuleState => (on === undefined ? "unknown" : on ? "on" : "off");

/**
 * The multi-device switch is the network's own: with none stored it is on while devices are paired, which
 * the stored settings alone cannot tell. Until the network has answered its state is unknown.
 */
function useStateOf(modules: readonly { id: ModuleId }[]): (id: ModuleId) => ModuleState {
  const network = useNative(modules.some(({ id }) => id === "devices") ? lanStatusQuery : null).data;
  return (id) => asState(id === "devices" ? network?.enabled : isModuleOn(id));
}

/** The modules whose page the signed-in person may open, but for those that are off and cannot be had here. */
export function useShownModules(): ShownModule[] {
  const country = useSetting(venue.country);
  const currency = useSetting(venue.currency);
  const modules = modulesOf(useOffered(declared("settingsPages")));
  const stateOf = useStateOf(modules);
  const isOn = (id: ModuleId) => stateOf(id) === "on";
  const isKnown = (id: ModuleId) => stateOf(id) !== "unknown";
  const shown = modules.map(({ id }) => id);
  return modules
    .map(({ id, page }) => ({
      id,
      page,
      state: stateOf(id),
      on: isOn(id),
      category: MODULES[id].countries?.includes(country) ? "country" : MODULES[id].category,
      reason: holdReason(id, { isOn, isKnown, shown, country, currency }),
    }))
    .filter(({ reason }) => reason !== "unavailable");
}
