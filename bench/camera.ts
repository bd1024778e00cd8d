// How long the camera scanner's reader takes over one frame, with the options that the app ships:
// npm run bench:camera. The reader runs in a worker beside the page, so its time sets how many frames a second
// it looks at, not how smoothly the screen moves. Frames are as large as the scanner hands over.

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";
import { blankPicture, drawEan13, drawGs1DataMatrix, type Picture } from "../tests/support/camera/index.ts";
import { READER_OPTIONS } from "../web/src/features/stock-scanner/reader-options.ts";
import { summary } from "./screen.ts";

const FRAME = { width: 1280, height: 720 };
const READS = 40;

const wasm = createRequire(import.meta.url).resolve("zxing-wasm/reader/zxing_reader.wasm");
prepareZXingModule({ overrides: { wasmBinary: readFileSync(wasm).buffer as ArrayBuffer } });

/** What a camera mostly sees: shelves and hands, here light and shade with grain, and no code. */
function scene(): Picture {
  const picture = blankPicture(FRAME);
  let seed = 7;
  for (let at = 0; at < picture.luma.length; at++) {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    const [x, y] = [at % FRAME.width, Math.floor(at / FRAME.width)];
    const shade = 128 + 60 * Math.sin(x / 90) * Math.cos(y / 70);
    picture.luma[at] = Math.max(0, Math.min(255, Math.round(shade + (seed % 41) - 20)));
  }
  return picture;
}

function asImage({ width, height, luma }: Picture): ImageData {
  const data = new Uint8ClampedArray(width * height * 4).map((_, at) =>
    at % 4 === 3 ? 255 : (luma[at >> 2] ?? 0),
  );
  return { width, height, data, colorSpace: "srgb" } as ImageData;
}

async function timeReads(picture: Picture, expected: string | undefined) {
  const frame = asImage(picture);
  const samples: number[] = [];
  for (let read = 0; read < READS; read++) {
    const start = performance.now();
    const [found] = await readBarcodes(frame, READER_OPTIONS);
    samples.push(performance.now() - start);
    if (found?.text !== expected) throw new Error(`read ${found?.text} where ${expected} was drawn`);
  }
  return summary(samples);
}

// The first read compiles the reader; a scanner pays that once per opening.
const compiling = performance.now();
await readBarcodes(asImage(blankPicture(FRAME)), READER_OPTIONS);
console.log(`first read, with the reader's start: ${Math.round(performance.now() - compiling)} ms`);
console.table({
  [`${FRAME.width}×${FRAME.height} without a code`]: await timeReads(scene(), undefined),
  [`${FRAME.width}×${FRAME.height} with an EAN-13`]: await timeReads(
    await drawEan13("4006381333931", FRAME),
    "4006381333931",
  ),
  [`${FRAME.width}×${FRAME.height} with a GS1 Data Matrix`]: await timeReads(
    await drawGs1DataMatrix("(01)05901234123457(10)L0T42(17)270100", FRAME),
    "(01)05901234123457(10)L0T42(17)270100",
  ),
});
