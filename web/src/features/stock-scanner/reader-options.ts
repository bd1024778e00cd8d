import type { ReaderOptions } from "zxing-wasm/reader";

/** The codes that goods carry: retail numbers, GS1-128 and DataBar on cases and fresh food, GS1 Data Matrix. */
export const READER_OPTIONS: ReaderOptions = {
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
