// Random damage to real samples, from a seed, for the readers of what comes from outside: a reader handed any of
// them answers its result or its own refusal, and nothing else. A run is repeated by its seed;
// TESSARON_FUZZ_ROUNDS makes it longer and TESSARON_FUZZ_SEED moves it elsewhere.

/** How many inputs a run tries, and the seed of its first. */
export const fuzzRounds = Number(process.env.TESSARON_FUZZ_ROUNDS ?? 300);
export const fuzzSeed = Number(process.env.TESSARON_FUZZ_SEED ?? 1);

export type Random = () => number;

/** mulberry32: small, fast, and the same on every machine. */
export function seeded(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const below = (random: Random, bound: number) => Math.floor(random() * bound);
export const pick = <T>(random: Random, items: readonly T[]): T => items[below(random, items.length)] as T;

const edgeBytes = [0x00, 0x01, 0x03, 0x04, 0x05, 0x0a, 0x0d, 0x15, 0x16, 0x20, 0x22, 0x2f, 0x7f, 0x80, 0xff];

/** The bytes with one to four changes: bits flipped, bytes set, pieces cut, repeated, moved or added. */
export function mutateBytes(
  random: Random,
  bytes: Uint8Array,
  others: readonly Uint8Array[] = [],
): Uint8Array {
  let out = Array.from(bytes);
  for (let change = 1 + below(random, 4); change > 0; change--) {
    const at = below(random, out.length + 1);
    const length = 1 + below(random, Math.max(1, Math.min(64, out.length - at)));
    switch (below(random, 8)) {
      case 0:
        if (at < out.length) out[at] = (out[at] ?? 0) ^ (1 << below(random, 8));
        break;
      case 1:
        if (at < out.length) out[at] = pick(random, edgeBytes);
        break;
      case 2:
        out.splice(at, length);
        break;
      case 3:
        out.splice(at, 0, ...out.slice(at, at + length));
        break;
      case 4:
        out.splice(at, 0, ...Array.from({ length }, () => below(random, 256)));
        break;
      case 5:
        out = out.slice(0, at);
        break;
      case 6: {
        const other = others.length > 0 ? pick(random, others) : bytes;
        const from = below(random, other.length + 1);
        out.splice(at, length, ...other.slice(from, from + length));
        break;
      }
      default:
        if (at + 4 <= out.length) {
          const word = pick(random, [0, 0xffffffff, 0x7fffffff, 0x80000000, 1]);
          for (let byte = 0; byte < 4; byte++) out[at + byte] = (word >>> (8 * byte)) & 0xff;
        }
    }
  }
  return Uint8Array.from(out);
}

const edgeTexts = [
  "",
  "\u0000",
  '"',
  "\\",
  "{",
  "}",
  "[",
  "]",
  ",",
  ":",
  "-1",
  "1e309",
  "9007199254740993",
  "null",
  "\ud800",
  "\u202e",
  "__proto__",
  "constructor",
  "\r\n",
  "../",
  "%",
  "0x",
  "NaN",
];

/** The text with one to four changes, of characters or of the tokens that readers trip on. */
export function mutateText(random: Random, text: string): string {
  let out = text;
  for (let change = 1 + below(random, 4); change > 0; change--) {
    const at = below(random, out.length + 1);
    const length = 1 + below(random, Math.max(1, Math.min(32, out.length - at)));
    switch (below(random, 5)) {
      case 0:
        out = out.slice(0, at) + pick(random, edgeTexts) + out.slice(at);
        break;
      case 1:
        out = out.slice(0, at) + out.slice(at + length);
        break;
      case 2:
        out =
          out.slice(0, at) + out.slice(at, at + length).repeat(2 + below(random, 3)) + out.slice(at + length);
        break;
      case 3:
        out = out.slice(0, at) + String.fromCharCode(below(random, 0x3000)) + out.slice(at + 1);
        break;
      default:
        out = out.slice(0, at);
    }
  }
  return out;
}

const edgeValues: readonly unknown[] = [
  null,
  true,
  0,
  -1,
  0.5,
  1e21,
  -1e21,
  Number.MAX_SAFE_INTEGER + 2,
  "",
  "x",
  "\u0000",
  "1",
  "2026-02-30",
  [],
  {},
  [null],
  { "": null },
];

/** A copy of the JSON value with one to three of its nodes replaced, removed, or given a neighbour's value. */
export function mutateJson(random: Random, value: unknown): unknown {
  let out = structuredClone(value);
  for (let change = 1 + below(random, 3); change > 0; change--) out = changeOne(random, out);
  return out;
}

function changeOne(random: Random, value: unknown): unknown {
  const nodes: { holder: Record<string, unknown> | unknown[]; key: string | number }[] = [];
  const walk = (node: unknown) => {
    if (Array.isArray(node)) {
      node.forEach((child, index) => {
        nodes.push({ holder: node, key: index });
        walk(child);
      });
    } else if (typeof node === "object" && node !== null) {
      for (const [key, child] of Object.entries(node)) {
        nodes.push({ holder: node as Record<string, unknown>, key });
        walk(child);
      }
    }
  };
  walk(value);
  if (nodes.length === 0 || below(random, 20) === 0) return structuredClone(pick(random, edgeValues));
  const { holder, key } = pick(random, nodes);
  const target = holder as Record<string | number, unknown>;
  switch (below(random, 6)) {
    case 0:
      if (Array.isArray(holder)) holder.splice(key as number, 1);
      else delete target[key];
      break;
    case 1: {
      const other = pick(random, nodes);
      target[key] = structuredClone((other.holder as Record<string | number, unknown>)[other.key]);
      break;
    }
    case 2: {
      const current = target[key];
      if (typeof current === "string") target[key] = mutateText(random, current);
      else if (typeof current === "number")
        target[key] = pick(random, [-current, current * 1000, current + 0.5, NaN]);
      else target[key] = structuredClone(pick(random, edgeValues));
      break;
    }
    case 3:
      if (Array.isArray(holder)) holder.push(structuredClone(target[key]));
      else target[`${String(key)}${pick(random, ["", "2", "X"])}`] = structuredClone(target[key]);
      break;
    default:
      target[key] = structuredClone(pick(random, edgeValues));
  }
  return value;
}

/**
 * Runs `attempt` once for each seed of the run, and names the seed and the input of the first that fails, so that
 * it can be kept as a case of its own.
 */
export async function eachSeed<T>(
  make: (random: Random) => T,
  attempt: (input: T) => void | Promise<void>,
  show: (input: T) => string = (input) => JSON.stringify(input)?.slice(0, 2000) ?? String(input),
): Promise<void> {
  for (let seed = fuzzSeed; seed < fuzzSeed + fuzzRounds; seed++) {
    const input = make(seeded(seed));
    try {
      await attempt(input);
    } catch (error) {
      const message = error instanceof Error ? (error.stack ?? error.message) : String(error);
      throw new Error(`seed ${seed} fails with ${message}\ninput: ${show(input)}`);
    }
  }
}

/** The promise, or a failure once it has taken longer than any reader of one input should. */
export function within<T>(promise: Promise<T>, ms = 5_000): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const hung = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, hung]).finally(() => clearTimeout(timer));
}
