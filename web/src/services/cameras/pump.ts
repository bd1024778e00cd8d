// The master's camera pump: it fetches a picture of every camera that somebody watches, on any device, and
// registers the streams that somebody wants live, so that the other devices never reach a camera themselves.
// Its background component starts it in the master's main window, whether or not anyone is signed in.

import { currentLivePlan } from "@/domain/cameras/current-plan";
import { type CameraEntry, type CameraProvider, readCameraSettings } from "@/domain/cameras/settings";
import { toBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { adapterFor } from "./adapter";
import { dueCameras, splitDataUri } from "./pump-schedule";
import { CAPABILITIES_KEY, type CameraMarks, PUBLISHED_KEYS, STATES_KEY } from "./use-online";

const PICTURES_EVERY_MS = 2000;
const STREAMS_EVERY_MS = 2000;
const STATES_EVERY_MS = 30_000;

type Found = { camera: CameraEntry; provider: CameraProvider };

function find(id: string): Found | undefined {
  const { registry, providers } = readCameraSettings();
  const camera = registry.find((each) => each.id === id);
  const provider = camera && providers.find((each) => each.id === camera.providerId);
  return camera && provider ? { camera, provider } : undefined;
}

/** Runs `pass` now and then every `everyMs`, never two at once, while the cameras are on. */
function every(everyMs: number, pass: () => Promise<void>): () => void {
  let running = false;
  const tick = async () => {
    if (running || !readCameraSettings().enabled) return;
    running = true;
    try {
      await pass();
    } catch (error) {
      logger.debug("camera pump pass failed", error);
    } finally {
      running = false;
    }
  };
  void tick();
  const timer = setInterval(() => void tick(), everyMs);
  return () => clearInterval(timer);
}

async function wanted(read: () => Promise<{ status: string; data?: string[] }>): Promise<string[]> {
  const answer = await read();
  return answer.status === "ok" ? (answer.data ?? []).filter((key) => !PUBLISHED_KEYS.has(key)) : [];
}

function pumpPictures(fetchedAtMs: Map<string, number>, nowMs: () => number = Date.now) {
  return async () => {
    const ids = await wanted(commands.cameraFramesWanted);
    for (const id of dueCameras(ids, fetchedAtMs, nowMs())) {
      const found = find(id);
      if (!found) continue;
      fetchedAtMs.set(id, nowMs());
      try {
        const adapter = await adapterFor(found.provider);
        const picture = await adapter?.snapshot(found.camera.externalId);
        if (picture) await commands.cameraFramePublish({ key: id, ...splitDataUri(picture.dataUri) });
      } catch {
        // The next pass tries again.
      }
    }
  };
}

async function pumpStreams() {
  const ids = await wanted(commands.cameraStreamsWanted);
  if (ids.length === 0) return;
  const plan = await currentLivePlan(readCameraSettings());
  if (!plan.live) return;
  const baseUrl = plan.baseUrl ?? null;
  for (const id of ids) {
    const found = find(id);
    if (!found) continue;
    try {
      const adapter = await adapterFor(found.provider);
      const source = await adapter?.streamSource(found.camera.externalId, found.camera.quality);
      if (!source) continue;
      const put = await commands.cameraStreamPut({
        name: id,
        url: source.url,
        insecureTls: source.insecureTls ?? true,
        baseUrl,
      });
      if (put.status !== "ok") continue;
      const status = await commands.cameraStreamStatus(baseUrl);
      await commands.cameraStreamMarkReady({ key: id, baseUrl: status.baseUrl });
    } catch {
      // The next pass tries again.
    }
  }
}

const publishJson = (key: string, value: unknown) =>
  commands.cameraFramePublish({
    key,
    contentType: "application/json",
    bodyBase64: toBase64(JSON.stringify(value)),
  });

/** Which cameras are online, and what each can do, for the devices that have no provider's secrets. */
async function publishStates() {
  const states: Record<string, boolean> = {};
  const marks: Record<string, CameraMarks> = {};
  for (const provider of readCameraSettings().providers) {
    try {
      const adapter = await adapterFor(provider);
      for (const camera of (await adapter?.listCameras()) ?? []) {
        states[camera.id] = camera.online;
        if (camera.capabilities)
          marks[camera.id] = { mic: camera.capabilities.mic, speaker: camera.capabilities.speaker };
      }
    } catch {
      // A provider that cannot be asked is left out.
    }
  }
  await publishJson(STATES_KEY, states);
  await publishJson(CAPABILITIES_KEY, marks);
}

/** Starts the pump's three passes; the answered function stops them. */
export function startCameraPump(): () => void {
  const stops = [
    every(PICTURES_EVERY_MS, pumpPictures(new Map())),
    every(STREAMS_EVERY_MS, pumpStreams),
    every(STATES_EVERY_MS, publishStates),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}
