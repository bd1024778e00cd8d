// What this master pulls from and pushes to at this moment: the back office it follows, or its own documents.

import type { SyncAdapter } from "@/domain/backoffice/adapter";
import { SYNC_KEYS, storedAddress, syncAdapterKind } from "@/domain/backoffice/connection";
import { standaloneAdapter } from "@/domain/backoffice/standalone";
import { t } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { getItem } from "@/native/store";
import { BackofficeClient } from "./client";

/** Refused without an address that the credential may travel to. */
export async function currentAdapter(): Promise<SyncAdapter> {
  if ((await syncAdapterKind()) === "standalone") return standaloneAdapter;
  const address = await storedAddress();
  if (!address) throw new Error(t("tessaron.backoffice.no_address"));
  return new BackofficeClient(
    address,
    await commands.appVersion(),
    await getItem<string>(SYNC_KEYS.credential),
  );
}
