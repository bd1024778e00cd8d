// How often the master fetches each watched camera: the more are watched, the slower each one goes.

import { fetchIntervalMs } from "@/domain/cameras/grid";

/** The wanted cameras, in order, that were not fetched within their interval; their time is noted as now. */
export function dueCameras(
  wanted: readonly string[],
  fetchedAtMs: Map<string, number>,
  nowMs: number,
): string[] {
  const intervalMs = fetchIntervalMs(wanted.length);
  const due = wanted.filter((id) => {
    const last = fetchedAtMs.get(id);
    return last === undefined || nowMs - last >= intervalMs;
  });
  // Forget cameras nobody wants any more, so the map holds no more than is watched.
  for (const id of fetchedAtMs.keys()) if (!wanted.includes(id)) fetchedAtMs.delete(id);
  return due;
}

/** A data URI's type and base64 body; "image/jpeg" when it names no type. */
export function splitDataUri(dataUri: string): { contentType: string; bodyBase64: string } {
  const comma = dataUri.indexOf(",");
  const head = dataUri.slice(0, Math.max(0, comma));
  const contentType = head.replace(/^data:/, "").replace(/;base64$/, "") || "image/jpeg";
  return { contentType, bodyBase64: dataUri.slice(comma + 1) };
}
