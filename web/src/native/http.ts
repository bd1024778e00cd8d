import { unwrap } from "./answer";
import { fromBase64, toBase64 } from "./base64";
import { commands } from "./bindings.gen";

export interface OutsideRequest {
  method?: string;
  headers?: Record<string, string>;
  body?: Uint8Array | string;
  timeoutMs?: number;
}

export interface OutsideResponse {
  status: number;
  ok: boolean;
  header(name: string): string | undefined;
  bodyBase64: string;
  text(): string;
}

/**
 * Asks an outside service through the native side, so neither CORS nor any cache is involved.
 * Every status is an answer; only getting none throws.
 */
export async function requestOutside(url: string, request: OutsideRequest = {}): Promise<OutsideResponse> {
  const { method = "GET", headers = {}, body, timeoutMs = 15_000 } = request;
  const bodyBase64 = body === undefined ? null : toBase64(body);
  const answer = await unwrap(commands.httpRequest({ method, url, headers, bodyBase64, timeoutMs }));
  return {
    status: answer.status,
    ok: answer.status >= 200 && answer.status < 300,
    header: (name) =>
      Object.entries(answer.headers).find(([key]) => key.toLowerCase() === name.toLowerCase())?.[1],
    bodyBase64: answer.bodyBase64,
    text: () => new TextDecoder().decode(fromBase64(answer.bodyBase64)),
  };
}
