// Hearing scanners that type: bursts of keys too fast for a person, and codes pasted into the window.

import type { Terminator } from "./settings";

export interface ScanDiagnostic {
  transport: "wedge" | "serial" | "paste";
  length: number;
  /** From the first key to the last; keyboard only. */
  elapsedMs?: number;
  /** The longest pause between two keys; keyboard only. */
  maxGapMs?: number;
  terminatedBy: "enter" | "tab" | "idle" | "overflow" | "cr" | "lf" | "crlf";
  nonAscii: boolean;
  /** As read from the port; serial only. */
  bytes?: number[];
}

export interface Scan {
  text: string;
  diagnostic: ScanDiagnostic;
}

const MAX_SCAN_LENGTH = 4096;
/** No person types eight keys this evenly. */
const SCAN_MIN_LENGTH = 8;
const SCAN_MAX_GAP_MS = 50;
/** With a terminator set, a busy machine must not split a scan by a pause. */
const IDLE_FLOOR_MS = 1500;

const hasNonAscii = (text: string) => /[^\x20-\x7e]/.test(text);

/** Someone typing is no scan. */
export function isPlausible({ text, diagnostic }: Scan): boolean {
  if (diagnostic.transport !== "wedge") return text.length > 0;
  const terminated = diagnostic.terminatedBy === "enter" || diagnostic.terminatedBy === "tab";
  return text.length >= SCAN_MIN_LENGTH && (terminated || (diagnostic.maxGapMs ?? 0) <= SCAN_MAX_GAP_MS);
}

/** Inputs that are switches, buttons or pickers take no typed text, so a scan aimed at one is still a scan. */
const KEYLESS_INPUTS = new Set([
  "button",
  "checkbox",
  "color",
  "file",
  "image",
  "radio",
  "range",
  "reset",
  "submit",
]);

function isField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target instanceof HTMLInputElement) return !KEYLESS_INPUTS.has(target.type);
  return target instanceof HTMLTextAreaElement || target.isContentEditable;
}

export interface CaptureOptions {
  terminator: Terminator;
  idleMs: number;
  keyboard: boolean;
  paste: boolean;
  /** Takes keys and pastes aimed at text fields too. */
  inFields?: boolean;
  onScan(scan: Scan): void;
  /** Answers whether the paste was of use, so that it does not land where the focus is as well. */
  onPaste?(scan: Scan): boolean;
  /** How many characters of a scan have arrived so far; nothing once it is over or looks typed. */
  onProgress?(count: number | undefined): void;
}

/** Listens on the whole window, ahead of the focused control. Answers how to stop. */
export function captureScans(options: CaptureOptions): () => void {
  const { terminator, idleMs, inFields = false } = options;
  const terminatorKey = terminator === "enter" ? "Enter" : terminator === "tab" ? "Tab" : undefined;
  let buffer = "";
  let firstAt = 0;
  let lastAt = 0;
  let maxGap = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;

  function end(terminatedBy: ScanDiagnostic["terminatedBy"]) {
    clearTimeout(timer);
    const text = buffer;
    const diagnostic: ScanDiagnostic = {
      transport: "wedge",
      length: text.length,
      elapsedMs: Math.round(lastAt - firstAt),
      maxGapMs: Math.round(maxGap),
      terminatedBy,
      nonAscii: hasNonAscii(text),
    };
    buffer = "";
    maxGap = 0;
    options.onProgress?.(undefined);
    if (text) options.onScan({ text, diagnostic });
  }

  function append(character: string) {
    const now = performance.now();
    if (buffer) maxGap = Math.max(maxGap, now - lastAt);
    else firstAt = now;
    lastAt = now;
    buffer += character;
    if (buffer.length >= MAX_SCAN_LENGTH) return end("overflow");
    options.onProgress?.(
      buffer.length >= SCAN_MIN_LENGTH && maxGap <= SCAN_MAX_GAP_MS ? buffer.length : undefined,
    );
    clearTimeout(timer);
    const wait = terminatorKey ? Math.max(idleMs, IDLE_FLOOR_MS) : idleMs;
    timer = setTimeout(() => end("idle"), wait);
  }

  function onKey(event: KeyboardEvent) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (!inFields && isField(event.target)) return;
    if (event.key === terminatorKey) {
      if (!buffer) return;
      // The key that ends a scan must not also press the button that has the focus.
      if (buffer.length >= SCAN_MIN_LENGTH) event.preventDefault();
      return end(terminator === "tab" ? "tab" : "enter");
    }
    if (event.key.length === 1) append(event.key);
    else if (event.key === "Enter" && buffer) append("\n");
  }

  function onPaste(event: ClipboardEvent) {
    if (!inFields && isField(event.target)) return;
    const text = (event.clipboardData?.getData("text") ?? "").trim();
    if (text.length === 0 || text.length > MAX_SCAN_LENGTH) return;
    const diagnostic: ScanDiagnostic = {
      transport: "paste",
      length: text.length,
      terminatedBy: "idle",
      nonAscii: hasNonAscii(text),
    };
    if (options.onPaste?.({ text, diagnostic })) event.preventDefault();
  }

  const listening = new AbortController();
  if (options.keyboard)
    window.addEventListener("keydown", onKey, { capture: true, signal: listening.signal });
  if (options.paste) window.addEventListener("paste", onPaste, { capture: true, signal: listening.signal });
  return () => {
    clearTimeout(timer);
    listening.abort();
  };
}

const SERIAL_ENDINGS: Record<string, ScanDiagnostic["terminatedBy"]> = {
  cr: "cr",
  lf: "lf",
  crlf: "crlf",
  overflow: "overflow",
};

/** A scan that the native side read from a port. */
export function serialScan(text: string, bytes: number[], terminatedBy: string): Scan {
  return {
    text,
    diagnostic: {
      transport: "serial",
      length: text.length,
      terminatedBy: SERIAL_ENDINGS[terminatedBy] ?? "idle",
      nonAscii: hasNonAscii(text),
      bytes,
    },
  };
}
