// Adding, renaming and removing a brand. Each saves and publishes the identity, or throws why it cannot.

import { ownCatalogChange, readOwnCatalog } from "@/domain/catalog/own";
import { declaredSetting, getSetting, type SettingChange } from "@/domain/settings";
import { freeSlug } from "@/domain/slugs";
import type { Brand } from "@/domain/venue/brands";
import { readVenueIdentity } from "@/domain/venue/identity";
import { t } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { saveVenueIdentity } from "./publish";

const saveBrands = (brands: Brand[], ...alongside: SettingChange[]) =>
  saveVenueIdentity({ ...readVenueIdentity(), brands }, ...alongside);

function requireName(name: string): string {
  if (!name.trim()) throw new Error(t("tessaron.identity.brand_needs_name"));
  return name.trim();
}

function brandsHolding(slug: string): Brand[] {
  const { brands } = readVenueIdentity();
  if (!brands.some((brand) => brand.slug === slug))
    throw new Error(t("tessaron.identity.brand_unknown", { slug }));
  return brands;
}

const intakeVenueMap = declaredSetting(venueSettings.intakeVenueMap);

function intakeBooksTo(slug: string): boolean {
  return getSetting(intakeVenueMap).some(({ fallbackBrand, brand, brands }) =>
    [fallbackBrand, brand, ...(brands ?? [])].includes(slug),
  );
}

/** Answers the new brand's slug. */
export async function addBrand(name: string): Promise<string> {
  const { brands } = readVenueIdentity();
  const taken = brands.map(({ slug }) => slug);
  const brand = { slug: freeSlug(name, "brand", taken), name: requireName(name) };
  await saveBrands([...brands, brand]);
  return brand.slug;
}

export async function renameBrand(slug: string, newName: string): Promise<void> {
  const name = requireName(newName);
  await saveBrands(brandsHolding(slug).map((brand) => (brand.slug === slug ? { ...brand, name } : brand)));
}

/** Its part of the catalog goes with it, in the same write, so that the tills never sell from it again. */
export async function removeBrand(slug: string): Promise<void> {
  if (intakeBooksTo(slug)) throw new Error(t("tessaron.identity.brand_intake_books"));
  const others = brandsHolding(slug).filter((brand) => brand.slug !== slug);
  if (others.length === 0) throw new Error(t("tessaron.identity.problem_no_brand"));

  const catalog = readOwnCatalog();
  const withoutIt = catalog && { ...catalog, brands: catalog.brands.filter(({ brand }) => brand !== slug) };
  await saveBrands(others, ...(withoutIt ? [ownCatalogChange(withoutIt)] : []));
}
