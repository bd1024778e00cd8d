// The latest picture of one camera, which the master keeps for every device that watches it.

import { useCallback, useEffect, useRef, useState } from "react";
import { t } from "@/i18n";
import { errorMessage } from "@/native/answer";
import type { CameraFrame } from "@/native/bindings.gen";
import { commands } from "@/native/bindings.gen";
import { useNow } from "./dates";

/** A picture older than this is shown dimmed, with its age. */
export const STALE_AFTER_MS = 5000;

export interface Still {
  /** A data URI. */
  picture?: string;
  error?: string;
  /** When the camera took it, in this device's milliseconds. */
  takenAt?: number;
}

/** What one answer makes of the view: an empty one changes nothing, since a first ask only registers the want. */
export function stillAfter(
  still: Still,
  answer: { frame: CameraFrame | null } | { failed: string },
  now: number,
): Still {
  if ("failed" in answer) return { ...still, error: answer.failed };
  const { frame } = answer;
  if (!frame) return still;
  return { picture: `data:${frame.contentType};base64,${frame.bodyBase64}`, takenAt: now - frame.ageMs };
}

async function ask(cameraId: string) {
  try {
    const answer = await commands.cameraFrame(cameraId);
    if (answer.status === "ok") return { frame: answer.data };
    return { failed: t("tessaron.cameras.unreachable") };
  } catch (error) {
    return { failed: errorMessage(error, t("tessaron.cameras.unreachable")) };
  }
}

/**
 * Asks for the camera's picture at once and then every `everyMs`, never twice at a time, while `cameraId` is
 * given. The age is counted every second.
 */
export function useCameraStill(cameraId: string | undefined, everyMs: number) {
  const [still, setStill] = useState<Still>({});
  const asking = useRef(false);
  const shown = useRef(cameraId);
  const now = useNow(1000);

  const poll = useCallback(async () => {
    if (!cameraId || asking.current) return;
    asking.current = true;
    const answer = await ask(cameraId);
    asking.current = false;
    // An answer about the camera shown before is no news of this one.
    if (shown.current === cameraId) setStill((current) => stillAfter(current, answer, Date.now()));
  }, [cameraId]);

  useEffect(() => {
    shown.current = cameraId;
    setStill({});
    if (!cameraId) return;
    void poll();
    const timer = setInterval(poll, everyMs);
    return () => clearInterval(timer);
  }, [cameraId, everyMs, poll]);

  const ageMs = still.takenAt === undefined ? undefined : Math.max(0, now - still.takenAt);
  return {
    ...still,
    ageSeconds: ageMs === undefined ? undefined : Math.floor(ageMs / 1000),
    stale: ageMs !== undefined && ageMs > STALE_AFTER_MS,
    refresh: poll,
  };
}
