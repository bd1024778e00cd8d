// Which cameras their providers can reach, as the master last published it.

import { useEffect, useState } from "react";
import { fromBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";

export const STATES_KEY = "cameras/states";
const EVERY_MS = 30_000;

/** The published object of camera id to online, decoded; nothing for anything that does not read. */
export function readStates(bodyBase64: string): Record<string, boolean> {
  try {
    const value: unknown = JSON.parse(new TextDecoder().decode(fromBase64(bodyBase64)));
    if (typeof value !== "object" || value === null || Array.isArray(value)) return {};
    const states: Record<string, boolean> = {};
    for (const [id, online] of Object.entries(value)) if (typeof online === "boolean") states[id] = online;
    return states;
  } catch {
    return {};
  }
}

/** By a provider's own id of the camera; a camera missing from it is not known to be offline. */
export function useOnlineStates(active: boolean): ReadonlyMap<string, boolean> {
  const [states, setStates] = useState<ReadonlyMap<string, boolean>>(new Map());
  useEffect(() => {
    if (!active) return;
    let alive = true;
    const ask = async () => {
      const answer = await commands.cameraFrame(STATES_KEY).catch(() => undefined);
      if (!alive || answer?.status !== "ok" || !answer.data) return;
      const read = readStates(answer.data.bodyBase64);
      setStates((last) => new Map([...last, ...Object.entries(read)]));
    };
    void ask();
    const timer = setInterval(() => void ask(), EVERY_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [active]);
  return states;
}
