// The restreamer's commands, as the live view and the master's pump call them.

import type { CommandFailure } from "@/native/bindings.gen";
import { invoke } from "@/native/transport";
import { wrap } from "@/native/wrap";

export interface StreamRequest {
  /** The camera's id, which names its stream. */
  name: string;
  url: string;
  insecureTls: boolean;
  /** The restreamer to register with; none for this device's own. */
  baseUrl: string | null;
}

export interface RestreamerStatus {
  running: boolean;
  baseUrl: string;
  version?: string | null;
  message?: string | null;
  bundled: boolean;
}

export interface CameraStreamPlan {
  ready: boolean;
  wsUrl?: string | null;
}

export const streams = {
  put: (request: StreamRequest) => wrap<null, CommandFailure>(invoke("camera_stream_put", { request })),
  status: (baseUrl: string | null) =>
    wrap<RestreamerStatus, CommandFailure>(invoke("camera_stream_status", { baseUrl })),
  relay: (key: string) => wrap<CameraStreamPlan, CommandFailure>(invoke("camera_stream_relay", { key })),
  answer: (name: string, offer: string, baseUrl: string | null) =>
    wrap<string, CommandFailure>(invoke("camera_stream_answer", { name, offer, baseUrl })),
};

/** The failure's internal message; none for a refusal. */
export function internalMessage(failure: CommandFailure | string): string | undefined {
  if (typeof failure === "string") return failure || undefined;
  return failure.kind === "internal" ? failure.message || undefined : undefined;
}
