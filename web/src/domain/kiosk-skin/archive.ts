// A ZIP archive read entry by entry. The central directory says where each entry lies and what it is (a link, a
// folder, encrypted); the sizes it claims are never trusted: every entry is unpacked as a stream and counted, and
// the unpacking stops as soon as the running total passes the bound.

import { Inflate } from "fflate";
import { joinBytes } from "@/base/bytes";
import { isPackagePath, KIOSK_PACKAGE_LIMITS } from "./limits";
import { refusal, type SkinRefusal } from "./refusals";

/** Bytes read by range: a picked file, or bytes already held. */
export interface ByteSource {
  size: number;
  read(start: number, end: number): Promise<Uint8Array<ArrayBuffer>>;
}

export function sourceOf(bytes: Blob | Uint8Array<ArrayBuffer>): ByteSource {
  if (bytes instanceof Uint8Array) {
    return { size: bytes.length, read: async (start, end) => bytes.subarray(start, end) };
  }
  const blob: Blob = bytes;
  return {
    size: blob.size,
    read: async (start, end) => new Uint8Array(await blob.slice(start, end).arrayBuffer()),
  };
}

export type Unpacked =
  { ok: true; entries: Map<string, Uint8Array<ArrayBuffer>> } | { ok: false; refusal: SkinRefusal };

interface CentralEntry {
  name: string;
  flags: number;
  method: number;
  compressedBytes: number;
  localOffset: number;
  isLink: boolean;
  isFolder: boolean;
}

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_ENTRY = 0x04034b50;
/** Compressed bytes handed to the inflater at a time, so that one push can only unpack so much. */
const PUSH_BYTES = 64 * 1024;
const READ_BYTES = 4 * 1024 * 1024;
const S_IFMT = 0o170000;
const S_IFLNK = 0o120000;
const S_IFDIR = 0o040000;
const UNIX = 3;

class Broken extends Error {}

const damaged = (): SkinRefusal => refusal("not_an_archive");

function view(bytes: Uint8Array): DataView {
  return new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
}

async function findDirectory(source: ByteSource): Promise<{ offset: number; bytes: number; count: number }> {
  const tail = Math.min(source.size, 22 + 0xffff);
  const bytes = await source.read(source.size - tail, source.size);
  const data = view(bytes);
  for (let at = bytes.length - 22; at >= 0; at--) {
    if (data.getUint32(at, true) !== END_OF_DIRECTORY) continue;
    const count = data.getUint16(at + 10, true);
    const size = data.getUint32(at + 12, true);
    const offset = data.getUint32(at + 16, true);
    // Zip64 marks, or a directory outside the file, mean an archive that no skin is.
    if (count === 0xffff || size === 0xffffffff || offset === 0xffffffff) throw new Broken();
    if (offset + size > source.size) throw new Broken();
    return { offset, bytes: size, count };
  }
  throw new Broken();
}

function readDirectory(bytes: Uint8Array, count: number): CentralEntry[] {
  const data = view(bytes);
  const decoder = new TextDecoder("utf-8", { fatal: true });
  const entries: CentralEntry[] = [];
  let at = 0;
  for (let index = 0; index < count; index++) {
    if (at + 46 > bytes.length || data.getUint32(at, true) !== DIRECTORY_ENTRY) throw new Broken();
    const madeBy = data.getUint16(at + 4, true) >> 8;
    const flags = data.getUint16(at + 8, true);
    const method = data.getUint16(at + 10, true);
    const compressedBytes = data.getUint32(at + 20, true);
    const nameBytes = data.getUint16(at + 28, true);
    const extraBytes = data.getUint16(at + 30, true);
    const commentBytes = data.getUint16(at + 32, true);
    const external = data.getUint32(at + 38, true);
    const localOffset = data.getUint32(at + 42, true);
    if (at + 46 + nameBytes > bytes.length) throw new Broken();
    let name: string;
    try {
      name = decoder.decode(bytes.subarray(at + 46, at + 46 + nameBytes));
    } catch {
      name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameBytes));
    }
    const mode = madeBy === UNIX ? external >>> 16 : 0;
    entries.push({
      name,
      flags,
      method,
      compressedBytes,
      localOffset,
      isLink: (mode & S_IFMT) === S_IFLNK,
      isFolder:
        name.endsWith("/") || (mode & S_IFMT) === S_IFDIR || (madeBy !== UNIX && (external & 0x10) !== 0),
    });
    at += 46 + nameBytes + extraBytes + commentBytes;
  }
  return entries;
}

/** Refuses what a skin may not hold, before anything is unpacked. */
function screen(entries: CentralEntry[]): SkinRefusal | undefined {
  const seen = new Set<string>();
  let files = 0;
  for (const entry of entries) {
    if (entry.isFolder && !entry.isLink) continue;
    files += 1;
    if (files > KIOSK_PACKAGE_LIMITS.files)
      return refusal("too_many_files", { max: KIOSK_PACKAGE_LIMITS.files });
    const shown = entry.name.slice(0, 200);
    if (!isPackagePath(entry.name)) return refusal("archive_path_invalid", { path: shown });
    if (seen.has(entry.name)) return refusal("archive_path_twice", { path: entry.name });
    seen.add(entry.name);
    if (entry.isLink) return refusal("archive_link", { path: entry.name });
    if ((entry.flags & 1) !== 0) return refusal("archive_encrypted", { path: entry.name });
    if (entry.method !== 0 && entry.method !== 8) return damaged();
  }
  return files === 0 ? damaged() : undefined;
}

interface Budget {
  left: number;
}

async function unpackEntry(
  source: ByteSource,
  entry: CentralEntry,
  budget: Budget,
): Promise<Uint8Array<ArrayBuffer> | "over"> {
  const header = await source.read(entry.localOffset, entry.localOffset + 30);
  const data = view(header);
  if (header.length < 30 || data.getUint32(0, true) !== LOCAL_ENTRY) throw new Broken();
  const nameBytes = data.getUint16(26, true);
  const extraBytes = data.getUint16(28, true);
  const localName = new TextDecoder().decode(
    await source.read(entry.localOffset + 30, entry.localOffset + 30 + nameBytes),
  );
  // An entry that calls itself one thing in the directory and another in its own header is a trick, not a skin.
  if (localName !== entry.name) throw new Broken();
  const start = entry.localOffset + 30 + nameBytes + extraBytes;
  const end = start + entry.compressedBytes;
  if (end > source.size) throw new Broken();
  if (entry.method === 0) {
    // A stored entry is as long as the bytes it spans in the file, so it is counted before it is read, and read
    // into its own room: pieces joined afterwards would hold it twice.
    budget.left -= entry.compressedBytes;
    if (budget.left < 0) return "over";
    const whole = new Uint8Array(entry.compressedBytes);
    for (let at = start; at < end; at += READ_BYTES)
      whole.set(await source.read(at, Math.min(end, at + READ_BYTES)), at - start);
    return whole;
  }

  const pieces: Uint8Array<ArrayBuffer>[] = [];
  let over = false;
  const keep = (piece: Uint8Array<ArrayBuffer>) => {
    if (over) return;
    budget.left -= piece.length;
    if (budget.left < 0) over = true;
    else pieces.push(piece);
  };
  let failed = false;
  const inflater = new Inflate((piece) => {
    keep(piece as Uint8Array<ArrayBuffer>);
  });
  for (let at = start; at < end && !over; at += READ_BYTES) {
    const chunk = await source.read(at, Math.min(end, at + READ_BYTES));
    for (let offset = 0; offset < chunk.length && !over; offset += PUSH_BYTES) {
      const piece = chunk.subarray(offset, offset + PUSH_BYTES);
      const last = at + offset + piece.length >= end;
      try {
        inflater.push(piece, last);
      } catch {
        failed = true;
        break;
      }
    }
    if (failed) break;
  }
  if (over) return "over";
  if (failed) throw new Broken();
  if (entry.compressedBytes === 0) throw new Broken();
  return joinBytes(pieces);
}

/** Every file of the archive by its name, or the first reason it is no skin. */
export async function unpackArchive(source: ByteSource): Promise<Unpacked> {
  try {
    const directory = await findDirectory(source);
    const entries = readDirectory(
      await source.read(directory.offset, directory.offset + directory.bytes),
      directory.count,
    );
    const refused = screen(entries);
    if (refused) return { ok: false, refusal: refused };
    const budget: Budget = { left: KIOSK_PACKAGE_LIMITS.unpackedBytes };
    const files = new Map<string, Uint8Array<ArrayBuffer>>();
    for (const entry of entries) {
      if (entry.isFolder) continue;
      const bytes = await unpackEntry(source, entry, budget);
      if (bytes === "over") {
        return {
          ok: false,
          refusal: refusal("unpacked_too_large", { max: KIOSK_PACKAGE_LIMITS.unpackedBytes }),
        };
      }
      files.set(entry.name, bytes);
    }
    return { ok: true, entries: files };
  } catch (failure) {
    if (failure instanceof Broken) return { ok: false, refusal: damaged() };
    throw failure;
  }
}
