// Brings the pictures that the venue's documents name into the image cache.

import { failureText } from "@/domain/failures";
import { isWebAddress, picturesChanged } from "@/domain/pictures";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { requestOutside } from "@/native/http";
import { logger } from "@/native/log";

export interface PhotoResult {
  fetched: number;
  failed: number;
  failures: { url: string; reason: string }[];
  pruned: number;
}

export const NO_PHOTOS: PhotoResult = { fetched: 0, failed: 0, failures: [], pruned: 0 };

interface PhotoOptions {
  /** Drop the fetched pictures that `urls` no longer names. */
  prune?: boolean;
  onProgress?: (done: number, total: number) => void;
}

/** Answers why it failed, if it did. */
async function fetchPhoto(url: string): Promise<string | undefined> {
  try {
    const response = await requestOutside(url);
    if (!response.ok) return `HTTP ${response.status}`;
    const stored = await commands.imagesPut({
      url,
      contentType: response.header("content-type") ?? "image/jpeg",
      base64: response.bodyBase64,
    });
    return stored.status === "ok" ? undefined : "could not be stored";
  } catch (error) {
    return failureText(error, "network error");
  }
}

/** A picture that the venue made itself exists nowhere else, so it is never pruned. */
async function pruneAllBut(urls: string[]): Promise<number> {
  const held = await unwrap(commands.imagesList());
  const homemade = held.map(({ url }) => url).filter((url) => !isWebAddress(url));
  return unwrap(commands.imagesPrune([...urls, ...homemade]));
}

export async function syncPhotos(
  urls: string[],
  { prune, onProgress }: PhotoOptions = {},
): Promise<PhotoResult> {
  const wanted = [...new Set(urls.filter(isWebAddress))];
  const missing = await commands.imagesMissing(wanted);
  if (missing.status !== "ok") return NO_PHOTOS;

  const failures: PhotoResult["failures"] = [];
  for (const [index, url] of missing.data.entries()) {
    const reason = await fetchPhoto(url);
    if (reason) failures.push({ url, reason });
    onProgress?.(index + 1, missing.data.length);
  }
  if (failures.length > 0) logger.warn("image sync: some URLs failed", failures);

  const pruned = prune && wanted.length > 0 ? await pruneAllBut(wanted).catch(() => 0) : 0;
  const fetched = missing.data.length - failures.length;
  if (fetched > 0) await picturesChanged();
  return { fetched, failed: failures.length, failures, pruned };
}
