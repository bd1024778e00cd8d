// What a file is, told from its first bytes and never from its name, and whether an SVG is only a drawing.

export type KioskFileKind = "png" | "jpeg" | "webp" | "svg" | "woff2" | "mp4" | "webm";
export type KioskFileCategory = "picture" | "font" | "film";

export const KIOSK_FILE_TYPES: Readonly<
  Record<KioskFileKind, { contentType: string; category: KioskFileCategory }>
> = {
  png: { contentType: "image/png", category: "picture" },
  jpeg: { contentType: "image/jpeg", category: "picture" },
  webp: { contentType: "image/webp", category: "picture" },
  svg: { contentType: "image/svg+xml", category: "picture" },
  woff2: { contentType: "font/woff2", category: "font" },
  mp4: { contentType: "video/mp4", category: "film" },
  webm: { contentType: "video/webm", category: "film" },
};

function startsWith(bytes: Uint8Array, at: number, expected: readonly number[] | string): boolean {
  const wanted = typeof expected === "string" ? Array.from(expected, (char) => char.charCodeAt(0)) : expected;
  if (bytes.length < at + wanted.length) return false;
  return wanted.every((byte, index) => bytes[at + index] === byte);
}

const svgOpening =
  /^(?:<\?xml[^>]*\?>\s*)?(?:(?:<!--[\s\S]*?-->|<!doctype[^>[]*(?:\[[\s\S]*?\])?\s*>)\s*)*<svg[\s>]/i;

function looksLikeSvg(bytes: Uint8Array): boolean {
  const head = new TextDecoder("utf-8", { fatal: false }).decode(bytes.subarray(0, 2048));
  return svgOpening.test(head.replace(/^\uFEFF/, "").trimStart());
}

export function sniffKind(bytes: Uint8Array): KioskFileKind | undefined {
  if (startsWith(bytes, 0, [137, 80, 78, 71])) return "png";
  if (startsWith(bytes, 0, [255, 216, 255])) return "jpeg";
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return "webp";
  if (startsWith(bytes, 0, "wOF2")) return "woff2";
  if (startsWith(bytes, 4, "ftyp")) return "mp4";
  if (startsWith(bytes, 0, [26, 69, 223, 163])) return "webm";
  return looksLikeSvg(bytes) ? "svg" : undefined;
}

const notDrawings = [
  "iframe",
  "object",
  "embed",
  "audio",
  "video",
  "animate",
  "set",
  "animateTransform",
  "animateMotion",
  "handler",
  "listener",
];

function element(name: string): RegExp {
  return new RegExp(`<\\s*${name}(?=[\\s/>])`, "i");
}

const svgTests: readonly [RegExp, string][] = [
  [element("script"), "<script>"],
  [element("foreignObject"), "<foreignObject>"],
  [new RegExp(`<\\s*(?:${notDrawings.join("|")})(?=[\\s/>])`, "i"), "an element that is not a drawing"],
  [/<!\s*ENTITY/i, "<!ENTITY>"],
  [/<\?\s*xml-stylesheet/i, "<?xml-stylesheet?>"],
  [/[\s"'/]on[a-z]*\s*=/i, "an event attribute (on…=)"],
  [/javascript\s*:/i, "javascript:"],
  [/(?:^|[\s"'])(?:xlink:)?href\s*=\s*(?!["']?\s*#)/i, "a link that leaves the file (href)"],
  [/url\(\s*(?!["']?\s*#)/i, "url() that leaves the file"],
  [/@import/i, "@import"],
  [element("image"), "<image>"],
];

/**
 * What makes an SVG more than a drawing, or undefined when it is only one. A skin's pictures are drawn only as
 * images (an `img` or a CSS background), where a browser runs no script and loads nothing; this check keeps out
 * what would matter should one ever be opened as a document.
 */
export function svgUnsafe(text: string): string | undefined {
  return svgTests.find(([test]) => test.test(text))?.[1];
}

/** The SHA-256 of some bytes, in lower-case hexadecimal. */
export { sha256Hex } from "../digest";
