// A console that lists every camera adopted on it, reached through its local integration API with an API key.

import type { CameraProvider } from "@/domain/cameras/settings";
import { failureText } from "@/domain/failures";
import { asFields, asList, asText } from "@/domain/json-readers";
import { type CameraInfo, type ConnectResult, type ProviderAdapter, providerText as text } from "./adapter";
import { cameraHttp, type HttpAsk, isWebPage, jsonOf, snapshotOf } from "./requests";

function consoleBase(host: string): string {
  const bare = host
    .trim()
    .replace(/^https?:\/\//i, "")
    .replace(/\/$/, "");
  return `https://${bare}/proxy/protect/integration/v1`;
}

function isOnline(camera: Record<string, unknown>): boolean {
  if (typeof camera.isConnected === "boolean") return camera.isConnected;
  return typeof camera.state === "string" && camera.state.toUpperCase() === "CONNECTED";
}

function cameraOf(listed: unknown): CameraInfo | undefined {
  const camera = asFields(listed);
  if (typeof camera.id !== "string") return undefined;
  const type = asText(camera.type)?.trim();
  const flags = camera.featureFlags === undefined ? undefined : asFields(camera.featureFlags);
  return {
    id: camera.id,
    name: asText(camera.name)?.trim() || type || "Camera",
    ...(type && { model: type }),
    online: isOnline(camera),
    ...(type && /G5\s*FLEX/i.test(type) && { fovDeg: 102 }),
    ...(flags && {
      capabilities: {
        hdr: flags.hasHdr === true,
        mic: flags.hasMic === true,
        speaker: flags.hasSpeaker === true,
        ...(Array.isArray(flags.smartDetectTypes) && {
          detects: flags.smartDetectTypes.filter((kind): kind is string => typeof kind === "string"),
        }),
      },
    }),
  };
}

const ORDER = { low: ["low", "medium", "high"], high: ["high", "medium", "low"] } as const;

function streamUrlOf(streams: unknown, quality: "low" | "high"): string | undefined {
  const fields = asFields(streams);
  for (const name of ORDER[quality]) {
    const url = asText(fields[name]);
    if (url) return url;
  }
  return undefined;
}

function hasAsked(streams: unknown, quality: "low" | "high"): boolean {
  const fields = asFields(streams);
  return quality === "low"
    ? Boolean(asText(fields.low) || asText(fields.medium))
    : Boolean(asText(fields.high));
}

export function unifiAdapter(provider: CameraProvider, secret: string | undefined): ProviderAdapter {
  const base = consoleBase(provider.host);
  const ask = (path: string, extra: Partial<HttpAsk> = {}) =>
    cameraHttp({
      url: base + path,
      insecureTls: provider.insecureTls,
      ...extra,
      headers: [
        ["X-API-Key", secret ?? ""],
        ...(extra.headers ?? [["Accept", "application/json"] as [string, string]]),
        ...(extra.body === undefined ? [] : [["Content-Type", "application/json"] as [string, string]]),
      ],
    });
  const cameraPath = (id: string) => `/cameras/${encodeURIComponent(id)}`;

  async function consoleInfo(): Promise<ConnectResult["console"]> {
    const [nvrs, meta] = await Promise.allSettled([ask("/nvrs"), ask("/meta/info")]);
    const nvr = nvrs.status === "fulfilled" ? jsonOf(nvrs.value) : undefined;
    const info = meta.status === "fulfilled" ? jsonOf(meta.value) : undefined;
    const name = asText(asFields(Array.isArray(nvr) ? nvr[0] : nvr).name);
    const version = asText(asFields(info).applicationVersion);
    return name || version ? { ...(name && { name }), ...(version && { version }) } : undefined;
  }

  return {
    async connect() {
      if (!secret) return { ok: false, message: text("unifi_no_key") };
      let answer: Awaited<ReturnType<typeof cameraHttp>>;
      try {
        answer = await ask("/cameras");
      } catch (error) {
        return { ok: false, message: failureText(error) };
      }
      const { status } = answer;
      if (isWebPage(answer)) return { ok: false, message: text("unifi_web_page") };
      if (status === 401 || status === 403) return { ok: false, message: text("unifi_rejected_key") };
      if (status === 404) return { ok: false, message: text("unifi_no_api") };
      if (status >= 500) return { ok: false, message: text("unifi_server_error", { status }) };
      const listed = jsonOf(answer);
      if (!Array.isArray(listed)) return { ok: false, message: text("unifi_unexpected", { status }) };
      const online = listed.filter((camera) => isOnline(asFields(camera))).length;
      const message =
        listed.length === 0
          ? text("unifi_connected_empty")
          : text("unifi_connected", { count: listed.length, online });
      const found = await consoleInfo().catch(() => undefined);
      return { ok: true, message, cameraCount: listed.length, ...(found && { console: found }) };
    },
    async listCameras() {
      const listed = jsonOf(await ask("/cameras"));
      return asList(listed)
        .map(cameraOf)
        .filter((camera): camera is CameraInfo => camera !== undefined);
    },
    async snapshot(cameraId) {
      return snapshotOf(
        await ask(`${cameraPath(cameraId)}/snapshot`, { headers: [["Accept", "image/jpeg"]] }),
      );
    },
    async streamSource(cameraId, quality) {
      const path = `${cameraPath(cameraId)}/rtsps-stream`;
      let streams = jsonOf(await ask(path));
      if (!hasAsked(streams, quality)) {
        const qualities = quality === "low" ? ["high", "low"] : ["high"];
        const made = jsonOf(await ask(path, { method: "POST", body: JSON.stringify({ qualities }) }));
        if (made !== undefined) streams = made;
      }
      const url = streamUrlOf(streams, quality);
      if (!url) return undefined;
      return {
        url,
        transport: url.startsWith("rtsps://") ? "rtsps" : "rtsp",
        insecureTls: provider.insecureTls,
      };
    },
  };
}
