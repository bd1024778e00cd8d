// Every picture that the venue's devices hold.

import { LOCAL_PICTURES } from "@/domain/pictures";
import { documentSetting, getSetting } from "@/domain/settings";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { type GallerySection, readUses } from "./uses";

export interface GalleryAsset {
  url: string;
  /** Made on the venue's devices, or fetched from the web. */
  origin: "local" | "cloud";
  section: GallerySection;
  usedBy: string[];
  /** It was uploaded through the gallery. */
  registered: boolean;
  bytes: number;
  fetchedAt: string;
}

export const galleryAssets = documentSetting(venueSettings.galleryAssets, (urls) =>
  urls.filter((url) => url.trim() !== ""),
);

async function listGallery(): Promise<GalleryAsset[]> {
  const [held, uses] = await Promise.all([unwrap(commands.imagesList()), readUses()]);
  const registered = new Set(getSetting(galleryAssets));
  return held
    .filter(({ url }) => !url.startsWith(LOCAL_PICTURES.kioskSkin))
    .map(({ url, bytesLen, fetchedAt }) => ({
      url,
      origin: Object.values(LOCAL_PICTURES).some((prefix) => url.startsWith(prefix)) ? "local" : "cloud",
      section: uses.get(url)?.section ?? "library",
      usedBy: [...(uses.get(url)?.names ?? [])],
      registered: registered.has(url),
      bytes: bytesLen,
      fetchedAt,
    }));
}

/** Both are read again whenever a picture is stored or deleted. */
export function useGallery() {
  return useNative({ key: ["pictures", "gallery"], read: listGallery });
}

export function useBytesHeld(): number {
  return useNative({ key: ["pictures", "bytes"], read: () => unwrap(commands.imagesTotalBytes()) }).data ?? 0;
}

export function sizeText(bytes: number): string {
  if (bytes >= 1024 ** 2) return `${(bytes / 1024 ** 2).toFixed(1)} MB`;
  return bytes >= 1024 ? `${Math.round(bytes / 1024)} kB` : `${bytes} B`;
}
