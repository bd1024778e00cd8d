// The road to the bridge through the native HTTP relay, which knows no CORS. It is told to follow no redirect,
// so that a token or the device's secret reaches the bridge's own address and no other host.

import { unwrap } from "@/native/answer";
import { fromBase64, toBase64 } from "@/native/base64";
import { commands, type HttpRequest, type HttpResponse } from "@/native/bindings.gen";
import { type BridgeTransport, redirectRefused } from "./bridge-http";

/** The relay command, passed in so that a test can answer for it. */
export type HttpRelay = (request: HttpRequest) => Promise<HttpResponse>;

const nativeRelay: HttpRelay = (request) => unwrap(commands.httpRequest(request));

export function relayTransport(relay: HttpRelay = nativeRelay): BridgeTransport {
  return async ({ method, url, headers, body, timeoutMs }) => {
    const answer = await relay({
      method,
      url,
      headers,
      bodyBase64: body === undefined ? null : toBase64(body),
      timeoutMs,
      followRedirects: false,
    });
    if (answer.status >= 300 && answer.status < 400 && answer.headers.location !== undefined)
      throw redirectRefused();
    return {
      status: answer.status,
      headers: answer.headers,
      body: new TextDecoder().decode(fromBase64(answer.bodyBase64)),
    };
  };
}

/** The bridge's transport in this application's windows. */
export const nativeTransport: BridgeTransport = relayTransport();
