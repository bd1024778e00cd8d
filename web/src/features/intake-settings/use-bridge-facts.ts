// What the bridge says of itself and of this master's account, read once per address for the page.

import { deviceCredentialStore } from "@/domain/external-order/device-session";
import { listings } from "@/domain/external-order/intake-service";
import { useNative } from "@/native/query";
import { accountOf, contractVersionOf } from "./bridge";

/** The organisation and site of this master's credential; none until known. */
export function useAccount(baseUrl: string, enrolled: boolean) {
  return (
    useNative(
      baseUrl !== "" && enrolled
        ? {
            key: ["intake", "account", baseUrl],
            read: async () => {
              const credential = await deviceCredentialStore.load();
              return credential ? accountOf(baseUrl, credential) : null;
            },
          }
        : null,
    ).data ?? undefined
  );
}

export function useContractVersion(baseUrl: string) {
  return useNative(
    baseUrl !== "" ? { key: ["intake", "contract", baseUrl], read: () => contractVersionOf(baseUrl) } : null,
  );
}

/** What the bridge can do on each platform; none when it cannot be asked. */
export function useCoverage(baseUrl: string, enrolled: boolean) {
  return (
    useNative(
      baseUrl !== "" && enrolled
        ? {
            key: ["intake", "coverage", baseUrl],
            read: async () => (await listings.platformCoverage()) ?? null,
          }
        : null,
    ).data ?? undefined
  );
}
