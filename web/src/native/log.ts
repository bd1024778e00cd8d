import { commands } from "./bindings.gen";

type Level = "trace" | "debug" | "info" | "warn" | "error";

/** A value as indented JSON, or in its plain form when it has no JSON. */
export function safeStringify(value: unknown): string {
  if (value instanceof Error) return String(value);
  try {
    return JSON.stringify(value, null, 2) ?? String(value);
  } catch {
    return String(value);
  }
}

/** Who called the logger, as `function@file:line:column`, from a stack taken two calls further in. */
function callerLocation(stack: string): string | undefined {
  const lines = stack.split("\n");
  if (stack.startsWith("Error")) {
    const frame = /^at (?:(.+) \((.+:\d+:\d+)\)|(.+:\d+:\d+))$/.exec(lines[3]?.trim() ?? "");
    return frame ? `${frame[1] ?? "<anonymous>"}@${frame[2] ?? frame[3]}` : undefined;
  }
  return lines.filter((line) => !line.startsWith("@") && !line.endsWith("@[native code]"))[2];
}

function write(level: Level, message: string, cause?: unknown) {
  const line = cause === undefined ? message : `${message}: ${safeStringify(cause)}`;
  if (level === "warn") console.warn(`[WARN] ${line}`);
  if (level === "error") console.error(`[ERROR] ${line}`);

  const location = callerLocation(new Error().stack ?? "");
  // A log that cannot be written has nowhere to say so.
  commands.logWrite({ level, message: location ? `${line} (${location})` : line }).catch(() => {});
}

function writerFor(level: Level) {
  return function log(message: string, cause?: unknown) {
    write(level, message, cause);
  };
}

/** Writes to the device's log file: `logger.error("close push failed", error)`. */
export const logger = {
  trace: writerFor("trace"),
  debug: writerFor("debug"),
  info: writerFor("info"),
  warn: writerFor("warn"),
  error: writerFor("error"),
};
