// Bytes cross the bridge as base64.

const ALPHABET = new TextEncoder().encode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
const PAD = 61;

/**
 * Written out letter by letter into one buffer: spreading the bytes into character codes would make, for every
 * piece of a film, garbage several times its size.
 */
export function toBase64(content: Uint8Array | string): string {
  const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  const letter = (index: number) => ALPHABET[index & 63] as number;
  let at = 0;
  let index = 0;
  for (; index + 3 <= bytes.length; index += 3) {
    const triple =
      ((bytes[index] as number) << 16) | ((bytes[index + 1] as number) << 8) | (bytes[index + 2] as number);
    out[at++] = letter(triple >>> 18);
    out[at++] = letter(triple >>> 12);
    out[at++] = letter(triple >>> 6);
    out[at++] = letter(triple);
  }
  const left = bytes.length - index;
  if (left > 0) {
    const triple = ((bytes[index] as number) << 16) | (left === 2 ? (bytes[index + 1] as number) << 8 : 0);
    out[at++] = letter(triple >>> 18);
    out[at++] = letter(triple >>> 12);
    out[at++] = left === 2 ? letter(triple >>> 6) : PAD;
    out[at++] = PAD;
  }
  return new TextDecoder("latin1").decode(out);
}

export function fromBase64(base64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < bytes.length; index++) bytes[index] = binary.charCodeAt(index);
  return bytes;
}
