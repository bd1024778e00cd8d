// How an adapter reaches a camera: through the native side, which the web view needs for self-signed
// certificates, Digest and RTSP. What comes back is read here.

import { CommandError, unwrap } from "@/native/answer";
import { fromBase64 } from "@/native/base64";
import type { Answer, CameraHttpResponse, RtspResponse } from "@/native/bindings.gen";
import { commands } from "@/native/bindings.gen";

export interface HttpAsk {
  url: string;
  method?: string;
  headers?: [string, string][];
  body?: string;
  insecureTls?: boolean;
  timeoutMs?: number;
  username?: string;
  password?: string;
}

export interface RtspAsk {
  url: string;
  method: "OPTIONS" | "DESCRIBE";
  username?: string;
  password?: string;
  timeoutMs?: number;
}

/** A refusal is "camera request rejected"; an internal failure throws its own message. */
async function carried<T>(pending: Promise<Answer<T>>): Promise<T> {
  try {
    return await unwrap(pending);
  } catch (error) {
    if (error instanceof CommandError && error.rejection) throw new Error("camera request rejected");
    throw error;
  }
}

export function cameraHttp(ask: HttpAsk): Promise<CameraHttpResponse> {
  return carried(
    commands.cameraHttp({
      url: ask.url,
      method: ask.method ?? "GET",
      headers: ask.headers ?? [],
      body: ask.body ?? null,
      insecureTls: ask.insecureTls ?? false,
      timeoutMs: ask.timeoutMs ?? null,
      username: ask.username ?? null,
      password: ask.password ?? null,
    }),
  );
}

export function cameraRtsp(ask: RtspAsk): Promise<RtspResponse> {
  return carried(
    commands.cameraRtsp({
      url: ask.url,
      method: ask.method,
      username: ask.username ?? null,
      password: ask.password ?? null,
      timeoutMs: ask.timeoutMs ?? null,
    }),
  );
}

const SLICE_BYTES = 32_768;

/** The body as JSON; none for anything that does not read. */
export function jsonOf(answer: Pick<CameraHttpResponse, "bodyBase64">): unknown {
  try {
    const bytes = fromBase64(answer.bodyBase64);
    const decoder = new TextDecoder("utf-8", { fatal: true });
    let text = "";
    for (let at = 0; at < bytes.length; at += SLICE_BYTES) {
      text += decoder.decode(bytes.subarray(at, at + SLICE_BYTES), {
        stream: at + SLICE_BYTES < bytes.length,
      });
    }
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** An answer that is a web page is never a picture. */
export function isWebPage(answer: Pick<CameraHttpResponse, "contentType">): boolean {
  return (answer.contentType ?? "").toLowerCase().includes("text/html");
}

export interface Picture {
  dataUri: string;
  bytes: number;
}

export function pictureOf({
  contentType,
  bodyBase64,
}: Pick<CameraHttpResponse, "contentType" | "bodyBase64">): Picture {
  const type = (contentType ?? "").split(";")[0]?.trim() || "image/jpeg";
  return { dataUri: `data:${type};base64,${bodyBase64}`, bytes: Math.floor((bodyBase64.length * 3) / 4) };
}

/** A picture from an answer that is one: 200, and no web page. */
export function snapshotOf(answer: CameraHttpResponse): Picture | undefined {
  return answer.status === 200 && !isWebPage(answer) ? pictureOf(answer) : undefined;
}
