// One attempt at live video for the viewer: it chooses the transport, finds the stream and plays it, and
// falls back to pictures with the reason when any step fails.

import { type RefObject, useEffect, useState } from "react";
import { sleep } from "@/base/sleep";
import { chooseTransport } from "@/domain/cameras/codecs";
import { currentLivePlan } from "@/domain/cameras/current-plan";
import { type CameraEntry, readCameraSettings } from "@/domain/cameras/settings";
import { failureText } from "@/domain/failures";
import { t } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { adapterFor } from "@/services/cameras/adapter";
import { playMse, playWebRtc } from "./players";
import { internalMessage } from "./stream-commands";

export type LivePhase = "idle" | "connecting" | "live" | "unavailable";

export interface LiveState {
  phase: LivePhase;
  /** Why live video is unavailable. */
  error?: string;
  /** How the live picture arrives. */
  via?: "webrtc" | "mse";
}

const LIVE_FAILED_KEY = "tessaron.cameras.live_failed";
const RELAY_ASKS = 8;
const RELAY_PAUSE_MS = 500;

const text = (key: string) => t(`tessaron.cameras.${key}`);

/** A failure of one step, with the text that the viewer shows. */
class LiveFailure extends Error {}

export function liveFailedBefore(): boolean {
  try {
    return sessionStorage.getItem(LIVE_FAILED_KEY) === "1";
  } catch {
    return false;
  }
}

function markLiveFailed(failed: boolean) {
  try {
    if (failed) sessionStorage.setItem(LIVE_FAILED_KEY, "1");
    else sessionStorage.removeItem(LIVE_FAILED_KEY);
  } catch {
    // Without session storage every viewer tries live again.
  }
}

/** The master's relay of a camera, once it has made the camera available. */
async function relayedSocket(camera: CameraEntry, isOver: () => boolean): Promise<string> {
  for (let ask = 0; ask < RELAY_ASKS && !isOver(); ask++) {
    const answer = await commands.cameraStreamRelay(camera.id);
    if (answer.status === "ok" && answer.data.ready && answer.data.wsUrl) return answer.data.wsUrl;
    await sleep(RELAY_PAUSE_MS);
  }
  throw new LiveFailure(text("not_made_available"));
}

/** Registers the camera's stream with the restreamer and answers the restreamer's media socket for it. */
async function registeredSocket(camera: CameraEntry, baseUrl: string | undefined): Promise<string> {
  const provider = readCameraSettings().providers.find((each) => each.id === camera.providerId);
  const adapter = provider && (await adapterFor(provider));
  const source = adapter && (await adapter.streamSource(camera.externalId, camera.quality));
  if (!source) throw new LiveFailure(text("no_live_stream"));
  const put = await commands.cameraStreamPut({
    name: camera.id,
    url: source.url,
    insecureTls: source.insecureTls ?? true,
    baseUrl: baseUrl ?? null,
  });
  if (put.status === "error") throw new LiveFailure(internalMessage(put.error) ?? text("stream_refused"));
  const status = await commands.cameraStreamStatus(baseUrl ?? null);
  return `${status.baseUrl.replace(/^http/, "ws")}/api/ws?src=${encodeURIComponent(camera.id)}`;
}

/** Live video of `camera` into `video` while `wanted`; `attempt` starts a fresh try when it changes. */
export function useLive(
  camera: CameraEntry,
  video: RefObject<HTMLVideoElement | null>,
  { wanted, offline, attempt }: { wanted: boolean; offline: boolean; attempt: number },
): LiveState {
  const [state, setState] = useState<LiveState>({ phase: "idle" });

  // biome-ignore lint/correctness/useExhaustiveDependencies: each attempt starts afresh
  useEffect(() => {
    if (!wanted || offline) {
      setState({ phase: "idle" });
      return;
    }
    let over = false;
    let teardown: (() => void) | undefined;
    const isOver = () => over;
    const fail = (message: string) => {
      if (over) return;
      teardown?.();
      teardown = undefined;
      markLiveFailed(true);
      setState({ phase: "unavailable", error: message });
    };
    const live = (via: "webrtc" | "mse") => {
      if (over) return;
      markLiveFailed(false);
      setState({ phase: "live", via });
    };
    const events = (via: "webrtc" | "mse") => ({
      onLive: () => live(via),
      onFail: (reason: string) => fail(text(reason)),
    });

    void (async () => {
      try {
        const transport = chooseTransport(window);
        if (!transport) throw new LiveFailure(text("video_cannot_play"));
        const plan = await currentLivePlan(readCameraSettings());
        if (!plan.live) throw new LiveFailure(plan.reason ?? text("video_unavailable_here"));
        if (over) return;
        setState({ phase: "connecting" });
        const socket = plan.relayed
          ? await relayedSocket(camera, isOver)
          : await registeredSocket(camera, plan.baseUrl);
        if (over) return;
        const element = video.current;
        if (!element) return;
        const mse = () => {
          teardown = playMse(element, socket, events("mse"));
        };
        if (transport === "mse") return mse();
        teardown = playWebRtc(element, {
          ...events("webrtc"),
          async exchange(offer) {
            const answer = await commands.cameraStreamAnswer({
              name: camera.id,
              offer,
              baseUrl: plan.relayed ? null : (plan.baseUrl ?? null),
            });
            if (answer.status === "error")
              throw new LiveFailure(internalMessage(answer.error) ?? text("no_answer"));
            return answer.data;
          },
          onRefused(error) {
            // A restreamer without WebRTC still serves the same stream over its media socket.
            teardown?.();
            if (chooseTransport({ MediaSource: window.MediaSource }) === "mse") mse();
            else fail(failureText(error, text("no_answer")));
          },
        });
      } catch (error) {
        fail(error instanceof LiveFailure ? error.message : failureText(error, text("video_unavailable")));
      }
    })();

    return () => {
      over = true;
      teardown?.();
      setState({ phase: "idle" });
    };
  }, [wanted, offline, attempt, camera.id]);

  return state;
}
