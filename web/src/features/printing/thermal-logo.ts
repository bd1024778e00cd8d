// A logo as a thermal head prints it: every dot black or white. The threshold is Otsu's, which parts the
// picture's grey levels where the two classes are most distinct; a picture with no such parting prints at 128.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";

const FLAT_THRESHOLD = 128;
const LEAST_CONTRAST = 32;

export function luminance(red: number, green: number, blue: number): number {
  return Math.round(0.2126 * red + 0.7152 * green + 0.0722 * blue);
}

/** Otsu's threshold over a 256-level histogram; grey levels at or below it print black. */
export function otsuThreshold(histogram: readonly number[]): number {
  const total = histogram.reduce((sum, count) => sum + count, 0);
  if (total === 0) return FLAT_THRESHOLD;
  const weighted = histogram.reduce((sum, count, level) => sum + count * level, 0);
  let below = 0;
  let belowWeighted = 0;
  let best = { variance: -1, threshold: FLAT_THRESHOLD, gap: 0 };
  for (let level = 0; level < 256; level++) {
    below += histogram[level] ?? 0;
    belowWeighted += (histogram[level] ?? 0) * level;
    const above = total - below;
    if (below === 0 || above === 0) continue;
    const lowMean = belowWeighted / below;
    const highMean = (weighted - belowWeighted) / above;
    const variance = below * above * (lowMean - highMean) ** 2;
    if (variance > best.variance) best = { variance, threshold: level, gap: highMean - lowMean };
  }
  return best.variance < 0 || best.gap < LEAST_CONTRAST ? FLAT_THRESHOLD : best.threshold;
}

/** Pixels (RGBA, drawn on white already) turned black or white in place. */
export function threshold(pixels: Uint8ClampedArray): void {
  const greys = new Uint8Array(pixels.length / 4);
  const histogram = new Array<number>(256).fill(0);
  for (let at = 0; at < greys.length; at++) {
    const grey = luminance(pixels[at * 4] ?? 0, pixels[at * 4 + 1] ?? 0, pixels[at * 4 + 2] ?? 0);
    greys[at] = grey;
    histogram[grey] = (histogram[grey] ?? 0) + 1;
  }
  const cut = otsuThreshold(histogram);
  for (let at = 0; at < greys.length; at++) {
    const ink = (greys[at] ?? 0) <= cut ? 0 : 255;
    pixels.set([ink, ink, ink, 255], at * 4);
  }
}

function loaded(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("the logo does not load"));
    image.src = source;
  });
}

/** The logo of the image cache in black and white, as a data URL; the picture unchanged when it cannot be drawn. */
export async function thresholdedLogo(logo: string): Promise<string | undefined> {
  const source = logo.startsWith("data:")
    ? logo
    : await unwrap(commands.imagesGetFull(logo)).catch(() => null);
  if (!source) return undefined;
  try {
    const image = await loaded(source);
    const canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext("2d");
    if (!context || !canvas.width || !canvas.height) return source;
    context.fillStyle = "#fff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
    threshold(pixels.data);
    context.putImageData(pixels, 0, 0);
    return canvas.toDataURL("image/png");
  } catch (error) {
    logger.warn("logo preview not thresholded", error);
    return source;
  }
}
