// What the master publishes of its cameras beside their pictures: which ones their providers can reach, and
// what each can do, as the master last listed them.

import { useEffect, useState } from "react";
import { fromBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";

export const STATES_KEY = "cameras/states";
export const CAPABILITIES_KEY = "cameras/capabilities";
/** The keys that hold no camera's picture. */
export const PUBLISHED_KEYS: ReadonlySet<string> = new Set([STATES_KEY, CAPABILITIES_KEY]);
const EVERY_MS = 30_000;

/** What the tiles show of a camera's capabilities. */
export interface CameraMarks {
  mic: boolean;
  speaker: boolean;
}

/** A published object of camera id to value, decoded, keeping the values that `read` takes. */
function readObject<T>(bodyBase64: string, read: (value: unknown) => T | undefined): Record<string, T> {
  try {
    const value: unknown = JSON.parse(new TextDecoder().decode(fromBase64(bodyBase64)));
    if (typeof value !== "object" || value === null || Array.isArray(value)) return {};
    const out: Record<string, T> = {};
    for (const [id, entry] of Object.entries(value)) {
      const kept = read(entry);
      if (kept !== undefined) out[id] = kept;
    }
    return out;
  } catch {
    return {};
  }
}

/** The published object of camera id to online; nothing for anything that does not read. */
function readStates(bodyBase64: string): Record<string, boolean> {
  return readObject(bodyBase64, (online) => (typeof online === "boolean" ? online : undefined));
}

/** The published object of camera id to its microphone and speaker. */
export function readMarks(bodyBase64: string): Record<string, CameraMarks> {
  return readObject(bodyBase64, (entry) => {
    if (typeof entry !== "object" || entry === null) return undefined;
    const { mic, speaker } = entry as Record<string, unknown>;
    return { mic: mic === true, speaker: speaker === true };
  });
}

/** Asks for `key` at once and every 30 s while `active`, merging what each answer holds into the map. */
function usePublished<T>(
  key: string,
  read: (bodyBase64: string) => Record<string, T>,
  active: boolean,
): ReadonlyMap<string, T> {
  const [values, setValues] = useState<ReadonlyMap<string, T>>(new Map());
  useEffect(() => {
    if (!active) return;
    let alive = true;
    const ask = async () => {
      const answer = await commands.cameraFrame(key).catch(() => undefined);
      if (!alive || answer?.status !== "ok" || !answer.data) return;
      const fresh = read(answer.data.bodyBase64);
      setValues((last) => new Map([...last, ...Object.entries(fresh)]));
    };
    void ask();
    const timer = setInterval(() => void ask(), EVERY_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [key, read, active]);
  return values;
}

/** By a provider's own id of the camera; a camera missing from it is not known to be offline. */
export function useOnlineStates(active: boolean): ReadonlyMap<string, boolean> {
  return usePublished(STATES_KEY, readStates, active);
}

/** By a provider's own id of the camera; a camera missing from it shows no marks. */
export function useCameraMarks(active: boolean): ReadonlyMap<string, CameraMarks> {
  return usePublished(CAPABILITIES_KEY, readMarks, active);
}
