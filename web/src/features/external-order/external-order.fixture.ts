// A platform order for the tests of the board, its history and the watcher: a Wolt order of Mia's, pending since noon.

import type { ExternalOrderView } from "@/native/bindings.gen";

export const row = (changes: Partial<ExternalOrderView> = {}): ExternalOrderView =>
  ({
    id: "o1",
    platform: "wolt",
    status: "pending",
    lastSyncedState: null,
    deliveredBy: null,
    displayCode: "W1",
    customerName: "Mia",
    localOrderNumber: null,
    scheduledFor: null,
    prepLeadMinutes: null,
    receivedAt: "2026-03-14T12:00:00.000Z",
    updatedAt: "2026-03-14T12:00:00.000Z",
    stateHistory: [],
    ...changes,
  }) as ExternalOrderView;
