// A refusal or a warning as a text key and its variables, with sizes and ratios written as people read them.

import type { SkinRefusal, SkinWarning } from "./refusals";

export interface SkinLine {
  key: string;
  values: Record<string, string | number>;
}

const MiB = 1024 * 1024;

/** Megabytes with two decimals below one and one above. */
export function megabytes(bytes: number): string {
  const value = bytes / MiB;
  return value < 1 ? value.toFixed(2) : value.toFixed(1);
}

function values(facts: Record<string, unknown>, stylesheet: boolean): Record<string, string | number> {
  const out: Record<string, string | number> = {};
  for (const [name, value] of Object.entries(facts)) {
    if (typeof value === "string" || typeof value === "number") out[name] = value;
  }
  if (typeof facts.bytes === "number") {
    out.size = stylesheet ? Math.ceil(facts.bytes / 1024) : megabytes(facts.bytes);
  }
  if (typeof facts.max === "number" && facts.max >= 1024 && !("seconds" in facts) && !("width" in facts)) {
    out.max = stylesheet ? Math.ceil(facts.max / 1024) : megabytes(facts.max).replace(/\.0+$/, "");
  }
  if (typeof facts.ratio === "number") out.ratio = facts.ratio.toFixed(2);
  if (typeof facts.min === "number") out.min = facts.min.toFixed(1);
  if ("line" in facts || /^css_/.test(String(facts.reason)))
    out.line = typeof facts.line === "number" ? facts.line : "—";
  return out;
}

export function refusalLine(refused: SkinRefusal): SkinLine {
  const { reason, ...facts } = refused;
  return {
    key: `tessaron.kiosk_skin.refused.${reason}`,
    values: values({ reason, ...facts }, reason === "css_too_large"),
  };
}

export function warningLine(warned: SkinWarning): SkinLine {
  const { warning, ...facts } = warned;
  return { key: `tessaron.kiosk_skin.warned.${warning}`, values: values(facts, false) };
}
