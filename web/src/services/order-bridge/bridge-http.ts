// One exchange with the order bridge over HTTP: the road it takes, its time limit and its one retry when the
// bridge asks to be given time.

import { readBounded } from "@/base/bytes";
import { BridgeAnswerError, BridgeTimeoutError, errorFromAnswer } from "./bridge-errors";
import { attempt, type Shape } from "./shapes";
import { sleep, type Timers } from "./timers";

/** What a request waits for its answer. */
export const REQUEST_LIMIT_MS = 20_000;
/** What a menu publication or a picture upload waits. */
export const UPLOAD_LIMIT_MS = 180_000;
/** The longest wait that a 429's `retry-after` is granted. */
const MOST_RETRY_WAIT_MS = 30_000;

export interface BridgeHttpRequest {
  method: string;
  url: string;
  /** Names in lower case. */
  headers: Record<string, string>;
  body?: string | Uint8Array;
  timeoutMs: number;
  /** Aborted when the time limit has passed. */
  signal: AbortSignal;
}

export interface BridgeHttpResponse {
  status: number;
  /** Names in lower case. */
  headers: Record<string, string>;
  body: string;
}

/**
 * Carries one request and its answer. It follows no redirect: a session token or a device secret goes to the
 * bridge's own address and nowhere else, and a redirect is answered as the failure it is.
 */
export type BridgeTransport = (request: BridgeHttpRequest) => Promise<BridgeHttpResponse>;

/** Raw bytes with their own type, such as a picture. */
export class BinaryBody {
  constructor(
    readonly bytes: Uint8Array,
    readonly contentType: string,
  ) {}
}

export type RequestBody = BinaryBody | object;

export interface Exchange {
  method: string;
  url: string;
  body?: RequestBody;
  /** The bearer token; none for the requests that get one. */
  token?: string;
  limitMs?: number;
}

/** What a transport throws on a redirect, which it never follows. */
export const redirectRefused = () =>
  new Error("the ordering service answered with a redirect, which is not followed");

/** Answers larger than this are not read. */
const MOST_ANSWER_BYTES = 32 * 1024 * 1024;

/** The transport of a page that may reach the bridge itself: a browser's fetch, which follows no redirect. */
export const fetchTransport: BridgeTransport = async ({ method, url, headers, body, signal }) => {
  const response = await fetch(url, {
    method,
    headers,
    body: body as BodyInit | undefined,
    signal,
    redirect: "manual",
    credentials: "omit",
    cache: "no-store",
  });
  // A browser hides where a redirect leads and gives no status for it.
  if (response.type === "opaqueredirect") throw redirectRefused();
  const answerHeaders: Record<string, string> = {};
  response.headers.forEach((value, name) => {
    answerHeaders[name.toLowerCase()] = value;
  });
  return { status: response.status, headers: answerHeaders, body: await boundedText(response) };
};

async function boundedText(response: Response): Promise<string> {
  const reader = response.body?.getReader();
  if (!reader) return "";
  const whole = await readBounded(reader, MOST_ANSWER_BYTES);
  if (!whole) throw new Error("the ordering service's answer is too large to read");
  return new TextDecoder().decode(whole);
}

/** How long a 429 asks to wait: its `retry-after` in seconds when above 0, else a second; at most 30 s. */
export function retryWaitMs(retryAfter: string | undefined): number {
  const seconds = Number(retryAfter);
  return Number.isFinite(seconds) && seconds > 0 ? Math.min(seconds * 1000, MOST_RETRY_WAIT_MS) : 1000;
}

function requestOf({ method, url, body, token, limitMs = REQUEST_LIMIT_MS }: Exchange) {
  const headers: Record<string, string> = {};
  let sent: string | Uint8Array | undefined;
  if (body instanceof BinaryBody) {
    headers["content-type"] = body.contentType;
    sent = body.bytes;
  } else if (body !== undefined) {
    headers["content-type"] = "application/json";
    sent = JSON.stringify(body);
  }
  if (token !== undefined) headers.authorization = `Bearer ${token}`;
  return { method, url, headers, body: sent, timeoutMs: limitMs };
}

/** One send, bounded by its limit whether or not the transport keeps to the signal. */
async function sendWithin(
  transport: BridgeTransport,
  timers: Timers,
  request: Omit<BridgeHttpRequest, "signal">,
): Promise<BridgeHttpResponse> {
  const controller = new AbortController();
  let timer: unknown;
  const expired = new Promise<never>((_, fail) => {
    timer = timers.setTimeout(() => {
      controller.abort();
      fail(new BridgeTimeoutError(request.timeoutMs));
    }, request.timeoutMs);
  });
  try {
    return await Promise.race([transport({ ...request, signal: controller.signal }), expired]);
  } finally {
    timers.clearTimeout(timer);
  }
}

/**
 * Sends, waits out one 429 and sends once more, and answers the successful answer's body; a failure status
 * throws its `DeliveryApiError`, and no answer in time a `BridgeTimeoutError`.
 */
export async function exchange(transport: BridgeTransport, timers: Timers, call: Exchange): Promise<string> {
  const request = requestOf(call);
  let response = await sendWithin(transport, timers, request);
  if (response.status === 429) {
    await sleep(timers, retryWaitMs(response.headers["retry-after"]));
    response = await sendWithin(transport, timers, request);
  }
  if (response.status < 200 || response.status > 299) throw errorFromAnswer(response.status, response.body);
  return response.body;
}

/** The answer's JSON read by its shape; anything else throws a `BridgeAnswerError`. */
export function readAnswer<T>(body: string, shape: Shape<T>, what: string): T {
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    throw new BridgeAnswerError(`the ordering service's answer to ${what} is not JSON`);
  }
  const read = attempt(shape, parsed);
  if ("problem" in read) {
    throw new BridgeAnswerError(
      `the ordering service's answer to ${what} is not understood (${read.problem.message})`,
    );
  }
  return read.value;
}
