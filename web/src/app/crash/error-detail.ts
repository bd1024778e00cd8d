import { logger } from "@/native/log";

export interface ErrorDetail {
  message?: string;
  stack?: string;
  componentStack?: string;
}

function messageOf(thrown: unknown): string | undefined {
  if (thrown instanceof Error) return thrown.message || thrown.name;
  if (thrown === undefined || thrown === null) return undefined;
  if (typeof thrown === "string") return thrown;
  try {
    return JSON.stringify(thrown) ?? String(thrown);
  } catch {
    return String(thrown);
  }
}

/** Anything at all can be thrown. */
export function errorDetail(thrown: unknown, componentStack?: string | null): ErrorDetail {
  return {
    message: messageOf(thrown) || undefined,
    stack: thrown instanceof Error ? thrown.stack : undefined,
    componentStack: componentStack ?? undefined,
  };
}

export function logCrash(scope: string, { message, stack, componentStack }: ErrorDetail) {
  const headline = `[crash:${scope}] ${message ?? "(nothing thrown carried a message)"}`;
  logger.error([headline, stack, componentStack].filter(Boolean).join("\n"));
}
