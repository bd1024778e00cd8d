// The camera view's side of the barcode reader, which runs in a worker of its own.

import type { ReadOutputBarcodeFormat } from "zxing-wasm/reader";

export interface FrameToRead {
  pixels: ArrayBuffer;
  width: number;
  height: number;
}

/** A code, nothing in this frame, or a reader that could not read at all. */
export interface FrameRead {
  text?: string;
  format?: ReadOutputBarcodeFormat;
  failed?: string;
}

/** Codes drawn in two dimensions carry their own error correction; a bar code is believed when read twice. */
export const isSelfChecking = (format: ReadOutputBarcodeFormat | undefined) => format === "DataMatrix";

/** Reads one frame at a time: a frame handed over while another is being read is not read, and finds nothing. */
export class CodeReader {
  private readonly worker = new Worker(new URL("./code-reader.worker.ts", import.meta.url), {
    type: "module",
  });
  private waiting: ((read: FrameRead) => void) | undefined;

  constructor() {
    this.worker.onmessage = ({ data }: MessageEvent<FrameRead>) => this.settle(data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.settle({ failed: event.message || "the code reader did not start" });
    };
  }

  read(frame: ImageData): Promise<FrameRead> {
    if (this.waiting) return Promise.resolve({});
    const pixels = frame.data.buffer as ArrayBuffer;
    return new Promise((resolve) => {
      this.waiting = resolve;
      this.worker.postMessage({ pixels, width: frame.width, height: frame.height } satisfies FrameToRead, [
        pixels,
      ]);
    });
  }

  close() {
    this.worker.terminate();
    this.settle({});
  }

  private settle(read: FrameRead) {
    const waiting = this.waiting;
    this.waiting = undefined;
    waiting?.(read);
  }
}
