// Pictures come from the device's image cache, never from the network: a till must look the same offline.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";

/** What the address of a picture that the venue made itself begins with. None of them reaches a network. */
export const LOCAL_PICTURES = {
  catalog: "tessaron-local://catalog",
  staff: "tessaron-local://staff",
  documents: "tessaron-local://documents",
  gallery: "tessaron-local://gallery",
  kioskSkin: "tessaron-local://kiosk-skin",
} as const;

type Address = string | null | undefined;

let batch: { urls: string[]; found: Promise<Map<string, string>> } | undefined;

/** A grid asks tile by tile; all that ask in one turn share one trip to the native side. */
async function readThumbnail(url: string): Promise<string | null> {
  if (!batch) {
    const urls: string[] = [];
    const found = new Promise((resolve) => setTimeout(resolve)).then(async () => {
      batch = undefined;
      return new Map(await unwrap(commands.imagesGetMany(urls)));
    });
    batch = { urls, found };
  }
  batch.urls.push(url);
  return (await batch.found).get(url) ?? null;
}

/** The source for an `<img>`, once the cache has answered and if it holds the picture. */
export function usePicture(url: Address, size: "thumbnail" | "full" = "thumbnail"): string | undefined {
  const inline = url?.startsWith("data:") ? url : undefined;
  const cached = useNative(
    url && !inline
      ? {
          key: ["pictures", size, url],
          read: () => (size === "full" ? unwrap(commands.imagesGetFull(url)) : readThumbnail(url)),
          reloadOn: ["catalog."],
        }
      : null,
  );
  return inline ?? cached.data ?? undefined;
}

/** Repaints the pictures on screen. Call it after storing or deleting one: that appends no event. */
export function picturesChanged(): Promise<void> {
  return reload(["pictures"]);
}

/** Whether the picture can be fetched again, unlike one that the venue made itself. */
export function isWebAddress(url: string): boolean {
  return /^https?:\/\//i.test(url);
}
