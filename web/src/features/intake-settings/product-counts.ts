// How many products each listing has on its platform and how many of them are mapped here: read in the
// background, one listing at a time, and kept for as long as the settings page lives.

import { useSyncExternalStore } from "react";
import { readMappings, readPlatformCatalog } from "@/services/order-bridge/platform-catalog";
import { withVenueClient } from "./bridge";

export interface ProductCount {
  mapped: number;
  /** None when the platform's list could not be read. */
  listed?: number;
  /** The list was cut at its page limit. */
  cut?: boolean;
}

const counts = new Map<string, ProductCount | "failed">();
/** Asked for and not yet read. */
const asked = new Set<string>();
const listeners = new Set<() => void>();
let queue: Promise<void> = Promise.resolve();
let generation = 0;

function changed() {
  for (const listener of listeners) listener();
}

/** Forgets every count, or one listing's: a refresh, a forget and leaving a listing's page do. */
export function clearProductCounts(key?: string): void {
  if (key === undefined) {
    counts.clear();
    asked.clear();
    generation += 1;
  } else {
    counts.delete(key);
    asked.delete(key);
  }
  changed();
}

async function count(key: string, bridgeVenueId: string, platform: string, started: number) {
  let result: ProductCount | "failed";
  try {
    const mappings = await withVenueClient(bridgeVenueId, (client) => readMappings(client, platform));
    const mapped = mappings.filter((mapping) => mapping.posVariantId !== null).length;
    try {
      const menu = await withVenueClient(bridgeVenueId, (client) => readPlatformCatalog(client, platform));
      result = { mapped, listed: menu.items.length, cut: menu.truncated };
    } catch {
      result = { mapped };
    }
  } catch {
    // Without its mappings a listing gets no count.
    result = "failed";
  }
  if (started !== generation || !asked.has(key)) return;
  asked.delete(key);
  counts.set(key, result);
  changed();
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The listing's count once it has been read; asking starts the read behind the others. */
export function useProductCount(
  key: string,
  bridgeVenueId: string,
  platform: string,
): ProductCount | undefined {
  const known = useSyncExternalStore(subscribe, () => counts.get(key));
  if (known === undefined && !asked.has(key)) {
    asked.add(key);
    const started = generation;
    queue = queue.then(() => count(key, bridgeVenueId, platform, started));
  }
  return known === "failed" ? undefined : known;
}
