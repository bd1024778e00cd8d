// The device store: values that stay on this device and are shared by its windows.
// The native side keeps the keys that name a credential in its secret store.
// Nothing here throws; a caller that must know of a failure uses `commands.storeSet`.

import { unwrap } from "./answer";
import { commands } from "./bindings.gen";
import { logger } from "./log";

export async function getItem<T>(key: string): Promise<T | undefined> {
  try {
    return ((await unwrap(commands.storeGet(key))) ?? undefined) as T | undefined;
  } catch (error) {
    logger.error(`Failed to get item "${key}" from storage`, error);
    return undefined;
  }
}

export async function setItem(key: string, value: unknown): Promise<void> {
  try {
    await unwrap(commands.storeSet({ key, value }));
  } catch (error) {
    logger.error(`Failed to set item "${key}" in storage`, error);
  }
}

export async function removeItem(key: string): Promise<void> {
  try {
    await unwrap(commands.storeRemove(key));
  } catch (error) {
    logger.error(`Failed to remove item "${key}" from storage`, error);
  }
}
