// The latest picture of one camera, as the master's frame cache has it. Asking is what tells the master that
// somebody watches: the first answer for a camera nobody watched is empty, a later one carries a picture.

import { useCallback, useEffect, useRef, useState } from "react";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { STALE_AFTER_MS } from "./grid";

export interface PictureState {
  /** A data URI. */
  picture?: string;
  error?: string;
  /** When the picture was taken, by this device's clock. */
  takenAt?: number;
  ageMs?: number;
  stale: boolean;
}

/** Polls at once and then every `intervalMs`, unless `off`; a poll under way is not started again. */
export function usePicture(cameraId: string | undefined, intervalMs: number, off = false) {
  const t = useT("tessaron.cameras");
  const [state, setState] = useState<Omit<PictureState, "ageMs" | "stale">>({});
  const [now, setNow] = useState(Date.now);
  const running = useRef(false);
  const alive = useRef(true);

  const poll = useCallback(async () => {
    if (!cameraId || running.current) return;
    running.current = true;
    try {
      const frame = await commands.cameraFrame(cameraId);
      if (!alive.current) return;
      if (frame.status === "error") setState((last) => ({ ...last, error: t("unreachable") }));
      else if (frame.data) {
        const { contentType, bodyBase64, ageMs } = frame.data;
        setState({ picture: `data:${contentType};base64,${bodyBase64}`, takenAt: Date.now() - ageMs });
      }
    } catch (error) {
      if (alive.current) setState((last) => ({ ...last, error: failureText(error, t("unreachable")) }));
    } finally {
      running.current = false;
    }
  }, [cameraId, t]);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    if (off || !cameraId) return;
    void poll();
    const timer = setInterval(() => void poll(), intervalMs);
    return () => clearInterval(timer);
  }, [poll, intervalMs, off, cameraId]);

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);

  const ageMs = state.takenAt === undefined ? undefined : Math.max(0, now - state.takenAt);
  const picture: PictureState = {
    ...state,
    ...(ageMs !== undefined && { ageMs }),
    stale: (ageMs ?? 0) > STALE_AFTER_MS,
  };
  return { ...picture, refresh: poll };
}
