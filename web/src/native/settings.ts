// Reads a venue setting's stored text by its declaration in the bindings, by the same rules as the native
// side: a document reads whole as its declared type or counts as unset, a switch is on for `true`, and so on.

import { messageOf } from "@/base/errors";
import { isFields } from "@/base/fields";
import { settingShapes, type venueSettings } from "./settings.gen";

/** A document's type as data: what `settingShapes` holds. */
export type Shape =
  | { kind: "null" | "boolean" | "number" | "string" | "any" }
  | { kind: "integer"; least?: number; most?: number }
  | { kind: "optional" | "list" | "map"; of: Shape }
  | { kind: "tuple"; of: readonly Shape[] }
  | { kind: "ref"; name: string }
  | { kind: "enum"; names: readonly string[] }
  | {
      kind: "union";
      tagKey: string;
      contentKey: string;
      alternatives: readonly { tag: string; shape: Shape }[];
    }
  | {
      kind: "record";
      name: string;
      strict: boolean;
      fields: readonly FieldShape[];
    };

export interface FieldShape {
  key: string;
  alias?: string;
  shape: Shape;
  /** The key may be missing from an object. */
  mayBeMissing?: true;
  /** The field may be left off the end of the array form. */
  mayBeLeftOff?: true;
  /** A value that does not read leaves the field absent instead of failing the record. */
  lenient?: true;
  /** A list of records leaves out an entry that is no record at all instead of failing. */
  lenientEntries?: true;
}

/** A field's value as read; nothing for a lenient one whose value does not read. */
function readField(field: FieldShape, value: unknown, path: string): Read | undefined {
  const read = readShape(field.shape, value, path, field.lenientEntries);
  return "error" in read && field.lenient ? undefined : read;
}

type Audience = "everyone" | "terminals";

interface Declared {
  key: string;
  audience: Audience;
  /** One setting for each key that starts with `key` and a dot; `keyedSetting` names one of them. */
  keyed?: boolean;
}

/** The setting of one key under a keyed declaration: `key`, then each part after a dot. */
export function keyedSetting<D extends SettingDeclaration>(declaration: D, ...parts: string[]): D {
  return { ...declaration, key: [declaration.key, ...parts].join(".") };
}

export interface TextSetting extends Declared {
  form: "text";
  /** Read without the white space around it; then blank reads as unset. */
  trimmed: boolean;
}

export interface SwitchSetting extends Declared {
  form: "switch";
  fallback: boolean;
  /** On for any text but `false`, instead of for `true` alone. */
  offOnlyForFalse: boolean;
}

export interface IntegerSetting<Fallback extends number | undefined = number | undefined> extends Declared {
  form: "integer";
  trimmed: boolean;
  least?: number;
  most?: number;
  fallback: Fallback;
}

export interface ChoiceSetting<Choice extends string = string> extends Declared {
  form: "choice";
  choices: readonly Choice[];
  fallback: Choice;
}

export interface DocumentSetting<T = unknown> extends Declared {
  form: "document";
  shape: Shape;
  /** What an unset or unreadable document reads as. */
  fallback: T;
  unreadable: "error" | "warn" | "silent";
  /** The document is a list of records that leaves out an entry that is no record at all. */
  lenientEntries?: true;
}

/** A document that its readers take apart themselves: only its JSON is read here. */
export interface JsonSetting extends Declared {
  form: "json";
}

export type SettingDeclaration =
  TextSetting | SwitchSetting | IntegerSetting | ChoiceSetting | DocumentSetting | JsonSetting;

/**
 * A stored document as read: its declared type, and at every record the keys that the type does not name, kept
 * as they were stored for the front end to read with suspicion.
 */
export type Kept<T> = T extends readonly (infer Element)[]
  ? Kept<Element>[]
  : T extends object
    ? { [Key in keyof T]: Kept<T[Key]> } & { [key: string]: unknown }
    : T;

/** What a setting reads as. */
export type SettingValue<D extends SettingDeclaration> = D extends TextSetting
  ? string | undefined
  : D extends SwitchSetting
    ? boolean
    : D extends IntegerSetting<infer Fallback>
      ? number | Fallback
      : D extends ChoiceSetting<infer Choice>
        ? Choice
        : D extends DocumentSetting<infer T>
          ? Kept<T>
          : unknown;

/** What a setting stores: the value it reads as, or a document of its declared type; `undefined` clears it. */
export type SettingInput<D extends SettingDeclaration> =
  D extends DocumentSetting<infer T>
    ? T | Kept<T> | undefined
    : D extends JsonSetting
      ? unknown
      : D extends IntegerSetting
        ? number | undefined
        : SettingValue<D>;

export type VenueSettings = typeof venueSettings;

export type Read = { value: unknown } | { error: string };

const describe = (value: unknown) =>
  value === null
    ? "null"
    : Array.isArray(value)
      ? "a sequence"
      : typeof value === "object"
        ? "a map"
        : JSON.stringify(value);

function mismatch(value: unknown, expected: string, path: string): Read {
  return { error: `invalid type: ${describe(value)}, expected ${expected}${path ? ` at ${path}` : ""}` };
}

function readRecord(
  shape: Extract<Shape, { kind: "record" }>,
  value: unknown,
  path: string,
  tagKey = "",
): Read {
  const record: Record<string, unknown> = {};
  if (Array.isArray(value)) {
    const elements = tagKey ? value.slice(1) : value;
    if (elements.length > shape.fields.length) return { error: `trailing elements at ${path}` };
    for (const [index, field] of shape.fields.entries()) {
      if (index >= elements.length) {
        if (!field.mayBeLeftOff) return { error: `invalid length ${index}, expected struct ${shape.name}` };
        continue;
      }
      const read = readField(field, elements[index], `${path}[${index}]`);
      if (!read) continue;
      if ("error" in read) return read;
      record[field.key] = read.value;
    }
    return { value: record };
  }
  if (!isFields(value)) return mismatch(value, `struct ${shape.name}`, path);

  const known = new Set(shape.fields.flatMap(({ key, alias }) => (alias ? [key, alias] : [key])));
  for (const [key, member] of Object.entries(value)) {
    if (known.has(key) || key === tagKey) continue;
    if (shape.strict) return { error: `unknown field \`${key}\`` };
    // What this release does not know is kept, so that writing the document back loses nothing.
    record[key] = member;
  }
  for (const field of shape.fields) {
    const key =
      field.key in value ? field.key : field.alias && field.alias in value ? field.alias : undefined;
    if (key === undefined) {
      if (!field.mayBeMissing) return { error: `missing field \`${field.key}\`` };
      continue;
    }
    const read = readField(field, value[key], path ? `${path}.${field.key}` : field.key);
    if (!read) continue;
    if ("error" in read) return read;
    record[field.key] = read.value;
  }
  return { value: record };
}

function readUnion(shape: Extract<Shape, { kind: "union" }>, value: unknown, path: string): Read {
  if (!shape.tagKey) {
    for (const { shape: alternative } of shape.alternatives) {
      const read = readShape(alternative, value, path);
      if ("value" in read) return read;
    }
    return { error: "data did not match any variant" };
  }
  const tag = Array.isArray(value) ? value[0] : isFields(value) ? value[shape.tagKey] : undefined;
  if (tag === undefined)
    return isFields(value)
      ? { error: `missing field \`${shape.tagKey}\`` }
      : mismatch(value, "a tagged union", path);
  const alternative = shape.alternatives.find((each) => each.tag === tag);
  if (!alternative) return { error: `unknown variant \`${String(tag)}\`` };
  const content = resolve(alternative.shape);
  if (content.kind === "null") return { value: { [shape.tagKey]: tag } };
  if (shape.contentKey) {
    const inner = Array.isArray(value) ? value[1] : isFields(value) ? value[shape.contentKey] : undefined;
    if (inner === undefined) return { error: `missing field \`${shape.contentKey}\`` };
    const read = readShape(content, inner, path);
    return "error" in read ? read : { value: { [shape.tagKey]: tag, [shape.contentKey]: read.value } };
  }
  if (content.kind !== "record") return mismatch(value, "a record", path);
  const read = readRecord(content, value, path, shape.tagKey);
  return "error" in read ? read : { value: { [shape.tagKey]: tag, ...(read.value as object) } };
}

function resolve(shape: Shape): Shape {
  return shape.kind === "ref" ? (settingShapes[shape.name] ?? { kind: "any" }) : shape;
}

/**
 * The value as its shape has it: a record given as an array becomes an object, and unknown keys stay. With
 * `lenientEntries`, a list of records leaves out an entry that is no record at all, as older documents have them.
 */
export function readShape(shape: Shape, value: unknown, path = "", lenientEntries = false): Read {
  switch (shape.kind) {
    case "null":
      return value === null ? { value } : mismatch(value, "unit", path);
    case "boolean":
      return typeof value === "boolean" ? { value } : mismatch(value, "a boolean", path);
    case "number":
      return typeof value === "number" ? { value } : mismatch(value, "f64", path);
    case "string":
      return typeof value === "string" ? { value } : mismatch(value, "a string", path);
    case "any":
      return { value };
    case "integer": {
      if (typeof value !== "number" || !Number.isInteger(value)) return mismatch(value, "an integer", path);
      const outside = value < (shape.least ?? -Infinity) || value > (shape.most ?? Infinity);
      return outside ? { error: `invalid value: ${value}${path ? ` at ${path}` : ""}` } : { value };
    }
    case "optional":
      return value === null ? { value } : readShape(shape.of, value, path, lenientEntries);
    case "list": {
      if (!Array.isArray(value)) return mismatch(value, "a sequence", path);
      const list: unknown[] = [];
      const skipsNoRecord = lenientEntries && resolve(shape.of).kind === "record";
      for (const [index, element] of value.entries()) {
        if (skipsNoRecord && (typeof element !== "object" || element === null)) continue;
        const read = readShape(shape.of, element, `${path}[${index}]`);
        if ("error" in read) return read;
        list.push(read.value);
      }
      return { value: list };
    }
    case "map": {
      if (!isFields(value)) return mismatch(value, "a map", path);
      const map: Record<string, unknown> = {};
      for (const [key, member] of Object.entries(value)) {
        const read = readShape(shape.of, member, path ? `${path}.${key}` : key);
        if ("error" in read) return read;
        map[key] = read.value;
      }
      return { value: map };
    }
    case "tuple": {
      if (!Array.isArray(value) || value.length !== shape.of.length) {
        return mismatch(value, `a tuple of size ${shape.of.length}`, path);
      }
      const tuple: unknown[] = [];
      for (const [index, element] of value.entries()) {
        const read = readShape(shape.of[index] as Shape, element, `${path}[${index}]`);
        if ("error" in read) return read;
        tuple.push(read.value);
      }
      return { value: tuple };
    }
    case "enum":
      return typeof value === "string" && shape.names.includes(value)
        ? { value }
        : { error: `unknown variant ${describe(value)}` };
    case "ref":
      return readShape(resolve(shape), value, path);
    case "union":
      return readUnion(shape, value, path);
    case "record":
      return readRecord(shape, value, path);
  }
}

/** A document's text as its declared type, or why it does not read as one. */
export function readDocument(setting: DocumentSetting, text: string): Read {
  try {
    return readShape(setting.shape, JSON.parse(text), "", setting.lenientEntries);
  } catch (error) {
    return { error: messageOf(error) };
  }
}

const INTEGER = /^[+-]?\d+$/;

/**
 * A document as stored; nothing when it is unset or blank, or does not read as its declared type, which
 * `onUnreadable` hears of unless the declaration keeps it silent.
 */
export function storedDocument<T>(
  setting: DocumentSetting<T>,
  text: string | undefined,
  onUnreadable?: (problem: string) => void,
): Kept<T> | undefined {
  if (!text?.trim()) return undefined;
  const read = readDocument(setting, text);
  if ("value" in read) return read.value as Kept<T>;
  if (setting.unreadable !== "silent") onUnreadable?.(read.error);
  return undefined;
}

/**
 * What a stored text reads as; `undefined` is an unset key. `onUnreadable` hears of a document that does not
 * read, which then reads as its fallback.
 */
export function readSetting<D extends SettingDeclaration>(
  setting: D,
  text: string | undefined,
  onUnreadable?: (problem: string) => void,
): SettingValue<D> {
  return readAny(setting, text, onUnreadable) as SettingValue<D>;
}

function readAny(
  setting: SettingDeclaration,
  text: string | undefined,
  onUnreadable?: (problem: string) => void,
) {
  switch (setting.form) {
    case "text": {
      if (!setting.trimmed) return text;
      return text?.trim() || undefined;
    }
    case "switch": {
      if (text === undefined) return setting.fallback;
      return setting.offOnlyForFalse ? text.trim() !== "false" : text.trim() === "true";
    }
    case "integer": {
      const digits = setting.trimmed ? text?.trim() : text;
      const number = digits !== undefined && INTEGER.test(digits) ? Number(digits) : Number.NaN;
      const within = number >= (setting.least ?? -Infinity) && number <= (setting.most ?? Infinity);
      return Number.isSafeInteger(number) && within ? number : setting.fallback;
    }
    case "choice":
      return setting.choices.find((choice) => choice === text?.trim()) ?? setting.fallback;
    case "document":
      return storedDocument(setting, text, onUnreadable) ?? setting.fallback;
    case "json":
      try {
        return text ? JSON.parse(text) : undefined;
      } catch (error) {
        onUnreadable?.(messageOf(error));
        return undefined;
      }
  }
}

/** The text that stores a value, in the form its setting is read in. */
export function printSetting<D extends SettingDeclaration>(setting: D, value: SettingInput<D>): string {
  switch (setting.form) {
    case "text":
    case "choice":
      return String(value ?? "");
    case "switch":
      return value ? "true" : "false";
    case "integer":
      return value === undefined ? "" : String(value);
    case "document":
    case "json":
      return value === undefined ? "" : JSON.stringify(value);
  }
}
