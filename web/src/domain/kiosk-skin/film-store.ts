// The kiosk film store, as the skins use it: films go in and out in pieces, never through the image store.

import { fromBase64, toBase64 } from "@/native/base64";
import { invoke } from "@/native/transport";
import { type Outcome, wrap } from "@/native/wrap";

/** The piece that one call carries, in and out. */
export const FILM_PIECE_BYTES = 3 * 1024 * 1024;

async function call<T>(command: string, args: Record<string, unknown>): Promise<T> {
  const answer: Outcome<T, unknown> = await wrap(invoke<T>(command, args));
  if (answer.status === "error") throw new Error(`${command}: ${JSON.stringify(answer.error)}`);
  return answer.data;
}

export const filmStore = {
  /** Of the given films, those held whole, with their lengths. */
  held: async (shas: string[]): Promise<Map<string, number>> =>
    new Map(await call<[string, number][]>("kiosk_media_held", { shas })),
  /** Stores a film from bytes held here, piece by piece; false when the store did not keep it. */
  async put(sha: string, bytes: Uint8Array): Promise<boolean> {
    await call<null>("kiosk_media_begin", { sha });
    for (let offset = 0; offset < bytes.length; offset += FILM_PIECE_BYTES) {
      const piece = bytes.subarray(offset, offset + FILM_PIECE_BYTES);
      await call<number>("kiosk_media_append", { sha, offset, base64: toBase64(piece) });
    }
    return call<boolean>("kiosk_media_finish", { sha });
  },
  /** A held film read whole, piece by piece; undefined when a piece is missing. */
  async read(sha: string, length: number): Promise<Uint8Array<ArrayBuffer> | undefined> {
    const whole = new Uint8Array(length);
    for (let offset = 0; offset < length; offset += FILM_PIECE_BYTES) {
      const len = Math.min(FILM_PIECE_BYTES, length - offset);
      const base64 = await call<string | null>("kiosk_media_read", { sha, offset, len });
      if (base64 === null) return undefined;
      const piece = fromBase64(base64);
      if (piece.length !== len) return undefined;
      whole.set(piece, offset);
    }
    return whole;
  },
  /** Copies a film from the master; false while it cannot be reached. */
  fetch: (sha: string): Promise<boolean> => call<boolean>("kiosk_media_fetch", { sha }),
  /** Drops every film not named; answers how many went. */
  prune: (keep: string[]): Promise<number> => call<number>("kiosk_media_prune", { keep }),
};
