// Where the tax documents are offered, and what holds them back on this device.

import { useEffect } from "react";
import { hasCountryModule, isB2bInForce, readB2bSettings } from "@/domain/b2b/settings";
import { useIsMaster } from "@/domain/device";
import { countryRules } from "@/domain/fiscal-device/configuration";
import { useCan } from "@/domain/session";
import { useSettingsStore } from "@/domain/settings";
import type { OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { isCredentialComplete, loadCredential } from "@/services/revenue/credential";
import { onB2bLedgerChanged } from "@/services/revenue/drain";

export const credentialQuery = {
  key: ["b2b", "credential"],
  read: async () => {
    const credential = await loadCredential().catch(() => undefined);
    return credential
      ? { su: credential.su, tin: credential.tin, complete: isCredentialComplete(credential) }
      : null;
  },
  reloadOn: ["config.", "device."],
} as const;

export type Held = "not-configured" | "not-master" | undefined;

export interface B2bOffer {
  offers: boolean;
  held: Held;
  /** The text key of the country's authority, whose mark stands beside the documents tab. */
  mark: string | undefined;
}

export function useB2bOffer(): B2bOffer {
  const country = useSettingsStore(() => readB2bSettings().country);
  const inForce = useSettingsStore(() => isB2bInForce(readB2bSettings()));
  const permitted = useCan("fiscal.write");
  const isMaster = useIsMaster();
  const credential = useNative(inForce && isMaster ? credentialQuery : null).data;
  const offers = inForce && permitted && hasCountryModule(country);
  const held = heldBack({ inForce, permitted, isMaster, credential });
  return { offers, held, mark: offers ? countryRules(country)?.authorityKey : undefined };
}

/**
 * What holds documents back on this device. Elsewhere than on the master they are raised there; on the master
 * an account that is not complete holds them, but only once the account has been read: until then nothing is
 * said, rather than that no account is set up.
 */
export function heldBack({
  inForce,
  permitted,
  isMaster,
  credential,
}: {
  inForce: boolean;
  permitted: boolean;
  isMaster: boolean;
  /** The stored account as read, `null` for none, `undefined` while it is being read. */
  credential: { complete: boolean } | null | undefined;
}): Held {
  if (!inForce || !permitted) return undefined;
  if (!isMaster) return "not-master";
  if (credential === undefined) return undefined;
  return credential?.complete ? undefined : "not-configured";
}

/** In lari with two digits: the only orders that documents are raised from. */
export const isInLari = (order: Pick<OrderView, "currency" | "currencyDigits">) =>
  order.currency?.trim().toUpperCase() === "GEL" && order.currencyDigits === 2;

/** Reads a list again whenever the ledger changes. */
export function useLedgerReload(reload: () => unknown) {
  useEffect(() => onB2bLedgerChanged(() => void reload()), [reload]);
}
