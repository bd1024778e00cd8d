// The bars of an EAN-13 or UPC-A code, as modules: true for a dark one.

const L = [
  "0001101",
  "0011001",
  "0010011",
  "0111101",
  "0100011",
  "0110001",
  "0101111",
  "0111011",
  "0110111",
  "0001011",
];
const G = L.map((code) =>
  [...code]
    .reverse()
    .map((bit) => (bit === "1" ? "0" : "1"))
    .join(""),
);
const R = L.map((code) => [...code].map((bit) => (bit === "1" ? "0" : "1")).join(""));
/** Which of the left half's digits are written from G, by the first digit. */
const PARITY = [
  "LLLLLL",
  "LLGLGG",
  "LLGGLG",
  "LLGGGL",
  "LGLLGG",
  "LGGLLG",
  "LGGGLL",
  "LGLGLG",
  "LGLGGL",
  "LGGLGL",
];

/** 95 modules for the 13 digits of an EAN-13, or the 12 of a UPC-A; nothing for anything else. */
export function eanModules(code: string): boolean[] | undefined {
  const digits = code.length === 12 ? `0${code}` : code;
  if (!/^\d{13}$/.test(digits)) return undefined;
  const parity = PARITY[Number(digits[0])] as string;
  let bits = "101";
  for (let at = 1; at <= 6; at++) bits += (parity[at - 1] === "G" ? G : L)[Number(digits[at])];
  bits += "01010";
  for (let at = 7; at <= 12; at++) bits += R[Number(digits[at])];
  bits += "101";
  return [...bits].map((bit) => bit === "1");
}
