// What the bridge says of itself and of this master's account, read once per address for the page.

import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import { deviceCredentialStore } from "@/services/order-bridge/device-session";
import { accountOf, contractVersionOf } from "./bridge";

/** What the bridge answers of this master's own account: asked only once it is enrolled, and none until known. */
function useEnrolledFact<Fact>(
  fact: string,
  baseUrl: string,
  enrolled: boolean,
  read: () => Promise<Fact | null>,
): Fact | undefined {
  return (
    useNative(baseUrl !== "" && enrolled ? { key: ["intake", fact, baseUrl], read } : null).data ?? undefined
  );
}

/** The organisation and site of this master's credential; none until known. */
export function useAccount(baseUrl: string, enrolled: boolean) {
  return useEnrolledFact("account", baseUrl, enrolled, async () => {
    const credential = await deviceCredentialStore.load();
    return credential ? accountOf(baseUrl, credential) : null;
  });
}

export function useContractVersion(baseUrl: string) {
  return useNative(
    baseUrl !== "" ? { key: ["intake", "contract", baseUrl], read: () => contractVersionOf(baseUrl) } : null,
  );
}

/** What the bridge can do on each platform; none when it cannot be asked. */
export function useCoverage(baseUrl: string, enrolled: boolean) {
  return useEnrolledFact(
    "coverage",
    baseUrl,
    enrolled,
    async () => (await listings.platformCoverage()) ?? null,
  );
}
