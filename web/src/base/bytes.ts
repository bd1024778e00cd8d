// Bytes that arrive in pieces, from a stream, a file read by range or a device: put together, and read from a
// stream no further than a bound.

/** The pieces one after the other, in one array. */
export function joinBytes(pieces: readonly Uint8Array[]): Uint8Array<ArrayBuffer> {
  const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let offset = 0;
  for (const piece of pieces) {
    whole.set(piece, offset);
    offset += piece.length;
  }
  return whole;
}

/**
 * Reads a stream to its end. Once it has given more than `mostBytes` it is cancelled, and the answer is undefined.
 * `beforeRead` runs before each read, for a watch on how long the stream stalls.
 */
export async function readBounded(
  reader: ReadableStreamDefaultReader<Uint8Array>,
  mostBytes: number,
  beforeRead?: () => void,
): Promise<Uint8Array<ArrayBuffer> | undefined> {
  const pieces: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    beforeRead?.();
    const { done, value } = await reader.read();
    if (done) return joinBytes(pieces);
    size += value.byteLength;
    if (size > mostBytes) {
      await reader.cancel().catch(() => undefined);
      return undefined;
    }
    pieces.push(value);
  }
}
