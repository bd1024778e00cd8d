// Reading a `.tessaronkiosk` package completely, before anything of it is stored: the archive, the manifest,
// every file it names, the stylesheet and the colours. Every refusal after the manifest is collected, so that the
// person who made the skin can mend them all at once.

import { Sha256 } from "../digest";
import { type ByteSource, sourceOf, unpackArchive } from "./archive";
import { contrastFailures } from "./contrast";
import { KIOSK_PACKAGE_LIMITS } from "./limits";
import { fontFiles, type KioskSkin, readKioskSkin } from "./manifest";
import { refusal, type SkinRefusal, type SkinWarning } from "./refusals";
import { KIOSK_FILE_TYPES, type KioskFileCategory, type KioskFileKind, sniffKind, svgUnsafe } from "./sniff";
import { readKioskStylesheet } from "./stylesheet";

export interface PackageFile {
  path: string;
  kind: KioskFileKind | "css";
  contentType: string;
  bytes: Uint8Array<ArrayBuffer>;
}

export interface PackageFilm extends PackageFile {
  sha: string;
}

export interface FilmFacts {
  seconds: number;
  width: number;
  height: number;
}

/** Loads a film's metadata without playing it; undefined when this device cannot tell. */
export type FilmProber = (
  bytes: Uint8Array<ArrayBuffer>,
  contentType: string,
) => Promise<FilmFacts | undefined>;

export type PackageRead =
  | { ok: true; skin: KioskSkin; files: PackageFile[]; media: PackageFilm[]; warnings: SkinWarning[] }
  | { ok: false; refusals: SkinRefusal[] };

const limitOf: Readonly<Record<KioskFileCategory, number>> = {
  picture: KIOSK_PACKAGE_LIMITS.imageBytes,
  font: KIOSK_PACKAGE_LIMITS.fontBytes,
  film: KIOSK_PACKAGE_LIMITS.videoBytes,
};
const kindReason: Readonly<Record<KioskFileCategory, string>> = {
  picture: "file_kind_image",
  font: "file_kind_font",
  film: "file_kind_video",
};

/** Every file the manifest names, each once, with what it must be. */
function wantedFiles(skin: KioskSkin): Map<string, KioskFileCategory> {
  const wanted = new Map<string, KioskFileCategory>();
  const want = (path: string | undefined, category: KioskFileCategory) => {
    if (path !== undefined && !wanted.has(path)) wanted.set(path, category);
  };
  for (const path of Object.values(skin.assets ?? {})) want(path, "picture");
  want(skin.thumbnail, "picture");
  for (const item of skin.screensaver?.items ?? []) {
    if ("image" in item) want(item.image, "picture");
    else {
      want(item.video, "film");
      want(item.videoAlt, "film");
    }
  }
  for (const path of fontFiles(skin.fonts)) want(path, "font");
  return wanted;
}

function isUtf8(bytes: Uint8Array): string | undefined {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return undefined;
  }
}

interface Checking {
  entries: Map<string, Uint8Array<ArrayBuffer>>;
  refusals: SkinRefusal[];
  warnings: SkinWarning[];
  files: PackageFile[];
  media: PackageFilm[];
  prober: FilmProber | undefined;
}

/** The bytes of a file the skin names, or a refusal when the package lacks it. */
function namedEntry(checking: Checking, path: string): Uint8Array<ArrayBuffer> | undefined {
  const bytes = checking.entries.get(path);
  if (bytes === undefined) checking.refusals.push(refusal("file_missing", { path }));
  return bytes;
}

/** Checks one file the skin names; an accepted one joins `files` or `media`. */
async function checkFile(checking: Checking, path: string, category: KioskFileCategory): Promise<void> {
  const bytes = namedEntry(checking, path);
  if (bytes === undefined) return;
  const kind = sniffKind(bytes);
  if (kind === undefined || KIOSK_FILE_TYPES[kind].category !== category) {
    checking.refusals.push(refusal(kindReason[category], { path }));
    return;
  }
  if (bytes.length > limitOf[category]) {
    checking.refusals.push(refusal("file_size", { path, bytes: bytes.length, max: limitOf[category] }));
    return;
  }
  const { contentType } = KIOSK_FILE_TYPES[kind];
  if (kind === "svg") {
    const found = svgUnsafe(new TextDecoder().decode(bytes));
    if (found !== undefined) {
      checking.refusals.push(refusal("svg_unsafe", { path, found }));
      return;
    }
  }
  if (category !== "film") {
    checking.files.push({ path, kind, contentType, bytes });
    return;
  }
  if (checking.prober) {
    const facts = await checking.prober(bytes, contentType).catch(() => undefined);
    if (!facts) checking.warnings.push({ warning: "video_unread", path });
    else {
      const { videoSeconds, videoEdge } = KIOSK_PACKAGE_LIMITS;
      if (facts.seconds > videoSeconds) {
        checking.refusals.push(
          refusal("video_too_long", { path, seconds: Math.ceil(facts.seconds), max: videoSeconds }),
        );
        return;
      }
      if (Math.max(facts.width, facts.height) > videoEdge) {
        checking.refusals.push(
          refusal("video_frame", { path, width: facts.width, height: facts.height, max: videoEdge }),
        );
        return;
      }
    }
  }
  // Hashed where it lies: the platform's digest would take a copy of the whole film.
  checking.media.push({ path, kind, contentType, bytes, sha: new Sha256().update(bytes).hex() });
}

async function checkStylesheet(checking: Checking, skin: KioskSkin, path: string): Promise<void> {
  const bytes = namedEntry(checking, path);
  if (bytes === undefined) return;
  const text = isUtf8(bytes);
  if (text === undefined) {
    checking.refusals.push(refusal("css_unreadable", {}));
    return;
  }
  const read = readKioskStylesheet(text, skin.id);
  if (!read.ok) {
    checking.refusals.push(...read.refusals);
    return;
  }
  checking.files.push({ path, kind: "css", contentType: "text/css", bytes });
  for (const used of read.paths) {
    if (checking.files.some((file) => file.path === used)) continue;
    await checkFile(checking, used, "picture");
  }
}

/** A package read and checked whole; nothing is stored. */
export async function readKioskSkinPackage(
  bytes: Blob | Uint8Array<ArrayBuffer> | ByteSource,
  defaultSkin: KioskSkin,
  prober?: FilmProber,
): Promise<PackageRead> {
  const source = "read" in bytes ? bytes : sourceOf(bytes);
  const refused = (reason: string, facts?: Record<string, string | number>): PackageRead => ({
    ok: false,
    refusals: [refusal(reason, facts)],
  });
  if (source.size > KIOSK_PACKAGE_LIMITS.fileBytes) {
    return refused("file_too_large", { bytes: source.size, max: KIOSK_PACKAGE_LIMITS.fileBytes });
  }
  const head = await source.read(0, 2);
  if (head[0] !== 0x50 || head[1] !== 0x4b) return refused("not_an_archive");
  const unpacked = await unpackArchive(source);
  if (!unpacked.ok) return { ok: false, refusals: [unpacked.refusal] };
  const { entries } = unpacked;
  const manifestBytes = entries.get("skin.json");
  if (manifestBytes === undefined) return refused("manifest_missing");
  if (manifestBytes.length > KIOSK_PACKAGE_LIMITS.manifestBytes) {
    return refused("file_size", {
      path: "skin.json",
      bytes: manifestBytes.length,
      max: KIOSK_PACKAGE_LIMITS.manifestBytes,
    });
  }
  let manifest: unknown;
  try {
    manifest = JSON.parse(isUtf8(manifestBytes) ?? "\u0000");
  } catch {
    return refused("manifest_unreadable");
  }
  const read = readKioskSkin(manifest);
  if (!read.ok) return { ok: false, refusals: [read.refusal] };
  const skin = read.value;

  const checking: Checking = { entries, refusals: [], warnings: [], files: [], media: [], prober };
  for (const [path, category] of wantedFiles(skin)) await checkFile(checking, path, category);
  if (skin.stylesheet !== undefined) await checkStylesheet(checking, skin, skin.stylesheet);
  checking.refusals.push(...contrastFailures(skin, defaultSkin));
  if (checking.refusals.length > 0) return { ok: false, refusals: checking.refusals };

  const items = skin.screensaver?.items ?? [];
  const [only] = items;
  if (items.length === 1 && only && "image" in only && only.motion === "none") {
    checking.warnings.push({ warning: "screensaver_still" });
  }
  return { ok: true, skin, files: checking.files, media: checking.media, warnings: checking.warnings };
}
