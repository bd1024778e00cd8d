/**
 * The one road between the page and the native side. In the application's own windows it is the web
 * view's message handler; in a browser it is the headless host's HTTP interface.
 */

/** How both hosts answer every command. */
type Reply = { status: "ok"; data: unknown } | { status: "error"; error: unknown };

/** How both hosts deliver an event. */
interface Emitted {
  event: string;
  payload: unknown;
}

type Arguments = Record<string, unknown>;
type Send = (command: string, args: Arguments) => Promise<Reply>;

interface MessageHandler {
  postMessage(message: { key?: string; command: string; args: string }): Promise<string>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { tessaron?: MessageHandler } };
    /** Set by the desktop shell in the top frame only. It answers no message without it. */
    tessaronKey?: string;
    /** Called by the desktop shell with the JSON text of each event. */
    tessaronEmit?: (json: string) => void;
  }
}

const RECONNECT_DELAY_MS = 250;

const messageHandler = globalThis.window?.webkit?.messageHandlers?.tessaron;
const listeners = new Map<string, Set<(payload: never) => void>>();
let connection: Send | undefined;

/** True in the application's own windows, false in a browser. */
export const isDesktop = messageHandler !== undefined;

/**
 * Runs a named command. Resolves with its value, and rejects with its error value, or with an `Error`
 * when the native side could not be reached at all. Screens use `commands` from the bindings instead.
 */
export async function invoke<T>(command: string, args: Arguments = {}): Promise<T> {
  const reply = await connect()(command, args);
  if (reply.status === "error") throw reply.error;
  return reply.data as T;
}

/** Calls `listener` with the payload of each such event until the returned function is called. */
export function listen<T>(event: string, listener: (payload: T) => void): () => void {
  connect();
  // A wrapper of its own, so that one function may be subscribed twice.
  const subscription = (payload: T) => listener(payload);
  const subscriptions = listeners.get(event) ?? new Set();
  listeners.set(event, subscriptions.add(subscription));
  return () => {
    subscriptions.delete(subscription);
  };
}

function deliver(json: string): void {
  const { event, payload } = JSON.parse(json) as Emitted;
  for (const listener of [...(listeners.get(event) ?? [])]) {
    try {
      listener(payload as never);
    } catch (error) {
      reportError(error);
    }
  }
}

function connect(): Send {
  connection ??= messageHandler ? connectToDesktop(messageHandler) : connectToHeadlessHost();
  return connection;
}

function connectToDesktop(handler: MessageHandler): Send {
  window.tessaronEmit = deliver;
  return async (command, args) =>
    JSON.parse(await handler.postMessage({ key: window.tessaronKey, command, args: JSON.stringify(args) }));
}

function connectToHeadlessHost(): Send {
  const listening = openEventStream();
  return async (command, args) => {
    mirrorWindowCommand(command, args);
    // No command leaves before the stream is open, or the events it causes could be missed.
    await listening;
    const response = await fetch(`/invoke/${command}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(args),
    });
    if (!response.ok) throw new Error(`${command}: the host answered ${response.status}`);
    return response.json();
  };
}

/** Resolves when the first attempt has settled, so that a host that is away fails the calls. */
function openEventStream(): Promise<void> {
  return new Promise((settled) => {
    const stream = new EventSource("/events");
    stream.onmessage = (message) => deliver(message.data);
    stream.onopen = () => settled();
    stream.onerror = () => {
      stream.close();
      settled();
      reloadWhenHostReturns();
    };
  });
}

/** The stream ends when the application restarts, and a restart gives every window a fresh page. */
function reloadWhenHostReturns(): void {
  setTimeout(() => {
    const probe = new EventSource("/events");
    probe.onopen = () => location.reload();
    probe.onerror = () => {
      probe.close();
      reloadWhenHostReturns();
    };
  }, RECONNECT_DELAY_MS);
}

const pagesByLabel = new Map<string, Window>();

/** The headless host has no windows of its own: secondary windows open as browser pages. */
function mirrorWindowCommand(command: string, args: Arguments): void {
  if (command === "window_close") pagesByLabel.get(args.label as string)?.close();
  if (command !== "window_open") return;

  const { label, query } = args.window as { label: string; query: string };
  const existing = pagesByLabel.get(label);
  const page = existing && !existing.closed ? existing : window.open(`/?${query}`, label);
  page?.focus();
  if (page) pagesByLabel.set(label, page);
}
