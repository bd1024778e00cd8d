// The camera behind the scanner's view: it starts with the view, hands frames to the code reader, and stops
// with the view, so that no light stays on once the sheet is closed.

import { type RefObject, useEffect, useRef, useState } from "react";
import { CodeReader, type FrameRead, isSelfChecking } from "./code-reader";

/** Why there is no picture. */
export type CameraTrouble = "none_offered" | "not_found" | "not_allowed" | "in_use" | "reader";

export type CameraState =
  { kind: "starting" } | { kind: "live" } | { kind: "unavailable"; trouble: CameraTrouble };

/** A code is small in a wide frame: enough pixels to read it, few enough to read several frames a second. */
const LONGEST_SIDE_PX = 1280;
const FRAME_GAP_MS = 120;

const CONSTRAINTS: MediaStreamConstraints = {
  audio: false,
  video: { facingMode: { ideal: "environment" }, width: { ideal: 1280 }, height: { ideal: 720 } },
};

/** What a refused `getUserMedia` means to the person holding the phone. */
export function troubleOf(error: unknown): CameraTrouble {
  const name = error instanceof Error || error instanceof DOMException ? error.name : "";
  if (name === "NotFoundError" || name === "OverconstrainedError" || name === "DevicesNotFoundError")
    return "not_found";
  if (name === "NotAllowedError" || name === "SecurityError" || name === "PermissionDeniedError")
    return "not_allowed";
  return "in_use";
}

/** Pulls the picture from the camera and reports each code that it reads with confidence, unless `paused`. */
export function useCameraCodes(
  onCode: (text: string) => void,
  paused: boolean,
): { video: RefObject<HTMLVideoElement | null>; state: CameraState; retry(): void } {
  const video = useRef<HTMLVideoElement>(null);
  const [state, setState] = useState<CameraState>({ kind: "starting" });
  const [attempt, setAttempt] = useState(0);
  const latest = useRef({ onCode, paused });
  latest.current = { onCode, paused };

  // biome-ignore lint/correctness/useExhaustiveDependencies: each attempt starts the camera afresh
  useEffect(() => {
    let stopped = false;
    let stream: MediaStream | undefined;
    let reader: CodeReader | undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let previous: FrameRead = {};
    const canvas = document.createElement("canvas");
    const drawing = canvas.getContext("2d", { willReadFrequently: true });

    const giveUp = (trouble: CameraTrouble) => {
      if (stopped) return;
      stop();
      setState({ kind: "unavailable", trouble });
    };

    function stop() {
      stopped = true;
      clearTimeout(timer);
      reader?.close();
      for (const track of stream?.getTracks() ?? []) track.stop();
    }

    async function readFrame(view: HTMLVideoElement) {
      if (!drawing || !reader) return;
      const scale = Math.min(1, LONGEST_SIDE_PX / Math.max(view.videoWidth, view.videoHeight));
      const [width, height] = [Math.round(view.videoWidth * scale), Math.round(view.videoHeight * scale)];
      // Setting a canvas's size clears it and its state, which is only worth it when the picture changes shape.
      if (canvas.width !== width || canvas.height !== height) [canvas.width, canvas.height] = [width, height];
      drawing.drawImage(view, 0, 0, canvas.width, canvas.height);
      const read = await reader.read(drawing.getImageData(0, 0, canvas.width, canvas.height));
      if (stopped) return;
      if (read.failed) return giveUp("reader");
      if (read.text && (isSelfChecking(read.format) || previous.text === read.text))
        latest.current.onCode(read.text);
      previous = read;
    }

    async function tick() {
      const view = video.current;
      // Nothing is read while a code is being looked up, nor while the page is out of sight.
      const reading = !latest.current.paused && !document.hidden;
      if (reading && view && view.readyState >= view.HAVE_CURRENT_DATA && view.videoWidth > 0)
        await readFrame(view);
      if (!stopped) timer = setTimeout(tick, FRAME_GAP_MS);
    }

    async function start() {
      if (!navigator.mediaDevices?.getUserMedia) return giveUp("none_offered");
      try {
        stream = await navigator.mediaDevices.getUserMedia(CONSTRAINTS);
      } catch (error) {
        return giveUp(troubleOf(error));
      }
      if (stopped) return stop();
      for (const track of stream.getVideoTracks()) track.addEventListener("ended", () => giveUp("in_use"));
      const view = video.current;
      if (!view) return stop();
      view.srcObject = stream;
      // Muted and inline, so that nothing has to be tapped before the picture moves.
      await view.play().catch(() => undefined);
      if (stopped) return;
      reader = new CodeReader();
      setState({ kind: "live" });
      void tick();
    }

    void start();
    return () => {
      stop();
      if (video.current) video.current.srcObject = null;
    };
  }, [attempt]);

  return {
    video,
    state,
    retry() {
      setState({ kind: "starting" });
      setAttempt((count) => count + 1);
    },
  };
}
