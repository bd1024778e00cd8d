// The bridge venue's order stream: a WebSocket that says when the bridge is connected to the platforms, after
// which a snapshot of the orders is taken and the messages that came meanwhile follow it in order. It never
// throws: it reconnects, with a growing wait, until it is closed or told that the venue is out of its scope.

import type { BridgeOrder, StreamMessage } from "./bridge-order";
import { streamMessage } from "./bridge-order";
import { attempt } from "./shapes";
import type { Timers } from "./timers";

export type StreamState =
  "connecting" | "authenticating" | "live" | "reconnecting" | "out_of_scope" | "closed";

/** The part of a browser's WebSocket that the stream uses. */
export interface StreamSocket {
  readonly readyState: number;
  send(data: string): void;
  close(code?: number, reason?: string): void;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: { code: number }) => void) | null;
  onerror: ((event: unknown) => void) | null;
}

export type OpenSocket = (url: string) => StreamSocket;

export const openBrowserSocket: OpenSocket = (url) => new WebSocket(url) as unknown as StreamSocket;

export interface StreamCallbacks {
  onSnapshot(orders: BridgeOrder[]): void;
  onEvent(message: StreamMessage): void;
  onStateChange(state: StreamState): void;
}

export interface StreamSetup {
  baseUrl: string;
  venueId: string;
  /** The session token, when the bridge is to be told who this is. */
  token?: () => Promise<string>;
  /** A fresh token after the bridge refused the last one; its failure is left to the next connection. */
  refreshToken?: () => Promise<unknown>;
  /** The orders of the venue now. */
  snapshot: () => Promise<BridgeOrder[]>;
  openSocket: OpenSocket;
  timers: Timers;
}

export const HEARTBEAT_MS = 20_000;
/** Once the bridge has answered a ping, this long without a frame is a dead socket. */
const SILENCE_LIMIT_MS = 2.5 * HEARTBEAT_MS;
const FIRST_WAIT_MS = 1_000;
const LONGEST_WAIT_MS = 15_000;

const OPEN = 1;
/** The venue is not, or no longer, this device's: reconnecting cannot help. */
const OUT_OF_SCOPE = 4403;
/** The session was refused: a fresh one may help. */
const SESSION_REFUSED = 4401;

/** The stream's address: the bridge's, over the matching WebSocket scheme. */
function streamUrl(baseUrl: string, venueId: string): string {
  const url = baseUrl.replace(/^http(s?):/i, (_, secure: string) => `ws${secure}:`);
  return `${url}/ws?venueId=${encodeURIComponent(venueId)}`;
}

export function connectOrderStream(setup: StreamSetup, callbacks: StreamCallbacks): { close: () => void } {
  const stream = new OrderStream(setup, callbacks);
  stream.connect();
  return { close: () => stream.close() };
}

class OrderStream {
  private socket: StreamSocket | undefined;
  private stopped = false;
  private waitMs = FIRST_WAIT_MS;
  private reconnectTimer: unknown;
  private reconnecting = false;
  private heartbeat: unknown;
  private live = false;
  private buffered: StreamMessage[] = [];
  private lastFrameAt = 0;
  private answersPings = false;

  constructor(
    private readonly setup: StreamSetup,
    private readonly callbacks: StreamCallbacks,
  ) {}

  connect(): void {
    if (this.stopped) return;
    this.report("connecting");
    const { timers } = this.setup;
    const socket = this.setup.openSocket(streamUrl(this.setup.baseUrl, this.setup.venueId));
    this.socket = socket;
    this.live = false;
    this.buffered = [];
    this.answersPings = false;
    this.lastFrameAt = timers.now();
    this.stopHeartbeat();
    this.heartbeat = timers.setInterval(() => this.tick(socket), HEARTBEAT_MS);

    socket.onopen = () => {
      if (socket !== this.socket) return;
      const { token } = this.setup;
      if (!token) return;
      this.report("authenticating");
      token().then(
        (sessionToken) => {
          if (socket === this.socket && socket.readyState === OPEN) {
            socket.send(JSON.stringify({ type: "auth", sessionToken }));
          }
        },
        () => {
          if (socket === this.socket) socket.close();
        },
      );
    };
    socket.onmessage = ({ data }) => {
      if (socket === this.socket) this.received(socket, data);
    };
    socket.onclose = ({ code }) => {
      if (socket === this.socket) this.lost(code);
    };
    // A failed socket is closed too, and its close says what to do.
    socket.onerror = () => {};
  }

  close(): void {
    this.stopped = true;
    this.stopHeartbeat();
    this.setup.timers.clearTimeout(this.reconnectTimer);
    const socket = this.socket;
    this.socket = undefined;
    this.report("closed");
    socket?.close();
  }

  private received(socket: StreamSocket, data: unknown): void {
    this.lastFrameAt = this.setup.timers.now();
    if (data === "pong") {
      this.answersPings = true;
      return;
    }
    const message = typeof data === "string" ? readMessage(data) : undefined;
    if (!message) return;
    if (message.type === "connection.state" && message.connected) this.takeSnapshot(socket);
    else if (this.live) this.deliver(message);
    else this.buffered.push(message);
  }

  private takeSnapshot(socket: StreamSocket): void {
    this.setup.snapshot().then(
      (orders) => {
        if (socket !== this.socket) return;
        this.waitMs = FIRST_WAIT_MS;
        this.live = true;
        this.report("live");
        this.guarded(() => this.callbacks.onSnapshot(orders));
        const buffered = this.buffered;
        this.buffered = [];
        for (const message of buffered) this.deliver(message);
      },
      () => {
        if (socket === this.socket) socket.close();
      },
    );
  }

  private tick(socket: StreamSocket): void {
    if (socket !== this.socket || socket.readyState !== OPEN) return;
    if (this.answersPings && this.setup.timers.now() - this.lastFrameAt > SILENCE_LIMIT_MS) {
      socket.onopen = socket.onmessage = socket.onclose = socket.onerror = null;
      socket.close();
      this.lost(undefined);
      return;
    }
    socket.send("ping");
  }

  /** The current socket went without being asked to. */
  private lost(code: number | undefined): void {
    this.stopHeartbeat();
    this.socket = undefined;
    if (code === OUT_OF_SCOPE) {
      this.stopped = true;
      this.report("out_of_scope");
      return;
    }
    if (this.reconnecting || this.stopped) return;
    this.reconnecting = true;
    this.report("reconnecting");
    const refreshed =
      code === SESSION_REFUSED && this.setup.refreshToken ? this.setup.refreshToken() : undefined;
    Promise.resolve(refreshed)
      .catch(() => {})
      .then(() => {
        if (this.stopped) return;
        const waitMs = this.waitMs;
        this.waitMs = Math.min(this.waitMs * 2, LONGEST_WAIT_MS);
        this.reconnectTimer = this.setup.timers.setTimeout(() => {
          this.reconnecting = false;
          this.connect();
        }, waitMs);
      });
  }

  private stopHeartbeat(): void {
    this.setup.timers.clearInterval(this.heartbeat);
    this.heartbeat = undefined;
  }

  private deliver(message: StreamMessage): void {
    this.guarded(() => this.callbacks.onEvent(message));
  }

  private report(state: StreamState): void {
    this.guarded(() => this.callbacks.onStateChange(state));
  }

  /** What a listener does wrong stays with it: the stream goes on. */
  private guarded(call: () => void): void {
    try {
      call();
    } catch (error) {
      queueMicrotask(() => {
        throw error;
      });
    }
  }
}

/** A frame as a stream message; nothing when it is not JSON or not a message the stream carries. */
export function readMessage(frame: string): StreamMessage | undefined {
  let parsed: unknown;
  try {
    parsed = JSON.parse(frame);
  } catch {
    return undefined;
  }
  const read = attempt(streamMessage, parsed);
  return "value" in read ? read.value : undefined;
}
