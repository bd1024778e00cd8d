// Reads barcodes in the frames that the camera view hands over, away from the thread that paints.
// The reader's WebAssembly comes from the application's own files: nothing is fetched from anywhere else.

import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";
import readerUrl from "zxing-wasm/reader/zxing_reader.wasm?url";
import { messageOf } from "@/base/errors";
import type { FrameRead, FrameToRead } from "./code-reader";
import { READER_OPTIONS } from "./reader-options";

prepareZXingModule({
  overrides: {
    locateFile: (path: string, prefix: string) => (path.endsWith(".wasm") ? readerUrl : prefix + path),
  },
});

self.onmessage = async ({ data }: MessageEvent<FrameToRead>) => {
  let answer: FrameRead;
  try {
    const frame = new ImageData(new Uint8ClampedArray(data.pixels), data.width, data.height);
    const [found] = await readBarcodes(frame, READER_OPTIONS);
    answer = found?.isValid ? { text: found.text, format: found.format } : {};
  } catch (error) {
    answer = { failed: messageOf(error) };
  }
  self.postMessage(answer);
};
