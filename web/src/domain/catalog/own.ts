// The catalog of a venue that writes its own. Saving it changes nothing at the tills until it is published.

import { venueSettings } from "@/native/settings.gen";
import { asInteger, asText } from "../json-readers";
import { change, documentSetting, getSetting, type SettingChange, saveSettings } from "../settings";
import { venue } from "../venue/settings";
import { inBrandOrder, itemCount, readCatalogDocument } from "./document";
import { readCachedBrands } from "./published";
import type { CatalogDocument } from "./types";

export const localCatalog = documentSetting(
  venueSettings.localCatalog,
  (stored, isStored) => (isStored ? readCatalogDocument(stored) : undefined),
  "menu.local does not parse — falling back",
);

/** The venue's own catalog, set aside when a back office took over. */
export const preservedCatalog = documentSetting(venueSettings.preservedCatalog, (stored, isStored) => {
  const { savedAt, doc, itemCount } = stored;
  const document = isStored ? readCatalogDocument(doc) : undefined;
  return document && { savedAt: asText(savedAt) ?? "", doc: document, itemCount: asInteger(itemCount) ?? 0 };
});

const brandSlugs = () => getSetting(venue.brands).map(({ slug }) => slug);

export const newVersion = () => `local-${new Date().toISOString()}`;

export function emptyCatalog(slugs = brandSlugs()): CatalogDocument {
  return inBrandOrder({ version: newVersion(), brands: [] }, slugs);
}

export function readOwnCatalog(): CatalogDocument | undefined {
  const document = getSetting(localCatalog);
  return document && inBrandOrder(document, brandSlugs());
}

/** For writing the catalog together with other settings. It has to be published afterwards. */
export function ownCatalogChange(document: CatalogDocument): SettingChange {
  return change(localCatalog, { ...document, version: newVersion() });
}

/** Stores the document under a new version and answers it as stored. */
export async function writeOwnCatalog(document: CatalogDocument): Promise<CatalogDocument> {
  const written = { ...document, version: newVersion() };
  await saveSettings(change(localCatalog, written));
  return written;
}

/** What the tills sell from now, as one document. */
export async function catalogFromCache(): Promise<CatalogDocument> {
  return { version: newVersion(), brands: await readCachedBrands() };
}

export async function preserveOwnCatalog(): Promise<void> {
  const doc = readOwnCatalog();
  if (!doc || itemCount(doc) === 0) return;
  await saveSettings(
    change(preservedCatalog, { savedAt: new Date().toISOString(), doc, itemCount: itemCount(doc) }),
  );
}

/** Makes the preserved catalog the venue's own again; nothing when there is none. */
export async function restorePreservedCatalog(): Promise<CatalogDocument | undefined> {
  const preserved = getSetting(preservedCatalog);
  if (!preserved) return undefined;
  const written = await writeOwnCatalog(preserved.doc);
  await saveSettings(change(preservedCatalog, undefined));
  return written;
}
