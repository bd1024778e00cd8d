// What a kiosk reads to trade: its settings, the catalog it sells from, the languages and charges of the venue,
// and whether the counter has paused it.

import { useMemo } from "react";
import { readCatalogDocument } from "@/domain/catalog/document";
import { catalogLanguages } from "@/domain/catalog/languages";
import type { CatalogBrand, CatalogItem } from "@/domain/catalog/types";
import { parseJson } from "@/domain/json-readers";
import { useModule } from "@/domain/modules";
import { type Charge, charges } from "@/domain/pricing/charges";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { unwrap } from "@/native/answer";
import { commands, type KioskConfig } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { buildMenu, type KioskMenu } from "../menu/menu";

export interface KioskData {
  /** None when it could not be read: the kiosk cannot trade then. */
  config: KioskConfig | undefined;
  /** None when the cache is empty or does not parse. */
  brands: CatalogBrand[] | undefined;
  menu: KioskMenu | undefined;
  /** The base language first. */
  languages: string[];
  charges: Charge[];
  packaging: boolean;
  find(brand: string, itemId: string): CatalogItem | undefined;
}

const RELOAD_ON = ["config.updated", "catalog.updated"] as const;

async function readConfig(): Promise<KioskConfig | null> {
  try {
    return await unwrap(commands.getKioskConfig());
  } catch (error) {
    logger.warn("kiosk: the kiosk config could not be read", error);
    return null;
  }
}

async function readCatalog(slug: string): Promise<CatalogBrand[] | null> {
  const text = await unwrap(commands.getCatalog(slug));
  if (text === null) return null;
  const document = readCatalogDocument(parseJson(text));
  if (!document) logger.warn("kiosk: the cached catalog does not parse");
  return document?.brands ?? null;
}

/** Everything the guest screen trades with; undefined until the first reads have answered. */
export function useKioskData(): KioskData | undefined {
  const slug = useSetting(venue.brands)[0]?.slug ?? "tessaron";
  const config = useNative({ key: ["kioskConfig"], read: readConfig, reloadOn: RELOAD_ON });
  const catalog = useNative(
    { key: ["kioskCatalog", slug], read: () => readCatalog(slug), reloadOn: RELOAD_ON },
    { keepPrevious: true },
  );
  const languages = useSetting(catalogLanguages);
  const venueCharges = useSetting(charges);
  const packaging = useModule("packaging");
  const loaded = config.isFetched && (catalog.isFetched || catalog.isError);
  return useMemo(() => {
    if (!loaded) return undefined;
    return kioskData(config.data ?? undefined, catalog.data ?? undefined, languages, venueCharges, packaging);
  }, [loaded, config.data, catalog.data, languages, venueCharges, packaging]);
}

export function kioskData(
  config: KioskConfig | undefined,
  brands: CatalogBrand[] | undefined,
  languages: string[],
  venueCharges: Charge[],
  packaging: boolean,
): KioskData {
  const items = new Map<string, CatalogItem>();
  const walk = (brand: string, sections: CatalogBrand["sections"]) => {
    for (const section of sections) {
      for (const item of section.items) items.set(`${brand}/${item.id}`, item);
      walk(brand, section.sections ?? []);
    }
  };
  for (const { brand, sections } of brands ?? []) walk(brand, sections);
  return {
    config,
    brands,
    menu: brands && config ? buildMenu(brands, config) : undefined,
    languages: languages.length > 0 ? languages : ["en-US"],
    charges: venueCharges,
    packaging,
    find: (brand, itemId) => items.get(`${brand}/${itemId}`),
  };
}
