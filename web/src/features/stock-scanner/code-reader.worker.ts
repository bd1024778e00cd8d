// Reads barcodes in the frames that the camera view hands over, away from the thread that paints.
// The reader's WebAssembly comes from the application's own files: nothing is fetched from anywhere else.

import { prepareZXingModule, type ReaderOptions, readBarcodes } from "zxing-wasm/reader";
import readerUrl from "zxing-wasm/reader/zxing_reader.wasm?url";
import type { FrameRead, FrameToRead } from "./code-reader";

prepareZXingModule({
  overrides: {
    locateFile: (path: string, prefix: string) => (path.endsWith(".wasm") ? readerUrl : prefix + path),
  },
});

/** The codes that goods carry: retail numbers, GS1-128 and DataBar on cases and fresh food, GS1 DataMatrix. */
const options: ReaderOptions = {
  formats: [
    "EAN-13",
    "EAN-8",
    "UPC-A",
    "UPC-E",
    "Code128",
    "DataBar",
    "DataBarExp",
    "DataBarLtd",
    "DataMatrix",
  ],
  tryHarder: true,
  tryRotate: true,
  tryInvert: false,
  maxNumberOfSymbols: 1,
  // A GS1 code comes as "(01)…(10)…", which the element-string reader takes as it is.
  textMode: "HRI",
};

self.onmessage = async ({ data }: MessageEvent<FrameToRead>) => {
  let answer: FrameRead;
  try {
    const frame = new ImageData(new Uint8ClampedArray(data.pixels), data.width, data.height);
    const [found] = await readBarcodes(frame, options);
    answer = found?.isValid ? { text: found.text, format: found.format } : {};
  } catch (error) {
    answer = { failed: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
