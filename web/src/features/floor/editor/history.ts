// Undo and redo over whole snapshots.

const MOST_STEPS = 50;
const GESTURE_MS = 1500;

export interface History<T> {
  past: T[];
  present: T;
  future: T[];
  /** The run of changes that the newest step holds. */
  gesture?: { key: string; startedAt: number };
}

export const startHistory = <T>(present: T): History<T> => ({ past: [], present, future: [] });

/** Changes that carry one `gestureKey` in quick succession are undone together. */
export function record<T>(
  history: History<T>,
  present: T,
  gestureKey?: string,
  now = Date.now(),
): History<T> {
  const { gesture } = history;
  if (gesture && gesture.key === gestureKey && now - gesture.startedAt < GESTURE_MS)
    return { ...history, present };
  return {
    past: [...history.past, history.present].slice(-MOST_STEPS),
    present,
    future: [],
    gesture: gestureKey ? { key: gestureKey, startedAt: now } : undefined,
  };
}

export function undo<T>(history: History<T>): History<T> {
  const { past, present, future } = history;
  const previous = past.at(-1);
  return previous ? { past: past.slice(0, -1), present: previous, future: [present, ...future] } : history;
}

export function redo<T>(history: History<T>): History<T> {
  const [next, ...future] = history.future;
  return next ? { past: [...history.past, history.present], present: next, future } : history;
}
