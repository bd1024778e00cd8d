// How a venue without a back office changes its identity and its catalog: it saves its own document, and the
// same pull that follows a back office publishes it. Both throw what a person should be told.

import { syncAdapterKind } from "@/domain/backoffice/connection";
import { catalogFromCache, readOwnCatalog, writeOwnCatalog } from "@/domain/catalog/own";
import type { CatalogDocument } from "@/domain/catalog/types";
import { change, type SettingChange, saveSettings } from "@/domain/settings";
import { localIdentity, type VenueIdentity } from "@/domain/venue/identity";
import { t } from "@/i18n";
import { syncCatalogsNow } from "./catalog-sync";
import { syncPhotos } from "./photo-sync";
import { resyncNow } from "./pull";

async function requireStandalone() {
  if ((await syncAdapterKind()) !== "standalone") throw new Error(t("tessaron.backoffice.owns_this"));
}

/**
 * `saveVenueIdentity({ ...readVenueIdentity(), venueName })`. Afterwards the `venue` settings read the new values.
 * What has to change with it, such as the catalog, goes in `alongside`, in the same write and publish.
 */
export async function saveVenueIdentity(
  identity: VenueIdentity,
  ...alongside: SettingChange[]
): Promise<void> {
  await requireStandalone();
  await saveSettings(change(localIdentity, identity), ...alongside);
  if (!readOwnCatalog()) await writeOwnCatalog(await catalogFromCache());

  const { ok, error } = await resyncNow();
  if (!ok) throw new Error(error ?? t("tessaron.identity.saved_not_published"));
}

let wantedPhotos: string[] = [];
let photoRuns: Promise<unknown> = Promise.resolve();

/** The next change must not wait for a slow web server. Of the runs that queue up, one fetches for all. */
function fetchPhotosBehind(urls: string[]) {
  wantedPhotos = [...urls];
  photoRuns = photoRuns.then(() => syncPhotos(wantedPhotos.splice(0)));
}

/** Answers the document as it was stored. */
export async function saveAndPublishCatalog(document: CatalogDocument): Promise<CatalogDocument> {
  await requireStandalone();
  const written = await writeOwnCatalog(document);

  const { ok, error, imageUrls } = await syncCatalogsNow({ photos: false });
  if (!ok) throw new Error(error ?? t("tessaron.catalog.saved_not_published"));
  fetchPhotosBehind(imageUrls);
  return written;
}
