// What the wizard asks, and how it becomes a venue.

import { catalogLanguages, catalogTagOf, seedCatalogLanguages } from "@/domain/catalog/languages";
import { emptyCatalog, readOwnCatalog } from "@/domain/catalog/own";
import { SHAPE_PRESETS, saveShape } from "@/domain/catalog/shape";
import { countryOfTimeZone, isTimeZoneOf, mainTimeZoneOf } from "@/domain/countries";
import { defaultCurrencyOf } from "@/domain/currencies";
import { setModuleOn } from "@/domain/module-switch";
import { isModuleOn, MODULE_IDS, type ModuleId } from "@/domain/modules";
import { lanStatusQuery } from "@/domain/network";
import { ordering } from "@/domain/orders/settings";
import { login, pinProof, useSession, verifyPin } from "@/domain/session";
import { change, getSetting, saveSettings } from "@/domain/settings";
import { freeSlug } from "@/domain/slugs";
import { rolesQuery, saveRoles, staffQuery } from "@/domain/staff";
import { firstStation, stations } from "@/domain/stations";
import { HOUSE_BRAND, readVenueIdentity } from "@/domain/venue/identity";
import { venueLocale } from "@/domain/venue/locale";
import { currentLanguage, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { saveAndPublishCatalog, saveVenueIdentity } from "@/services/backoffice/publish";

export type MenuSource = "type" | "import" | "backoffice";

export interface TypedItem {
  id: string;
  name: string;
  priceMinor?: number;
}

export interface Answers {
  language: string;
  venueName: string;
  country?: string;
  currency: string;
  timezone: string;
  vatRateBp?: number;
  trade: keyof typeof SHAPE_PRESETS;
  ownerName: string;
  pin: string;
  modules: ModuleId[];
  /** With the floor on, whether finishing opens the editor where its tables are drawn. */
  openFloorEditor: boolean;
  menuSource: MenuSource;
  items: TypedItem[];
}

export interface StepProps {
  answers: Answers;
  answer(changes: Partial<Answers>): void;
}

export const blankItem = (): TypedItem => ({ id: crypto.randomUUID(), name: "" });

/** What follows from a country, keeping a time zone that is one of its own; else its only or its main one. */
export function inCountry(country: string, { currency, timezone }: Pick<Answers, "currency" | "timezone">) {
  return {
    country,
    currency: defaultCurrencyOf(country) ?? currency,
    timezone: isTimeZoneOf(country, timezone) ? timezone : (mainTimeZoneOf(country) ?? ""),
  };
}

/** What the venue has said already, else what this device's clock suggests. */
export function firstGuesses(): Answers {
  const { venueName, country, currency, timezone, vatRateBp } = readVenueIdentity();
  const deviceZone = Intl.DateTimeFormat().resolvedOptions().timeZone;
  const deviceCountry = countryOfTimeZone(deviceZone);
  const guessed = { currency, timezone: deviceZone };
  const place = deviceCountry ? inCountry(deviceCountry, guessed) : guessed;
  return {
    language: currentLanguage(),
    venueName,
    ...(country ? { country, currency, timezone: timezone ?? deviceZone } : place),
    vatRateBp: vatRateBp || undefined,
    trade: "restaurant",
    ownerName: "",
    pin: "",
    modules: MODULE_IDS.filter(isModuleOn),
    openFloorEditor: true,
    menuSource: "type",
    items: [blankItem(), blankItem(), blankItem()],
  };
}

async function saveVenue({ country, currency, timezone, vatRateBp = 0, language, ...answers }: Answers) {
  const identity = readVenueIdentity();
  const venueName = answers.venueName.trim();
  const brands = identity.brands.map((brand) =>
    brand.name === HOUSE_BRAND.name ? { ...brand, name: venueName } : brand,
  );
  await saveVenueIdentity({ ...identity, venueName, country, currency, timezone, vatRateBp, brands });
  await saveSettings(change(venueLocale, { ...getSetting(venueLocale), uiLanguage: language }));
  // The menu is written in the language of the country, where one is offered, else in that of the screens.
  await seedCatalogLanguages(country ?? "", language);

  for (const { slug } of brands) await saveShape(slug, SHAPE_PRESETS[answers.trade]);
  if (answers.trade === "retail") {
    // Nobody is seated in a shop, and nobody's name is called.
    await saveSettings(change(ordering.types, ["take_away"]), change(ordering.askCustomerName, false));
  }
}

const SEEDED_ROLES = [
  { role: "owner", bundle: "full" },
  { role: "manager", bundle: "full" },
  { role: "cashier", bundle: "standard" },
];

async function seedRoles(actorStaffId: string) {
  const known = await rolesQuery.read();
  const missing = SEEDED_ROLES.filter(({ role }) => !known.some((each) => each.role === role));
  await saveRoles([...known, ...missing.map((role) => ({ ...role, grants: [], label: null }))], actorStaffId);
}

/** After a failure half way it takes up the person who was already made, but only with their own PIN. */
async function signInOwner({ ownerName, pin }: Answers) {
  if ((await staffQuery.read()).length === 0)
    await unwrap(commands.staffCreate({ name: ownerName.trim(), role: "owner" }));
  const [owner] = await staffQuery.read();
  if (!owner) throw new Error(t("tessaron.first_run.save_failed"));

  if (!owner.hasPin) await unwrap(commands.setStaffPin({ staffId: owner.id, pinHash: await pinProof(pin) }));
  else if ((await verifyPin(owner.id, pin)) === "wrong_pin") throw new Error(t("tessaron.login.wrong_pin"));
  await seedRoles(owner.id);
  await login({ ...owner, hasPin: true });
}

export function typedItems({ menuSource, items }: Answers): TypedItem[] {
  return menuSource === "type" ? items.filter((item) => item.name.trim() !== "") : [];
}

async function saveMenu(answers: Answers) {
  const catalog = readOwnCatalog() ?? emptyCatalog();
  const [first, ...others] = catalog.brands;
  const base = getSetting(catalogLanguages)[0] ?? catalogTagOf(answers.language);
  const items = typedItems(answers).map(({ id, name, priceMinor = 0 }) => ({
    id,
    name: { [base]: name.trim() },
    priceMinor,
  }));
  if (!first || items.length === 0) return;

  // A second attempt replaces the category that the first one wrote.
  const kept = first.sections.filter((section) => !section.items.some(({ id }) => id === items[0]?.id));
  const taken = kept.map(({ id }) => id);
  const title = t(`tessaron.first_run.category_${answers.trade}`);
  const section = { id: freeSlug(title, "section", taken), title: { [base]: title }, items };
  await saveAndPublishCatalog({
    ...catalog,
    brands: [{ ...first, sections: [...kept, section] }, ...others],
  });
}

/** Nothing is written before this. It throws when a write fails, and may then be run again. */
export async function createVenue(answers: Answers, offeredModules: readonly ModuleId[]): Promise<void> {
  await saveVenue(answers);
  if (!useSession.getState().staff) await signInOwner(answers);
  // Whether more devices are on is the network's to say, and it may have devices paired already.
  if (offeredModules.includes("devices")) await lanStatusQuery.read();
  for (const id of offeredModules) {
    const wanted = answers.modules.includes(id);
    if (wanted !== isModuleOn(id)) await setModuleOn(id, wanted);
  }
  if (isModuleOn("stations") && getSetting(stations).length === 0)
    await saveSettings(change(stations, [firstStation(t("tessaron.first_run.kitchen_station"))]));
  await saveMenu(answers);
}
