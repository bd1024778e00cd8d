// Following a scale: its latest reading, and whether it still speaks.

import { useEffect, useEffectEvent, useState } from "react";
import { failureText } from "@/domain/failures";
import { unwrap } from "@/native/answer";
import {
  commands,
  type ScaleErrorEvent,
  type ScaleReadingEvent,
  type ScaleStatus,
} from "@/native/bindings.gen";
import { listen } from "@/native/transport";

export const HEARTBEAT_MS = 500;
/** The scale is asked for a reading twice a second; four missed mean it has stopped. */
export const STALE_AFTER_MS = 2000;

export interface Reading {
  status: ScaleStatus;
  unit: string;
  valueMilli: number;
  receivedAt: number;
}

export type ScaleState =
  | { kind: "error"; message: string }
  | { kind: "waiting" }
  | { kind: "stale"; reading: Reading }
  | { kind: "fresh"; reading: Reading };

export const isUsable = ({ status, valueMilli }: Reading) => status === "stable" && valueMilli > 0;

/** Opens the scale at `path` while mounted with one, and reports what it says, checked every `everyMs`. */
export function useScale(path: string | undefined, everyMs: number): ScaleState {
  const [reading, setReading] = useState<Reading>();
  const [error, setError] = useState<string>();
  const [now, setNow] = useState(() => Date.now());
  const failed = useEffectEvent((message: string) => setError(message));

  useEffect(() => {
    if (!path) return undefined;
    setReading(undefined);
    setError(undefined);
    const stopReadings = listen<ScaleReadingEvent>("pos-hardware://scale-reading", (event) => {
      if (event.path !== path) return;
      setError(undefined);
      setReading({
        status: event.status,
        unit: event.unit,
        valueMilli: event.valueMilli,
        receivedAt: Date.now(),
      });
    });
    const stopErrors = listen<ScaleErrorEvent>("pos-hardware://scale-error", (event) => {
      if (event.path === path) failed(event.message);
    });
    unwrap(commands.openScale({ path, heartbeatMs: HEARTBEAT_MS })).catch((cause: unknown) =>
      failed(failureText(cause, "internal error")),
    );
    const ticking = setInterval(() => setNow(Date.now()), everyMs);
    return () => {
      clearInterval(ticking);
      stopReadings();
      stopErrors();
      void commands.closeScale(path);
    };
  }, [path, everyMs]);

  if (error !== undefined) return { kind: "error", message: error };
  if (!reading) return { kind: "waiting" };
  return now - reading.receivedAt > STALE_AFTER_MS ? { kind: "stale", reading } : { kind: "fresh", reading };
}
