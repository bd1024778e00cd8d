// Strict readers for what the order bridge sends. Unlike a stored document, which is read leniently, an answer
// is all or nothing: a required key that is missing or a value of the wrong kind makes it invalid, so that a
// half-understood order never reaches the kitchen. Keys a reader does not name are ignored.

import { isFields } from "@/domain/json-readers";

/** Why a value is not what its reader expects: where it is, and what was wanted there. */
class ShapeError extends Error {
  override name = "ShapeError";

  constructor(
    readonly path: string,
    readonly expected: string,
  ) {
    super(`${path || "the answer"}: expected ${expected}`);
  }
}

/** Reads a value, or throws a `ShapeError`. `path` names the value in the error. */
export type Shape<T> = (value: unknown, path: string) => T;

/** A key that may be missing. Null is a value and is not taken for a missing key. */
export interface Optional<T> {
  optional: Shape<T>;
}

type Field = Shape<unknown> | Optional<unknown>;
type Value<F> = F extends Optional<infer T> ? T : F extends Shape<infer T> ? T : never;
type RequiredKeys<F> = { [K in keyof F]: F[K] extends Optional<unknown> ? never : K }[keyof F];
type OptionalKeys<F> = Exclude<keyof F, RequiredKeys<F>>;
type Simplify<T> = { [K in keyof T]: T[K] } & {};

/** The record that `record(fields)` reads. */
export type RecordOf<F> = Simplify<
  { [K in RequiredKeys<F>]: Value<F[K]> } & { [K in OptionalKeys<F>]?: Value<F[K]> }
>;

export type Read<S> = S extends Shape<infer T> ? T : never;

const fail = (path: string, expected: string): never => {
  throw new ShapeError(path, expected);
};

export const text: Shape<string> = (value, path) =>
  typeof value === "string" ? value : fail(path, "a text");

export const nonEmptyText: Shape<string> = (value, path) =>
  typeof value === "string" && value.length > 0 ? value : fail(path, "a non-empty text");

export const boolean: Shape<boolean> = (value, path) =>
  typeof value === "boolean" ? value : fail(path, "true or false");

export const number: Shape<number> = (value, path) =>
  typeof value === "number" && Number.isFinite(value) ? value : fail(path, "a number");

/** A whole number, at least `min`. A `-0` reads as 0: written out again it is 0, and shown it would be "-0.00". */
export function integer(min = Number.MIN_SAFE_INTEGER): Shape<number> {
  const expected = min === Number.MIN_SAFE_INTEGER ? "a whole number" : `a whole number ≥ ${min}`;
  return (value, path) =>
    typeof value === "number" && Number.isSafeInteger(value) && value >= min
      ? value || 0
      : fail(path, expected);
}

export function literal<const T extends string | boolean>(wanted: T): Shape<T> {
  return (value, path) => (value === wanted ? wanted : fail(path, JSON.stringify(wanted)));
}

export function oneOf<const T extends string>(choices: readonly T[]): Shape<T> {
  const expected = `one of ${choices.join(", ")}`;
  return (value, path) => choices.find((choice) => choice === value) ?? fail(path, expected);
}

// Date, then a time with seconds and their fraction optional, then Z or an offset from UTC.
const DATE_TIME =
  /^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])T([01]\d|2[0-3]):[0-5]\d(:[0-5]\d(\.\d{1,9})?)?(Z|[+-]([01]\d|2[0-3]):?[0-5]\d)$/i;

/** An ISO 8601 date-time that says its offset from UTC. */
export const dateTime: Shape<string> = (value, path) =>
  typeof value === "string" && DATE_TIME.test(value) ? value : fail(path, "a date-time with its UTC offset");

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export const uuid: Shape<string> = (value, path) =>
  typeof value === "string" && UUID.test(value) ? value : fail(path, "a UUID");

/** Anything at all, kept as it came. */
export const anything: Shape<unknown> = (value) => value;

export function nullable<T>(shape: Shape<T>): Shape<T | null> {
  return (value, path) => (value === null ? null : shape(value, path));
}

export function optional<T>(shape: Shape<T>): Optional<T> {
  return { optional: shape };
}

export function list<T>(shape: Shape<T>): Shape<T[]> {
  return (value, path) =>
    Array.isArray(value)
      ? value.map((entry, index) => shape(entry, `${path}[${index}]`))
      : fail(path, "a list");
}

/** An object whose keys are free and whose values are all of one shape. */
export function mapOf<T>(shape: Shape<T>): Shape<Record<string, T>> {
  return (value, path) => {
    if (!isFields(value)) return fail(path, "an object");
    return Object.fromEntries(
      Object.entries(value).map(([key, entry]) => [key, shape(entry, `${path}.${key}`)]),
    );
  };
}

const at = (path: string, key: string) => (path ? `${path}.${key}` : key);

function readFields(fields: Record<string, Field>, value: Record<string, unknown>, path: string) {
  const read: Record<string, unknown> = {};
  for (const [key, field] of Object.entries(fields)) {
    const present = Object.hasOwn(value, key);
    if (typeof field === "function") {
      if (!present) fail(at(path, key), "a value");
      read[key] = field(value[key], at(path, key));
    } else if (present) {
      read[key] = field.optional(value[key], at(path, key));
    }
  }
  return read;
}

/** An object with these keys; others are dropped. */
export function record<const F extends Record<string, Field>>(fields: F): Shape<RecordOf<F>> {
  return (value, path) => {
    if (!isFields(value)) return fail(path, "an object");
    return readFields(fields, value, path) as RecordOf<F>;
  };
}

/** An object with at least these keys; the others are kept as they came, for a reader further on. */
export function openRecord<const F extends Record<string, Field>>(
  fields: F,
): Shape<RecordOf<F> & Record<string, unknown>> {
  return (value, path) => {
    if (!isFields(value)) return fail(path, "an object");
    return { ...value, ...readFields(fields, value, path) } as RecordOf<F> & Record<string, unknown>;
  };
}

/** One of several records, told apart by the text under `key`. */
export function tagged<const K extends string, const V extends Record<string, Shape<unknown>>>(
  key: K,
  variants: V,
): Shape<{ [T in keyof V]: Read<V[T]> & { [P in K]: T } }[keyof V]> {
  const expected = `${key} one of ${Object.keys(variants).join(", ")}`;
  return (value, path) => {
    if (!isFields(value)) return fail(path, "an object");
    const tag = value[key];
    const variant = typeof tag === "string" && Object.hasOwn(variants, tag) ? variants[tag] : undefined;
    if (!variant) return fail(at(path, key), expected);
    return { [key]: tag, ...(variant(value, path) as object) } as never;
  };
}

/** The value read by `shape`, or why it could not be. */
export function attempt<T>(shape: Shape<T>, value: unknown): { value: T } | { problem: ShapeError } {
  try {
    return { value: shape(value, "") };
  } catch (error) {
    if (error instanceof ShapeError) return { problem: error };
    throw error;
  }
}
