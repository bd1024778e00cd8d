// What each printer did the last time this device sent it something. A failure's own words ("IO error: cannot
// resolve …") are for whoever puts the printer right, so they are kept here, for the printers page, and in the
// log, while the notice at the till only says which printer failed and what to do.
//
// The answers live in the window's local storage, so that every window of the device and a reload see them.

import { create } from "zustand";

export interface PrintOutcome {
  /** When it was tried, in milliseconds since the epoch. */
  at: number;
  /** What the printer or the system said when the job did not go through; absent when it did. */
  failure?: string;
}

const KEY = "tessaron.printers.lastOutcome";
/** More printers than a venue has: an old entry is dropped when this many are kept. */
const LIMIT = 64;

type Outcomes = Record<string, PrintOutcome>;

function readStored(storage: Pick<Storage, "getItem"> | undefined): Outcomes {
  try {
    const stored: unknown = JSON.parse(storage?.getItem(KEY) ?? "{}");
    if (!stored || typeof stored !== "object" || Array.isArray(stored)) return {};
    const outcomes: Outcomes = {};
    for (const [id, value] of Object.entries(stored as Record<string, unknown>)) {
      const { at, failure } = (value ?? {}) as Record<string, unknown>;
      if (typeof at !== "number") continue;
      outcomes[id] = typeof failure === "string" ? { at, failure } : { at };
    }
    return outcomes;
  } catch {
    return {};
  }
}

const storage = () => (typeof localStorage === "undefined" ? undefined : localStorage);

const usePrintOutcomes = create<Outcomes>(() => readStored(storage()));

if (typeof window !== "undefined")
  window.addEventListener("storage", (event) => {
    if (event.key === KEY) usePrintOutcomes.setState(readStored(storage()), true);
  });

/** Keeps what a printer did last. A storage that refuses keeps it for this window only. */
export function recordPrintOutcome(printerId: string, outcome: PrintOutcome) {
  const kept = Object.entries({ ...usePrintOutcomes.getState(), [printerId]: outcome })
    .sort(([, a], [, b]) => b.at - a.at)
    .slice(0, LIMIT);
  const outcomes = Object.fromEntries(kept);
  usePrintOutcomes.setState(outcomes, true);
  try {
    storage()?.setItem(KEY, JSON.stringify(outcomes));
  } catch {
    // The page still shows it until the window closes.
  }
}

export function usePrintOutcome(printerId: string): PrintOutcome | undefined {
  return usePrintOutcomes((outcomes) => outcomes[printerId]);
}
