// The kiosk film store, as the skins use it: films go in and out in pieces, never through the image store.

import { unwrap } from "@/native/answer";
import { fromBase64, toBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";

/** The piece that one call carries, in and out. */
const FILM_PIECE_BYTES = 3 * 1024 * 1024;

export const filmStore = {
  /** Of the given films, those held whole, with their lengths. */
  held: async (shas: string[]): Promise<Map<string, number>> => new Map(await commands.kioskMediaHeld(shas)),
  /** Stores a film from bytes held here, piece by piece; false when the store did not keep it. */
  async put(sha: string, bytes: Uint8Array): Promise<boolean> {
    await unwrap(commands.kioskMediaBegin(sha));
    for (let offset = 0; offset < bytes.length; offset += FILM_PIECE_BYTES) {
      const piece = bytes.subarray(offset, offset + FILM_PIECE_BYTES);
      await unwrap(commands.kioskMediaAppend({ sha, offset, base64: toBase64(piece) }));
    }
    return unwrap(commands.kioskMediaFinish(sha));
  },
  /** A held film read whole, piece by piece; undefined when a piece is missing. */
  async read(sha: string, length: number): Promise<Uint8Array<ArrayBuffer> | undefined> {
    const whole = new Uint8Array(length);
    for (let offset = 0; offset < length; offset += FILM_PIECE_BYTES) {
      const len = Math.min(FILM_PIECE_BYTES, length - offset);
      const base64 = await unwrap(commands.kioskMediaRead({ sha, offset, len }));
      if (base64 === null) return undefined;
      const piece = fromBase64(base64);
      if (piece.length !== len) return undefined;
      whole.set(piece, offset);
    }
    return whole;
  },
  /** Copies a film from the master; false while it cannot be reached. */
  fetch: (sha: string): Promise<boolean> => unwrap(commands.kioskMediaFetch(sha)),
  /** Drops every film not named; answers how many went. */
  prune: (keep: string[]): Promise<number> => unwrap(commands.kioskMediaPrune(keep)),
};
