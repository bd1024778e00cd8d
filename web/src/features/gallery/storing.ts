// Putting pictures into the gallery and taking them out. Each function throws what a person should be told.

import { sha256Hex } from "@/domain/digest";
import { toggled } from "@/domain/lists";
import { LOCAL_PICTURES, picturesChanged } from "@/domain/pictures";
import { change, getSetting, saveSettings } from "@/domain/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { toBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";
import { galleryAssets } from "./listing";

export const UPLOAD_EDGE_PX = 2560;
const MARK_EDGE_PX = 1280;
const JPEG_QUALITY = 0.82;
const MAY_BE_TRANSPARENT = ["image/png", "image/webp", "image/gif", "image/svg+xml"];

type Encoding = "image/png" | "image/jpeg";

const failing = (text: string) => (cause: unknown) => {
  throw new Error(t(`tessaron.gallery.${text}`), { cause });
};

async function load(source: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = source;
  await image.decode();
  return image;
}

/** The picture fitted into a square, and enlarged by no more than `maxScale`. */
async function encode(image: HTMLImageElement, type: Encoding, edgePx: number, maxScale: number) {
  const [width, height] = [image.naturalWidth || edgePx, image.naturalHeight || edgePx];
  const scale = Math.min(maxScale, edgePx / Math.max(width, height));
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.round(width * scale));
  canvas.height = Math.max(1, Math.round(height * scale));

  const context = canvas.getContext("2d");
  if (!context) throw new Error("there is no canvas to draw on");
  if (type === "image/jpeg") {
    context.fillStyle = "white";
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  context.imageSmoothingQuality = "high";
  context.drawImage(image, 0, 0, canvas.width, canvas.height);

  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, type, JPEG_QUALITY));
  if (!blob) throw new Error("the picture could not be encoded");
  return new Uint8Array(await blob.arrayBuffer());
}

async function setRegistered(url: string, registered: boolean) {
  const urls = getSetting(galleryAssets);
  if (urls.includes(url) === registered) return;
  await saveSettings(change(galleryAssets, toggled(urls, url, registered))).catch(failing("save_failed"));
}

/** A picture is named after its content, so equal pictures are held once. */
async function store(bytes: Uint8Array<ArrayBuffer>, type: Encoding, failureText: string): Promise<string> {
  const url = `${LOCAL_PICTURES.gallery}/${await sha256Hex(bytes)}.${type === "image/png" ? "png" : "jpg"}`;
  await unwrap(commands.imagesPut({ url, contentType: type, base64: toBase64(bytes) })).catch(
    failing(failureText),
  );
  await setRegistered(url, true);
  await picturesChanged();
  return url;
}

/** Answers the picture's address. */
export async function storeUpload(file: File): Promise<string> {
  const type = MAY_BE_TRANSPARENT.includes(file.type) ? "image/png" : "image/jpeg";
  const source = `data:${file.type};base64,${toBase64(new Uint8Array(await file.arrayBuffer()))}`;
  const bytes = await load(source)
    .then((image) => encode(image, type, UPLOAD_EDGE_PX, 1))
    .catch(failing("image_read_failed"));
  return store(bytes, type, "store_failed");
}

/** Copies one of the product's own drawings, which have no size to lose by being enlarged. */
export async function storeMark(source: string): Promise<string> {
  const image = await load(source).catch(failing("mark_load_failed"));
  const bytes = await encode(image, "image/png", MARK_EDGE_PX, Number.POSITIVE_INFINITY).catch(
    failing("mark_read_failed"),
  );
  return store(bytes, "image/png", "mark_store_failed");
}

export async function deletePicture(url: string): Promise<void> {
  await setRegistered(url, false);
  await unwrap(commands.imagesDelete(url)).catch(failing("delete_failed"));
  await picturesChanged();
}
