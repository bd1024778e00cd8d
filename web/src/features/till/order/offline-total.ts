// What an order in the offline buffer comes to, before the master has priced it.

import type { OfflineOrderView } from "@/native/bindings.gen";

export function offlineTotalMinor(order: OfflineOrderView | undefined): number {
  return (order?.items ?? []).reduce((sum, item) => sum + item.lineTotalMinor, 0);
}
