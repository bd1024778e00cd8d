// A camera for browser tests: a still picture of a drawn code, written as the YUV4MPEG2 video that Chromium plays
// as its camera (`--use-file-for-fake-video-capture`), and checked first by readers that are not ours.
//
//   const camera = fakeCamera();                              // launch Chromium with camera.chromiumArgs
//   camera.show(await drawEan13("4006381333931"));            // before the page opens the camera
//   readWithZbar(picture)                                      // "EAN-13:4006381333931"
//
// The codes are drawn by the writer of the package whose reader the application bundles; zbar (bar codes) and
// libdmtx (Data Matrix) read each picture back, so that a code drawn wrong cannot pass unnoticed.

import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { prepareZXingModule, writeBarcode } from "zxing-wasm/writer";

/** Grey levels, one byte a pixel, row by row: 0 is black. */
export interface Picture {
  width: number;
  height: number;
  luma: Uint8Array;
}

/** The size of the camera's picture. */
export interface Frame {
  width: number;
  height: number;
}

const FRAME: Frame = { width: 640, height: 480 };

let prepared = false;
function prepareWriter() {
  if (prepared) return;
  const wasm = createRequire(import.meta.url).resolve("zxing-wasm/writer/zxing_writer.wasm");
  prepareZXingModule({ overrides: { wasmBinary: readFileSync(wasm).buffer as ArrayBuffer } });
  prepared = true;
}

/** The code's modules, `modulePx` pixels each, in the middle of a white frame. */
async function drawn(
  text: string,
  format: "EAN13" | "DataMatrix",
  options: string,
  modulePx: number,
  frame: Frame,
) {
  prepareWriter();
  const written = await writeBarcode(text, { format, options, scale: 1, addQuietZones: false });
  const symbol = written.symbol;
  if (written.error || !symbol) throw new Error(`cannot draw ${text} as ${format}: ${written.error}`);
  const picture = blankPicture(frame);
  const left = Math.floor((frame.width - symbol.width * modulePx) / 2);
  const top = Math.floor((frame.height - symbol.height * modulePx) / 2);
  if (left < modulePx * 10 || top < modulePx * 4) throw new Error(`${text} does not fit the frame`);
  for (let y = 0; y < symbol.height * modulePx; y++)
    for (let x = 0; x < symbol.width * modulePx; x++) {
      const module = symbol.data[Math.floor(y / modulePx) * symbol.width + Math.floor(x / modulePx)];
      picture.luma[(top + y) * frame.width + left + x] = module === 0 ? 0 : 255;
    }
  return picture;
}

export const blankPicture = ({ width, height }: Frame = FRAME): Picture => ({
  width,
  height,
  luma: new Uint8Array(width * height).fill(255),
});

export const drawEan13 = (digits: string, frame = FRAME) => drawn(digits, "EAN13", "", 4, frame);

/** A GS1 Data Matrix of an element string written as "(01)…(10)…". */
export const drawGs1DataMatrix = (elements: string, frame = FRAME) =>
  drawn(elements, "DataMatrix", "gs1", 10, frame);

function asPgm({ width, height, luma }: Picture): Buffer {
  return Buffer.concat([Buffer.from(`P5\n${width} ${height}\n255\n`), luma]);
}

/** Runs a reader over the picture, written for it as a greymap that goes when it has read. */
function readFile(picture: Picture, reader: string, options: string[]): string {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-code-"));
  const path = join(folder, "code.pgm");
  writeFileSync(path, asPgm(picture));
  try {
    return execFileSync(reader, [...options, path], {
      encoding: "latin1",
      stdio: ["ignore", "pipe", "ignore"],
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/** What zbar reads in the picture, as "TYPE:text" lines. */
export function readWithZbar(picture: Picture): string[] {
  return readFile(picture, "zbarimg", ["--quiet"]).trim().split("\n");
}

/** What libdmtx reads in the picture, GS1's FNC1 shown as the group separator. */
export function readWithDmtx(picture: Picture): string {
  return readFile(picture, "dmtxread", ["--stop-after=1", "--gs1=29"]);
}

/** One frame of 4:2:0 video without colour, which Chromium plays over and over. */
function asY4m({ width, height, luma }: Picture): Buffer {
  const header = Buffer.from(`YUV4MPEG2 W${width} H${height} F10:1 Ip A1:1 C420jpeg\nFRAME\n`);
  // Video range: black is 16 and white 235.
  const y = Buffer.from(luma.map((level) => 16 + Math.round((level * 219) / 255)));
  const chroma = Buffer.alloc((width / 2) * (height / 2) * 2, 128);
  return Buffer.concat([header, y, chroma]);
}

export interface FakeCamera {
  /** For `launchOptions.args`: the browser's camera plays the file, and nobody is asked to allow it. */
  chromiumArgs: string[];
  /** Puts the picture in front of the camera. The page sees it from the next time it opens the camera. */
  show(picture: Picture): void;
}

export function fakeCamera(): FakeCamera {
  const file = join(tmpdir(), `tessaron-camera-${process.pid}.y4m`);
  writeFileSync(file, asY4m(blankPicture()));
  process.once("exit", () => rmSync(file, { force: true }));
  return {
    chromiumArgs: [
      "--use-fake-device-for-media-stream",
      "--use-fake-ui-for-media-stream",
      `--use-file-for-fake-video-capture=${file}`,
    ],
    show: (picture) => writeFileSync(file, asY4m(picture)),
  };
}
