// A single camera addressed by its RTSP URL. It lists itself, shows a picture only through its snapshot URL,
// and names its own stream.

import {
  addressWithCredentials,
  canonicalAddress,
  parseRtspAddress,
} from "@/domain/cameras/providers/rtsp-address";
import type { CameraProvider } from "@/domain/cameras/settings";
import { failureText } from "@/domain/failures";
import { type ConnectResult, type ProviderAdapter, providerText as text } from "./adapter";
import { cameraHttp, cameraRtsp, snapshotOf } from "./requests";

const OPTIONS_TIMEOUT_MS = 2500;

export interface StreamDescription {
  codec?: string;
  /** "640×480". */
  dimensions?: string;
}

/** The video codec and size that an SDP description names; the last match wins. */
export function readDescription(sdp: string): StreamDescription {
  const found: StreamDescription = {};
  let video = false;
  let payload: string | undefined;
  for (const line of sdp.split(/\r?\n/)) {
    if (line.startsWith("m=")) {
      video = line.startsWith("m=video");
      payload = line.split(/\s+/)[3];
      continue;
    }
    if (!video) continue;
    const rtpmap = /^a=rtpmap:(\d+)\s+([^/\s]+)/.exec(line);
    if (rtpmap && (payload === undefined || rtpmap[1] === payload)) {
      const name = rtpmap[2] as string;
      const lower = name.toLowerCase();
      found.codec = lower === "h264" ? "H.264" : lower === "h265" || lower === "hevc" ? "H.265" : name;
    }
    const size = /^a=x-dimensions[:=]\s*(\d+),(\d+)/.exec(line);
    if (size) found.dimensions = `${size[1]}×${size[2]}`;
  }
  return found;
}

export function rtspAdapter(provider: CameraProvider, secret: string | undefined): ProviderAdapter {
  const address = parseRtspAddress(provider.settings.url ?? "");
  const username = provider.settings.username?.trim() || address?.username;
  const password = secret ?? address?.password;
  const snapshotUrl = provider.settings.snapshotUrl?.trim();

  async function connect(): Promise<ConnectResult> {
    if (!provider.settings.url?.trim()) return { ok: false, message: text("rtsp_no_url") };
    if (!address) return { ok: false, message: text("rtsp_not_an_address") };
    let answer: Awaited<ReturnType<typeof cameraRtsp>>;
    try {
      answer = await cameraRtsp({ url: canonicalAddress(address), method: "DESCRIBE", username, password });
    } catch (error) {
      return { ok: false, message: failureText(error) };
    }
    if (answer.status === 401 || answer.status === 403) {
      return { ok: false, message: text(username || secret ? "rtsp_rejected" : "rtsp_wants_login") };
    }
    if (answer.status === 404) return { ok: false, message: text("rtsp_no_stream", { path: address.path }) };
    if (answer.status !== 200) {
      return { ok: false, message: text("rtsp_answered", { status: answer.status, reason: answer.reason }) };
    }
    const { codec, dimensions } = readDescription(answer.body);
    const sentences = [
      text(answer.authenticated ? "rtsp_connected_accepted" : "rtsp_connected", { host: address.host }),
      ...(codec ? [text(dimensions ? "rtsp_streams_at" : "rtsp_streams", { codec, dimensions })] : []),
      ...(codec && codec !== "H.264" ? [text("rtsp_not_h264")] : []),
      ...(snapshotUrl ? [] : [text("rtsp_no_snapshot")]),
    ];
    return { ok: true, cameraCount: 1, message: sentences.join(" ") };
  }

  return {
    connect,
    async listCameras() {
      if (!address) return [];
      let online = false;
      try {
        const answer = await cameraRtsp({
          url: canonicalAddress(address),
          method: "OPTIONS",
          username,
          password,
          timeoutMs: OPTIONS_TIMEOUT_MS,
        });
        online = answer.status === 200 || answer.status === 401;
      } catch {
        online = false;
      }
      return [{ id: provider.id, name: provider.name.trim() || address.host, online }];
    },
    async snapshot() {
      if (!snapshotUrl) return undefined;
      const answer = await cameraHttp({
        url: snapshotUrl,
        headers: [["Accept", "image/jpeg,image/*"]],
        insecureTls: provider.insecureTls,
        username,
        password,
      });
      return snapshotOf(answer);
    },
    async streamSource() {
      if (!address) return undefined;
      return {
        url: addressWithCredentials(address, username, password),
        transport: address.scheme,
        insecureTls: provider.insecureTls,
      };
    },
  };
}
