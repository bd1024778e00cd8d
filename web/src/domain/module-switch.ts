// What holds a module's switch, and throwing it.

import { t } from "@/i18n";
import { CommandError } from "@/native/answer";
import { catalogLanguages, writeCatalogLanguages } from "./catalog/languages";
import { declared, type SettingsPage } from "./feature";
import { MODULE_IDS, MODULES, type ModuleId } from "./modules";
import { useSession } from "./session";
import { entry, getSetting, saveSettings } from "./settings";

export type HoldReason =
  "unknown" | "required_by" | "requires" | "country_unset" | "elsewhere" | "unavailable" | "currency";

export interface ModuleCircumstances {
  isOn(id: ModuleId): boolean;
  /** False while its switch could not be read. Every switch can be unless said. */
  isKnown?(id: ModuleId): boolean;
  /** The modules that are shown beside it. */
  shown: readonly ModuleId[];
  country: string;
  currency: string;
}

export function holdReason(
  id: ModuleId,
  { isOn, isKnown = () => true, shown, country, currency }: ModuleCircumstances,
): HoldReason | undefined {
  const { requires, countries, currencies } = MODULES[id];
  const on = isOn(id);
  if (!isKnown(id)) return "unknown";
  if (on && shown.some((other) => isOn(other) && MODULES[other].requires === id)) return "required_by";
  if (!on && requires && !isOn(requires)) return "requires";
  if (countries && !country) return "country_unset";
  if (countries && !countries.includes(country)) return on ? "elsewhere" : "unavailable";
  if (!on && currencies && !currencies.includes(currency)) return "currency";
  return undefined;
}

export function isSwitchHeld(reason: HoldReason | undefined, on: boolean): boolean {
  return reason === "unknown" || reason === "required_by" || (reason !== undefined && !on);
}

/** The modules that have a page among `pages`. A module's page has the module's id. */
export function modulesOf(pages: readonly SettingsPage[]): { id: ModuleId; page: SettingsPage }[] {
  return MODULE_IDS.flatMap((id) => pages.filter((page) => page.id === id).map((page) => ({ id, page })));
}

const PURCHASING_TEXTS = { name: "title", desc: "description", off: "off_hint", adds: "adds" };

export function moduleText(id: ModuleId, kind: keyof typeof PURCHASING_TEXTS): string {
  return t(
    id === "purchasing" ? `tessaron.purchasing.${PURCHASING_TEXTS[kind]}` : `tessaron.modules.${id}_${kind}`,
  );
}

/** How a refused switch is told, for those whose switch is not a setting of their own. */
const WRITE_FAILURES: Partial<Record<ModuleId, string>> = {
  devices: "could not change multi-device",
  agent: "could not change agent access",
  cameras: "could not save camera settings",
  email: "could not save the email settings",
};

/** A refusal is told in the module's words; an internal failure keeps its own. */
async function refusedAs<T>(failure: string, work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    throw error instanceof CommandError && error.rejection ? new Error(failure, { cause: error }) : error;
  }
}

export async function setModuleOn(id: ModuleId, on: boolean): Promise<void> {
  const { setting } = MODULES[id];
  const ownSwitch = declared("settingsPages").find((page) => page.id === id)?.moduleControl?.setOn;
  const failure = WRITE_FAILURES[id] ?? `could not write ${setting?.key}`;
  if (ownSwitch) await refusedAs(failure, () => ownSwitch(on, useSession.getState().staff?.id ?? ""));
  else if (setting) await refusedAs(failure, () => saveSettings(entry(setting, on)));
  else if (!on) await writeCatalogLanguages(getSetting(catalogLanguages).slice(0, 1));
}
