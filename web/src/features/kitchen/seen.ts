// The cancelled tickets that a cook has already acknowledged on this screen. They stay with the device.

export const SEEN_KEY = "tessaron.kds.cancelledSeen";
const SEEN_LIMIT = 300;

/** An unreadable list reads as empty. */
export function readSeen(storage: Pick<Storage, "getItem"> = localStorage): string[] {
  try {
    const stored: unknown = JSON.parse(storage.getItem(SEEN_KEY) ?? "[]");
    return Array.isArray(stored) ? stored.filter((id): id is string => typeof id === "string") : [];
  } catch {
    return [];
  }
}

/** Adds one and keeps only the newest `SEEN_LIMIT`. Answers the list as written. */
export function markSeen(id: string, storage: Pick<Storage, "getItem" | "setItem"> = localStorage): string[] {
  const seen = [...readSeen(storage).filter((each) => each !== id), id].slice(-SEEN_LIMIT);
  storage.setItem(SEEN_KEY, JSON.stringify(seen));
  return seen;
}
