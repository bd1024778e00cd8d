/** What a colour says: nothing in particular, "this one", good, take care, wrong, for your information. */
export type Tone = "neutral" | "primary" | "ok" | "warn" | "danger" | "info";

/** A tinted surface with its border and text. */
export const TONE_SURFACE: Record<Tone, string> = {
  neutral: "border-border bg-status-neutral-surface text-status-neutral-fg",
  primary: "border-primary/25 bg-primary-soft text-primary-fg",
  ok: "border-status-ok-border bg-status-ok-surface text-status-ok-fg",
  warn: "border-status-warn-border bg-status-warn-surface text-status-warn-fg",
  danger: "border-status-danger-border bg-status-danger-surface text-status-danger-fg",
  info: "border-status-info-border bg-status-info-surface text-status-info-fg",
};

export const TONE_TEXT: Record<Tone, string> = {
  neutral: "text-fg-muted",
  primary: "text-primary-fg",
  ok: "text-status-ok-fg",
  warn: "text-status-warn-fg",
  danger: "text-status-danger-fg",
  info: "text-status-info-fg",
};

export const TONE_FILL: Record<Tone, string> = {
  neutral: "bg-status-neutral",
  primary: "bg-primary",
  ok: "bg-status-ok",
  warn: "bg-status-warn",
  danger: "bg-status-danger",
  info: "bg-status-info",
};
