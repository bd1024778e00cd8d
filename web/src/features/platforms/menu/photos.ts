// The pictures kept on this terminal, as a platform can take them: JPEG or PNG, a WebP turned into PNG,
// anything else left at home.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";

export interface TakenPicture {
  bytes: Uint8Array;
  contentType: "image/jpeg" | "image/png";
  width?: number;
  height?: number;
}

async function measured(blob: Blob): Promise<{ width: number; height: number } | undefined> {
  try {
    const bitmap = await createImageBitmap(blob);
    const size = { width: bitmap.width, height: bitmap.height };
    bitmap.close();
    return size;
  } catch {
    return undefined;
  }
}

async function asPng(blob: Blob): Promise<Uint8Array | undefined> {
  try {
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    canvas.getContext("2d")?.drawImage(bitmap, 0, 0);
    bitmap.close();
    return new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
  } catch {
    return undefined;
  }
}

/** The picture as it can leave this terminal; none when the terminal holds no copy or none it can send. */
export async function takenPicture(url: string): Promise<TakenPicture | undefined> {
  const source = await unwrap(commands.imagesGetFull(url)).catch(() => null);
  if (!source) return undefined;
  const blob = await (await fetch(source)).blob();
  const size = await measured(blob);
  if (blob.type === "image/jpeg" || blob.type === "image/png")
    return { bytes: new Uint8Array(await blob.arrayBuffer()), contentType: blob.type, ...size };
  if (blob.type === "image/webp") {
    const png = await asPng(blob);
    return png ? { bytes: png, contentType: "image/png", ...size } : undefined;
  }
  return undefined;
}
