// The two ways a camera is reached: HTTP and RTSP requests that the native side carries, since the web view can
// reach neither a self-signed console nor a raw RTSP port. Both throw the native side's own words.

import { CommandError, errorMessage, unwrap } from "@/native/answer";
import { fromBase64 } from "@/native/base64";
import {
  type CameraHttpRequest,
  type CameraHttpResponse,
  commands,
  type RtspRequest,
  type RtspResponse,
} from "@/native/bindings.gen";

function failure(error: unknown): Error {
  const refused = error instanceof CommandError && error.rejection !== undefined;
  return new Error(refused ? "camera request rejected" : errorMessage(error, "camera request rejected"));
}

export type HttpAsk = Pick<CameraHttpRequest, "url"> & Partial<CameraHttpRequest>;

export async function cameraHttp(ask: HttpAsk): Promise<CameraHttpResponse> {
  const request: CameraHttpRequest = {
    method: "GET",
    headers: [],
    body: null,
    insecureTls: false,
    timeoutMs: null,
    username: null,
    password: null,
    ...ask,
  };
  try {
    return await unwrap(commands.cameraHttp(request));
  } catch (error) {
    throw failure(error);
  }
}

export async function cameraRtsp(ask: Pick<RtspRequest, "url" | "method"> & Partial<RtspRequest>) {
  const request: RtspRequest = { username: null, password: null, timeoutMs: null, ...ask };
  try {
    return await unwrap<RtspResponse>(commands.cameraRtsp(request));
  } catch (error) {
    throw failure(error);
  }
}

/** An answer that is a web page is never a picture nor an API's answer. */
export const isWebPage = (answer: CameraHttpResponse) => /text\/html/i.test(answer.contentType ?? "");

/** The body read as JSON; none when it does not read. */
export function jsonOf(answer: CameraHttpResponse): unknown {
  try {
    return JSON.parse(new TextDecoder().decode(fromBase64(answer.bodyBase64)));
  } catch {
    return undefined;
  }
}

export interface Picture {
  dataUri: string;
  bytes: number;
}

export function pictureOf(answer: CameraHttpResponse): Picture {
  const type = answer.contentType?.split(";", 1)[0]?.trim() || "image/jpeg";
  return {
    dataUri: `data:${type};base64,${answer.bodyBase64}`,
    bytes: Math.floor((answer.bodyBase64.length * 3) / 4),
  };
}

/** The still of a 200 answer that is no web page. */
export const stillOf = (answer: CameraHttpResponse) =>
  answer.status === 200 && !isWebPage(answer) ? pictureOf(answer) : undefined;
