// The kinds of camera source and what each knows: how to test it, list its cameras, fetch a still and name the
// stream that the restreamer pulls. Every request leaves through the native side (`requests.ts`).

import { t } from "@/i18n";
import { canonicalRtsp, parseRtspAddress, rtspAddressText } from "./address";
import { cameraHttp, cameraRtsp, type HttpAsk, isWebPage, jsonOf, type Picture, stillOf } from "./requests";
import { describeVideo } from "./sdp";
import type { CameraProvider, CameraQuality } from "./settings";

const tc = (key: string, values?: Record<string, unknown>) => t(`tessaron.cameras.${key}`, values);

export interface ConnectResult {
  ok: boolean;
  message: string;
  cameraCount?: number;
  console?: { name?: string; version?: string };
}

export interface CameraInfo {
  id: string;
  name: string;
  model?: string;
  online: boolean;
  fovDeg?: number;
  capabilities?: { hdr: boolean; mic: boolean; speaker: boolean; detects?: string[] };
}

export interface StreamSource {
  url: string;
  transport: "rtsp" | "rtsps";
  insecureTls: boolean;
}

export interface ProviderAdapter {
  connect(): Promise<ConnectResult>;
  listCameras(): Promise<CameraInfo[]>;
  snapshot(cameraId: string): Promise<Picture | undefined>;
  streamSource(cameraId: string, quality: CameraQuality): Promise<StreamSource | undefined>;
}

export interface ProviderField {
  key: string;
  labelKey: string;
  helpKey?: string;
  secret?: boolean;
  optional?: boolean;
}

export interface ProviderType {
  type: "unifi" | "rtsp";
  labelKey: string;
  summaryKey: string;
  listsCameras: boolean;
  fields: ProviderField[];
  tlsLabelKey: string;
  make(provider: CameraProvider, secret: string | undefined): ProviderAdapter;
}

const text = (value: unknown) => (typeof value === "string" ? value.trim() : "");

// ---- The console, which lists every camera adopted on it.

function consoleBase(host: string): string {
  return `https://${host
    .trim()
    .replace(/^https?:\/\//i, "")
    .replace(/\/$/, "")}/proxy/protect/integration/v1`;
}

export function isOnline(camera: Record<string, unknown>): boolean {
  if (typeof camera.isConnected === "boolean") return camera.isConnected;
  return typeof camera.state === "string" && camera.state.toUpperCase() === "CONNECTED";
}

function consoleCamera(entry: Record<string, unknown>): CameraInfo {
  const model = text(entry.type);
  const flags = entry.featureFlags as Record<string, unknown> | undefined;
  return {
    id: entry.id as string,
    name: text(entry.name) || model || "Camera",
    ...(model && { model }),
    online: isOnline(entry),
    ...(/G5\s*FLEX/i.test(model) && { fovDeg: 102 }),
    ...(typeof flags === "object" &&
      flags !== null && {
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

const objects = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((each) => typeof each === "object" && each !== null) : [];

const STREAM_ORDER: Record<CameraQuality, string[]> = {
  low: ["low", "medium", "high"],
  high: ["high", "medium", "low"],
};

function consoleAdapter(provider: CameraProvider, secret: string | undefined): ProviderAdapter {
  const base = consoleBase(provider.host);
  const ask = (path: string, details: Partial<HttpAsk> = {}) =>
    cameraHttp({
      url: base + path,
      insecureTls: provider.insecureTls,
      ...details,
      headers: [
        ["X-API-Key", secret ?? ""],
        ...(details.headers ?? [["Accept", "application/json"]]),
        ...(details.body ? ([["Content-Type", "application/json"]] as [string, string][]) : []),
      ],
    });
  const cameraPath = (id: string) => `/cameras/${encodeURIComponent(id)}`;

  async function aboutConsole(): Promise<ConnectResult["console"]> {
    const [nvrs, meta] = await Promise.all([
      ask("/nvrs").then(jsonOf, () => undefined),
      ask("/meta/info").then(jsonOf, () => undefined),
    ]);
    const nvr = (Array.isArray(nvrs) ? nvrs[0] : nvrs) as Record<string, unknown> | undefined;
    const name = text(nvr?.name);
    const version = text((meta as Record<string, unknown> | undefined)?.applicationVersion);
    return name || version ? { ...(name && { name }), ...(version && { version }) } : undefined;
  }

  return {
    async connect() {
      if (!secret) return { ok: false, message: tc("unifi_no_key") };
      let answer: Awaited<ReturnType<typeof ask>>;
      try {
        answer = await ask("/cameras");
      } catch (error) {
        return { ok: false, message: (error as Error).message };
      }
      const { status } = answer;
      if (isWebPage(answer)) return { ok: false, message: tc("unifi_web_page") };
      if (status === 401 || status === 403) return { ok: false, message: tc("unifi_key_rejected") };
      if (status === 404) return { ok: false, message: tc("unifi_no_api") };
      if (status >= 500) return { ok: false, message: tc("unifi_server_error", { status }) };
      const listed = jsonOf(answer);
      if (!Array.isArray(listed)) return { ok: false, message: tc("unifi_unexpected", { status }) };
      const cameras = objects(listed);
      const online = cameras.filter(isOnline).length;
      const message =
        cameras.length === 0
          ? tc("unifi_connected_none")
          : tc("unifi_connected", { count: cameras.length, online });
      const about = await aboutConsole();
      return { ok: true, message, cameraCount: cameras.length, ...(about && { console: about }) };
    },
    async listCameras() {
      const answer = await ask("/cameras");
      return objects(jsonOf(answer))
        .filter((entry) => typeof entry.id === "string")
        .map(consoleCamera);
    },
    async snapshot(cameraId) {
      return stillOf(await ask(`${cameraPath(cameraId)}/snapshot`, { headers: [["Accept", "image/jpeg"]] }));
    },
    async streamSource(cameraId, quality) {
      const path = `${cameraPath(cameraId)}/rtsps-stream`;
      let streams = jsonOf(await ask(path)) as Record<string, unknown> | undefined;
      const wanted = quality === "low" ? ["low", "medium"] : ["high"];
      if (!wanted.some((key) => text(streams?.[key]))) {
        const qualities = quality === "low" ? ["high", "low"] : ["high"];
        const again = await ask(path, { method: "POST", body: JSON.stringify({ qualities }) }).then(
          jsonOf,
          () => undefined,
        );
        if (again !== undefined) streams = again as Record<string, unknown>;
      }
      const url = STREAM_ORDER[quality].map((key) => text(streams?.[key])).find(Boolean);
      if (!url) return undefined;
      return {
        url,
        transport: url.startsWith("rtsps://") ? "rtsps" : "rtsp",
        insecureTls: provider.insecureTls,
      };
    },
  };
}

// ---- One camera by its stream address.

function rtspAdapter(provider: CameraProvider, secret: string | undefined): ProviderAdapter {
  const address = parseRtspAddress(provider.settings.url ?? "");
  const username = provider.settings.username?.trim() || address?.username;
  const password = secret || address?.password;
  const snapshotUrl = provider.settings.snapshotUrl?.trim();
  const credentials = { username: username ?? null, password: password ?? null };

  return {
    async connect() {
      if (!provider.settings.url?.trim()) return { ok: false, message: tc("rtsp_no_url") };
      if (!address) return { ok: false, message: tc("rtsp_not_address") };
      let answer: Awaited<ReturnType<typeof cameraRtsp>>;
      try {
        answer = await cameraRtsp({ url: canonicalRtsp(address), method: "DESCRIBE", ...credentials });
      } catch (error) {
        return { ok: false, message: (error as Error).message };
      }
      const { status } = answer;
      if (status === 401 || status === 403)
        return { ok: false, message: tc(username || secret ? "rtsp_rejected" : "rtsp_wants_login") };
      if (status === 404) return { ok: false, message: tc("rtsp_no_stream", { path: address.path }) };
      if (status !== 200)
        return { ok: false, message: tc("rtsp_status", { answer: `${status} ${answer.reason}`.trim() }) };
      const video = describeVideo(answer.body);
      const sentences = [
        tc(answer.authenticated ? "rtsp_connected_login" : "rtsp_connected", { host: address.host }),
      ];
      if (video.codec)
        sentences.push(
          video.dimensions
            ? tc("rtsp_streams_at", { codec: video.codec, dimensions: video.dimensions })
            : tc("rtsp_streams", { codec: video.codec }),
        );
      if (video.codec && video.codec !== "H.264") sentences.push(tc("rtsp_not_h264"));
      if (!snapshotUrl) sentences.push(tc("rtsp_no_snapshot"));
      return { ok: true, message: sentences.join(" "), cameraCount: 1 };
    },
    async listCameras() {
      if (!address) return [];
      const online = await cameraRtsp({
        url: canonicalRtsp(address),
        method: "OPTIONS",
        ...credentials,
        timeoutMs: 2500,
      }).then(
        (answer) => answer.status === 200 || answer.status === 401,
        () => false,
      );
      return [{ id: provider.id, name: provider.name.trim() || address.host, online }];
    },
    async snapshot() {
      if (!snapshotUrl) return undefined;
      return stillOf(
        await cameraHttp({
          url: snapshotUrl,
          headers: [["Accept", "image/jpeg,image/*"]],
          insecureTls: provider.insecureTls,
          ...credentials,
        }),
      );
    },
    async streamSource() {
      if (!address) return undefined;
      return {
        url: rtspAddressText(address, { username, password }),
        transport: address.scheme,
        insecureTls: provider.insecureTls,
      };
    },
  };
}

export const PROVIDER_TYPES: readonly ProviderType[] = [
  {
    type: "unifi",
    labelKey: "tessaron.cameras.type_unifi",
    summaryKey: "tessaron.cameras.type_unifi_summary",
    listsCameras: true,
    fields: [
      { key: "host", labelKey: "tessaron.cameras.field_host" },
      {
        key: "apiKey",
        labelKey: "tessaron.cameras.field_api_key",
        helpKey: "tessaron.cameras.field_api_key_help",
        secret: true,
      },
    ],
    tlsLabelKey: "tessaron.cameras.tls_unifi",
    make: consoleAdapter,
  },
  {
    type: "rtsp",
    labelKey: "tessaron.cameras.type_rtsp",
    summaryKey: "tessaron.cameras.type_rtsp_summary",
    listsCameras: false,
    fields: [
      { key: "url", labelKey: "tessaron.cameras.field_url", helpKey: "tessaron.cameras.field_url_help" },
      { key: "username", labelKey: "tessaron.cameras.field_username", optional: true },
      { key: "password", labelKey: "tessaron.cameras.field_password", secret: true, optional: true },
      {
        key: "snapshotUrl",
        labelKey: "tessaron.cameras.field_snapshot_url",
        helpKey: "tessaron.cameras.field_snapshot_url_help",
        optional: true,
      },
    ],
    tlsLabelKey: "tessaron.cameras.tls_rtsp",
    make: rtspAdapter,
  },
];

export const providerType = (type: string) => PROVIDER_TYPES.find((each) => each.type === type);

/** The adapter of a provider with this device's secret; none for a kind this build does not have. */
export function adapterFor(
  provider: CameraProvider,
  secret: string | undefined,
): ProviderAdapter | undefined {
  return providerType(provider.type)?.make(provider, secret);
}

export const fieldValue = (provider: CameraProvider, key: string) =>
  (key === "host" ? provider.host : provider.settings[key]) ?? "";

/** The fields that must be filled before the provider can be tested. */
export function missingFields(provider: CameraProvider): ProviderField[] {
  return (providerType(provider.type)?.fields ?? []).filter(
    (field) => !field.optional && !field.secret && fieldValue(provider, field.key).trim() === "",
  );
}
