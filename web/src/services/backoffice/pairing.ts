// Handing the venue to a back office, and taking it back.

import type { Pairing } from "@/domain/backoffice/adapter";
import {
  BACKOFFICE_QUERY,
  isAllowedAddress,
  SYNC_KEYS,
  setOrRemove,
  tidyAddress,
} from "@/domain/backoffice/connection";
import { skinSettings } from "@/domain/backoffice/served-settings";
import {
  catalogFromCache,
  preserveOwnCatalog,
  restorePreservedCatalog,
  writeOwnCatalog,
} from "@/domain/catalog/own";
import { services } from "@/domain/services";
import { change, saveSettings } from "@/domain/settings";
import {
  localIdentity,
  preserveVenueIdentity,
  publishedIdentity,
  restoreVenueIdentity,
} from "@/domain/venue/identity";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { reload } from "@/native/query";
import { removeItem } from "@/native/store";
import { BackofficeClient } from "./client";
import { resyncNow } from "./pull";

/** Until the back office has accepted the code, the old connection stands. Pull afterwards. */
export async function pairBackoffice(code: string, address: string): Promise<Pairing["venueIdentity"]> {
  const baseUrl = tidyAddress(address);
  if (!isAllowedAddress(baseUrl)) throw new Error(t("tessaron.backoffice.base_url_invalid"));

  await preserveOwnCatalog();
  await preserveVenueIdentity();
  const { credential, venueIdentity } = await new BackofficeClient(baseUrl, await commands.appVersion()).pair(
    code,
  );

  // In this order no failure leaves one back office's credential beside another's address.
  await unwrap(commands.storeRemove(SYNC_KEYS.credential));
  await unwrap(commands.storeSet({ key: SYNC_KEYS.baseUrl, value: baseUrl }));
  await unwrap(commands.storeSet({ key: SYNC_KEYS.credential, value: credential }));
  await setOrRemove(SYNC_KEYS.connectionId, venueIdentity.connectionId);
  await removeItem(SYNC_KEYS.connectionMismatch);
  await unwrap(commands.storeSet({ key: SYNC_KEYS.adapter, value: "orvo" }));
  await reload([BACKOFFICE_QUERY]);
  return venueIdentity;
}

/** What is not restored from before the pairing stays as the back office left it. */
export interface DisconnectChoices {
  restoreOwnCatalog?: boolean;
  restoreOwnVenue?: boolean;
  restoreOwnRoles?: boolean;
}

/** Only after `authorize_backoffice_disconnect` has accepted. Answers the standalone pull that follows. */
export async function disconnectBackoffice(choices: DisconnectChoices = {}) {
  const catalogRestored = choices.restoreOwnCatalog && (await restorePreservedCatalog());
  if (!catalogRestored) await writeOwnCatalog(await catalogFromCache());

  const venueRestored = choices.restoreOwnVenue && (await restoreVenueIdentity());
  if (!venueRestored) await saveSettings(change(localIdentity, publishedIdentity()));

  await unwrap(commands.adoptSyncedStaff());
  const rolesRestored =
    choices.restoreOwnRoles && (await unwrap(commands.restorePreservedRoles()).catch(() => false));
  if (!rolesRestored) await unwrap(commands.adoptServedRoles());

  await unwrap(commands.storeSet({ key: SYNC_KEYS.adapter, value: "standalone" }));
  const { credential, catalogEtag, apiVersion, connectionId, connectionMismatch } = SYNC_KEYS;
  await Promise.all([credential, catalogEtag, apiVersion, connectionId, connectionMismatch].map(removeItem));

  const result = await resyncNow();
  await services.syncServedKioskSkin.get()?.(undefined);
  await saveSettings(...skinSettings());
  return result;
}
