// What the venue's state and rules have to tell whoever stands at this device. They say it here, and the window
// shows it (`parts/notices.ts`); what nobody shows is said to no one.

export type NoticeTone = "success" | "info" | "warning" | "error";

export interface Notice {
  tone: NoticeTone;
  title: string;
  description?: string;
  /** A notice with the id of one still shown replaces it. */
  id?: string;
  /** How long it stays, in milliseconds; the notifications' own time without it. */
  duration?: number;
}

type Listener = (notice: Notice) => void;

const listeners = new Set<Listener>();

export function tell(notice: Notice) {
  for (const listener of listeners) listener(notice);
}

/** Hears every notice told from now on, until the answer is called. */
export function onNotice(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
