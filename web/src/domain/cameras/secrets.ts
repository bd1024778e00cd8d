// A provider's secret (a console's key, a camera's password) lives on each device alone, in its protected
// secret store, and is never shown back whole.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";

const secretKey = (providerId: string) => `camera_credential_${providerId}`;

/** This device's secret for the provider; none when it has none or the store cannot be read. */
export async function readProviderSecret(providerId: string): Promise<string | undefined> {
  try {
    const stored = await unwrap(commands.storeGet(secretKey(providerId)));
    return typeof stored === "string" && stored !== "" ? stored : undefined;
  } catch {
    return undefined;
  }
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
