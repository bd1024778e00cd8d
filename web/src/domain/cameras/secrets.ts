// Keeping a provider's secret (a console's key, a camera's password) on this device, and showing it back only
// masked. It is read where it is used, through `providerSecret`.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { getItem } from "@/native/store";

/** The secret of a provider stays on each device, in its protected store. */
export const secretKey = (providerId: string) => `camera_credential_${providerId}`;

export async function providerSecret(providerId: string): Promise<string | undefined> {
  const stored = await getItem<unknown>(secretKey(providerId));
  return typeof stored === "string" && stored !== "" ? stored : undefined;
}

/** Throws when the store refuses. */
export async function storeProviderSecret(providerId: string, secret: string): Promise<void> {
  await unwrap(commands.storeSet({ key: secretKey(providerId), value: secret }));
}

export async function removeProviderSecret(providerId: string): Promise<void> {
  await unwrap(commands.storeRemove(secretKey(providerId)));
}

/** The end of a long secret is safe to show; a short one gives nothing of itself away. */
const SHOWN_FROM_LENGTH = 16;

export function maskSecret(secret: string): string {
  if (secret.length < 4) return "••";
  return secret.length < SHOWN_FROM_LENGTH ? "••••" : `••••${secret.slice(-4)}`;
}
