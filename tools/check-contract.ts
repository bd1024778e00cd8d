// The check that a build still speaks with the devices of the last release. The build writes what devices agree
// on to web/src/native/contract.gen.json; the release step keeps a copy of it beside it, which this compares with.
//
//   npm run contract             prints each change that would part this build from the last release, and fails if any
//   npm run contract:release     makes the build's contract the release's: run by tools/update-package.sh for a
//                                published build, and by nothing else

import { copyFileSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const BUILT_FILE = join(root, "web/src/native/contract.gen.json");
export const RELEASED_FILE = join(root, "web/src/native/contract.release.json");

/**
 * A type as the contract writes it: `text`, `integer`, `number`, `boolean`, `null` or `any`; `T?` for a value that
 * may be null, `T[]` for a list, `{T}` for a map from text, `[T, U]` for a fixed list; or the name of a record,
 * an enumeration or a union of the same contract.
 */
export type WireType = string;

/** A record's wire form, as the build's declarations give it. */
export interface WireRecord {
  /** Each key with its type, in declared order, which is also their order in the array form. */
  keys: Record<string, WireType>;
  /** Those that the reader does without. */
  optional: string[];
  /** Those that the writer may leave out. */
  omitted: string[];
  /** Those whose value the reader leaves out, instead of refusing the record, where it does not read. */
  lenient?: string[];
  /** The record whose form it is read through, where it is not its own. */
  readAs?: string;
  refusesUnknown: boolean;
  /** Whether one device sends it to another, in a command, an event, the stream, a snapshot or a setting. */
  travels: boolean;
}

/** An enumeration's words. A reader refuses a word that it does not know. */
export interface WireEnumeration {
  words: string[];
  travels: boolean;
}

/**
 * A union: with a `tag`, the key that names its alternative (and with a `content`, the key that holds it); without,
 * its alternatives in the order in which a reader tries them.
 */
export interface WireUnion {
  tag?: string;
  content?: string;
  alternatives: Record<string, WireType> | WireType[];
  travels: boolean;
}

export interface Contract {
  /** What else one device sends another (the envelopes, the stream, the pairing, the relays), by its place. */
  messages: Record<string, WireType>;
  /** Each domain command's type and its payload. */
  commands: Record<string, WireType>;
  /** Each event's type and its payload. */
  events: Record<string, WireType>;
  /** Each venue setting's key and its kind: its form, and the type of its value where it has one. */
  settings: Record<string, string>;
  /**
   * By their C++ names, or where two share one, that name with the place where each is first met. A name is
   * only a handle: the check finds a record by where it is reached, so that one renamed is compared with its old
   * self.
   */
  records: Record<string, WireRecord>;
  enumerations: Record<string, WireEnumeration>;
  unions: Record<string, WireUnion>;
}

/** Where the release and the build part: a sentence for the developer, who may not know why it matters. */
export type Parting = string;

const quoted = (keys: readonly string[]) => keys.map((key) => `"${key}"`).join(", ");

// A type, read.
type Shape =
  | { kind: "text" | "integer" | "number" | "boolean" | "null" | "any" }
  | { kind: "nullable" | "list" | "map"; of: Shape }
  | { kind: "tuple"; of: Shape[] }
  | { kind: "named"; name: string };

const PLAIN = new Set(["text", "integer", "number", "boolean", "null", "any"]);

function parse(type: WireType): Shape {
  let at = 0;
  const fail = (): never => {
    throw new Error(`the contract's type "${type}" does not read at ${at}`);
  };
  const one = (): Shape => {
    let shape: Shape;
    if (type[at] === "{") {
      at += 1;
      shape = { kind: "map", of: one() };
      if (type[at++] !== "}") fail();
    } else if (type[at] === "[") {
      at += 1;
      const of: Shape[] = [];
      while (type[at] !== "]") {
        of.push(one());
        if (type.startsWith(", ", at)) at += 2;
        else if (type[at] !== "]") fail();
      }
      at += 1;
      shape = { kind: "tuple", of };
    } else {
      const word = /^[^[\]{}?, ]+/.exec(type.slice(at))?.[0] ?? fail();
      at += word.length;
      shape = PLAIN.has(word)
        ? { kind: word as "text" | "integer" | "number" | "boolean" | "null" | "any" }
        : { kind: "named", name: word };
    }
    for (;;) {
      if (type[at] === "?") {
        at += 1;
        shape = { kind: "nullable", of: shape };
      } else if (type.startsWith("[]", at)) {
        at += 2;
        shape = { kind: "list", of: shape };
      } else {
        return shape;
      }
    }
  };
  const shape = one();
  if (at !== type.length) fail();
  return shape;
}

/** Where a comparison stands, and what a device does there with a value that it cannot read. */
interface Place {
  /** "the event "order.opened"". */
  root: string;
  /** The keys from there, as "modifiers" in the command "item.add" at "modifiers". */
  path: string[];
  /** Whether the last release's reader leaves out a value that it does not read there, instead of refusing. */
  lenient: boolean;
}

const where = (place: Place) => place.root + (place.path.length > 0 ? ` at "${place.path.join(".")}"` : "");

/** The key of a record that holds a type, in either build. */
interface Key {
  then: WireRecord;
  now: WireRecord;
  name: string;
}

/** Walks the release's contract and the build's side by side, from each place where a device meets a value. */
class Comparison {
  readonly partings: Parting[] = [];
  private readonly compared = new Set<string>();

  /** The last release's contract, and the build's. */
  private readonly older: Contract;
  private readonly newer: Contract;

  constructor(older: Contract, newer: Contract) {
    this.older = older;
    this.newer = newer;
  }

  private part(parting: Parting) {
    if (!this.partings.includes(parting)) this.partings.push(parting);
  }

  /** A command, an event, a message or a setting of the release that the build drops, or reads otherwise. */
  entries(what: string, then: Record<string, string>, now: Record<string, string>, why: string) {
    for (const [name, type] of Object.entries(then)) {
      const current = now[name];
      const root = `the ${what} "${name}"`;
      if (current === undefined) this.part(`The ${what} "${name}" is gone: ${why}`);
      else this.types(`The ${what} "${name}"`, type, current, { root, path: [], lenient: false });
    }
  }

  settings() {
    for (const [key, kind] of Object.entries(this.older.settings)) {
      const current = this.newer.settings[key];
      if (current === undefined) {
        this.part(
          `The setting "${key}" is gone: a device on the last release still reads and writes it, and a master's ` +
            "copy of it travels to every device.",
        );
        continue;
      }
      const [thenForm, thenType] = split(kind);
      const [nowForm, nowType] = split(current);
      if (thenForm !== nowForm || (thenType === undefined) !== (nowType === undefined)) {
        this.part(
          `The setting "${key}" is now read as ${current}, where the last release reads it as ${kind}: a device ` +
            "of either build could not read what the other stores.",
        );
      } else if (thenType !== undefined && nowType !== undefined) {
        this.types(`The setting "${key}"`, thenType, nowType, {
          root: `the setting "${key}"`,
          path: [],
          lenient: false,
        });
      }
    }
  }

  /** Two types met at the same place; `label` is the sentence's subject, `key` the record's key that holds them. */
  types(label: string, thenType: WireType, nowType: WireType, place: Place, key?: Key) {
    const [then, now] = [parse(thenType), parse(nowType)];
    const changed = () =>
      this.part(
        `${label} is now ${this.words(now, this.newer)}, where the last release has ${this.words(then, this.older)}: ` +
          "a device of either build writes what the other refuses to read.",
      );
    this.shapes(label, then, now, place, changed, key);
  }

  /** The parts of two types; `changed` says that the whole differs. */
  private shapes(label: string, then: Shape, now: Shape, place: Place, changed: () => void, key?: Key) {
    if (then.kind === "nullable" && now.kind === "nullable") {
      this.shapes(label, then.of, now.of, place, changed);
    } else if (now.kind === "nullable") {
      // A writer that leaves an absent value out writes no null: the key's own rules speak for it.
      if (!key?.now.omitted.includes(key.name)) {
        this.part(
          `${label} may now be null, which the last release refuses: let the writer leave the key out instead, ` +
            "or keep a value.",
        );
      }
      this.shapes(label, then, now.of, place, changed);
    } else if (then.kind === "nullable") {
      if (!key?.then.omitted.includes(key.name)) {
        this.part(`${label} no longer takes null, which a device on the last release writes there.`);
      }
      this.shapes(label, then.of, now, place, changed);
    } else if ((then.kind === "list" && now.kind === "list") || (then.kind === "map" && now.kind === "map")) {
      this.shapes(label, then.of, now.of, place, changed);
    } else if (then.kind === "tuple" && now.kind === "tuple") {
      if (then.of.length !== now.of.length) changed();
      else {
        for (const [index, element] of then.of.entries()) {
          this.shapes(label, element, now.of[index] as Shape, place, changed);
        }
      }
    } else if (then.kind === "named" && now.kind === "named") {
      this.named(then.name, now.name, place, changed);
    } else if (then.kind !== now.kind) {
      changed();
    }
  }

  private named(thenName: string, nowName: string, place: Place, changed: () => void) {
    const [thenKind, nowKind] = [kindOf(this.older, thenName), kindOf(this.newer, nowName)];
    if (nowKind === undefined) {
      this.part(
        `The build's contract names ${nowName} at ${where(place)} and describes it nowhere: build it again.`,
      );
      return;
    }
    if (thenKind !== nowKind) {
      changed();
      return;
    }
    const pair = `${thenName}\n${nowName}\n${place.lenient}`;
    if (this.compared.has(pair)) return;
    this.compared.add(pair);
    const title =
      `the ${thenKind === "records" ? "record" : thenKind === "enumerations" ? "enumeration" : "union"} ` +
      `${nowName}${thenName === nowName ? "" : ` (${thenName} in the last release)`}, reached from ${where(place)},`;
    if (thenKind === "records") this.record(title, thenName, nowName, place);
    else if (thenKind === "enumerations") this.enumeration(capital(title), thenName, nowName, place);
    else this.union(title, thenName, nowName, place);
  }

  /** `title` is "the record Supplier, reached from …,". */
  private record(title: string, thenName: string, nowName: string, place: Place) {
    const then = this.older.records[thenName] as WireRecord;
    const now = this.newer.records[nowName] as WireRecord;
    const label = capital(title);
    for (const parting of recordPartings(label, then, now, place.lenient)) this.part(parting);
    for (const [key, type] of Object.entries(then.keys)) {
      const current = now.keys[key];
      if (current === undefined) continue;
      const inner = {
        root: place.root,
        path: [...place.path, key],
        lenient: place.lenient || (then.lenient ?? []).includes(key),
      };
      this.types(`The key "${key}" of ${title}`, type, current, inner, { then, now, name: key });
    }
    if (then.readAs !== undefined && now.readAs !== undefined) {
      this.named(then.readAs, now.readAs, place, () =>
        this.part(
          `${label} is now read as ${now.readAs}, where the last release reads it as ${then.readAs}.`,
        ),
      );
    }
  }

  private enumeration(label: string, thenName: string, nowName: string, place: Place) {
    const then = this.older.enumerations[thenName] as WireEnumeration;
    const now = this.newer.enumerations[nowName] as WireEnumeration;
    const removed = then.words.filter((word) => !now.words.includes(word));
    const added = now.words.filter((word) => !then.words.includes(word));
    if (removed.length > 0) {
      this.part(
        `${label} no longer has ${quoted(removed)}, which a device on the last release still writes: this build ` +
          "would refuse every value that holds it. Keep the word for as long as a device on that release may write it.",
      );
    }
    if (added.length > 0 && !place.lenient) {
      this.part(
        `${label} gains ${quoted(added)}, yet the last release refuses a word that it does not know: a device on ` +
          "that release would refuse every value that holds it. Let the key that holds it be read leniently in one " +
          "release, and add the word in a later one.",
      );
    }
  }

  private union(title: string, thenName: string, nowName: string, place: Place) {
    const label = capital(title);
    const then = this.older.unions[thenName] as WireUnion;
    const now = this.newer.unions[nowName] as WireUnion;
    if (Array.isArray(then.alternatives) || Array.isArray(now.alternatives)) {
      const [thenAll, nowAll] = [then.alternatives, now.alternatives];
      if (!Array.isArray(thenAll) || !Array.isArray(nowAll) || thenAll.length !== nowAll.length) {
        this.part(
          `${label} is now one of ${alternativesOf(now)}, where the last release reads one of ${alternativesOf(then)}: ` +
            "a device of either build would refuse a value that the other writes.",
        );
        return;
      }
      for (const [index, type] of thenAll.entries()) {
        this.types(`Alternative ${index + 1} of ${title}`, type, nowAll[index] as WireType, place);
      }
      return;
    }
    if (then.tag !== now.tag || then.content !== now.content) {
      this.part(
        `${label} now tells its alternatives apart by ${quoted([now.tag ?? "", now.content ?? ""].filter(Boolean))}, ` +
          `where the last release reads ${quoted([then.tag ?? "", then.content ?? ""].filter(Boolean))}.`,
      );
      return;
    }
    const [thenAll, nowAll] = [then.alternatives, now.alternatives as Record<string, WireType>];
    const removed = Object.keys(thenAll).filter((tag) => nowAll[tag] === undefined);
    const added = Object.keys(nowAll).filter((tag) => thenAll[tag] === undefined);
    if (removed.length > 0) {
      this.part(
        `${label} no longer has the alternative ${quoted(removed)}, which a device on the last release still ` +
          "writes: this build would refuse it.",
      );
    }
    if (added.length > 0 && !place.lenient) {
      this.part(
        `${label} gains the alternative ${quoted(added)}, yet the last release refuses one that it does not know: ` +
          "a device on that release would refuse every value that holds it.",
      );
    }
    for (const [tag, type] of Object.entries(thenAll)) {
      const current = nowAll[tag];
      if (current !== undefined) this.types(`The alternative "${tag}" of ${title}`, type, current, place);
    }
  }

  /** A type in words, for a sentence. */
  private words(shape: Shape, contract: Contract): string {
    switch (shape.kind) {
      case "text":
        return "text";
      case "integer":
        return "an integer";
      case "number":
        return "a number";
      case "boolean":
        return "a switch";
      case "null":
        return "null";
      case "any":
        return "any value";
      case "nullable":
        return `${this.words(shape.of, contract)} or null`;
      case "list":
        return `a list of ${plural(this.words(shape.of, contract))}`;
      case "map":
        return `a map of ${plural(this.words(shape.of, contract))}`;
      case "tuple":
        return `a list of ${shape.of.length} (${shape.of.map((element) => this.words(element, contract)).join(", ")})`;
      case "named": {
        const kind = kindOf(contract, shape.name);
        return `the ${kind === "records" ? "record" : kind === "enumerations" ? "enumeration" : "union"} ${shape.name}`;
      }
    }
  }
}

const capital = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

function plural(words: string): string {
  return words.replace(/^(an?|the) /, "").replace(/^(integer|number|switch|record|enumeration|union)/, "$1s");
}

function split(kind: string): [string, string | undefined] {
  const space = kind.indexOf(" ");
  return space < 0 ? [kind, undefined] : [kind.slice(0, space), kind.slice(space + 1)];
}

function kindOf(contract: Contract, name: string): "records" | "enumerations" | "unions" | undefined {
  if (contract.records[name] !== undefined) return "records";
  if (contract.enumerations[name] !== undefined) return "enumerations";
  if (contract.unions[name] !== undefined) return "unions";
  return undefined;
}

function alternativesOf(union: WireUnion): string {
  const all = union.alternatives;
  return Array.isArray(all) ? all.join(", ") : quoted(Object.keys(all));
}

/**
 * What parts `now` from `then`, the same record of two builds met at the same place, under the names that
 * `label` gives. `lenient` tells whether the last release's reader leaves out a value there that it cannot read.
 */
function recordPartings(label: string, then: WireRecord, now: WireRecord, lenient: boolean): Parting[] {
  const partings: Parting[] = [];
  const [thenKeys, nowKeys] = [Object.keys(then.keys), Object.keys(now.keys)];
  const added = nowKeys.filter((key) => !thenKeys.includes(key));
  const removed = thenKeys.filter((key) => !nowKeys.includes(key));

  if (added.length > 0 && then.refusesUnknown && !lenient) {
    partings.push(
      `${label} gains ${quoted(added)}, yet the last release refuses a key that it does not know in this record: a ` +
        "device on that release would refuse every one that a newer device sends, and stop following its master. " +
        "Let the record skip unknown keys in one release, and add the key in a later one.",
    );
  }
  const required = nowKeys.filter(
    (key) => !now.optional.includes(key) && (!thenKeys.includes(key) || then.optional.includes(key)),
  );
  if (required.length > 0) {
    partings.push(
      `${label} now requires ${quoted(required)}, which a device on the last release may leave out: make it ` +
        "optional or give it a default.",
    );
  }
  const lost = removed.filter((key) => !then.optional.includes(key));
  if (lost.length > 0) {
    partings.push(
      `${label} no longer has ${quoted(lost)}, which the last release requires: keep writing it for as long as a ` +
        "device on that release may read it.",
    );
  }
  if (removed.length > 0 && now.refusesUnknown) {
    partings.push(
      `${label} refuses ${quoted(removed)}, which a device on the last release still sends: keep reading the key ` +
        "for as long as such a device may send it, or let the record skip unknown keys.",
    );
  }
  const leftOut = now.omitted.filter((key) => thenKeys.includes(key) && !then.optional.includes(key));
  if (leftOut.length > 0) {
    partings.push(
      `${label} may now leave out ${quoted(leftOut)}, which the last release requires: keep writing it for as long ` +
        "as a device on that release may read it.",
    );
  }

  // A record is also read from a JSON array, where each value is known by its place alone.
  const kept = nowKeys.filter((key) => thenKeys.includes(key));
  const keptThen = thenKeys.filter((key) => kept.includes(key));
  const stillInOrder = kept.every((key, index) => key === keptThen[index]);
  const lastKept = Math.max(...kept.map((key) => nowKeys.indexOf(key)));
  const inserted = added.filter((key) => nowKeys.indexOf(key) < lastKept);
  if (inserted.length > 0) {
    partings.push(
      `${label} has ${quoted(inserted)} before "${nowKeys[lastKept]}": a record may also be read from a JSON ` +
        "array, where each value is known by its place, so a new key goes after every key of the last release.",
    );
  } else if (!stillInOrder) {
    partings.push(
      `${label} has its keys in another order than the last release (${quoted(kept)} for ${quoted(thenKeys)}): a ` +
        "record may also be read from a JSON array, where each value is known by its place.",
    );
  }
  return partings;
}

/** Every way in which a device of the build `now` and one of the release `then` would fail each other. */
export function partings(then: Contract, now: Contract): Parting[] {
  const comparison = new Comparison(then, now);
  comparison.entries(
    "message",
    then.messages,
    now.messages,
    "a device on the last release still sends or awaits it, and this build would not understand it.",
  );
  comparison.entries(
    "command",
    then.commands,
    now.commands,
    "a terminal on the last release still sends it, and its master would refuse it.",
  );
  comparison.entries(
    "event",
    then.events,
    now.events,
    "the log holds it, and a device that replays or follows the log could not apply it.",
  );
  comparison.settings();
  return comparison.partings;
}

function readContract(file: string): Contract {
  return JSON.parse(readFileSync(file, "utf8")) as Contract;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.includes("--release")) {
    copyFileSync(BUILT_FILE, RELEASED_FILE);
  } else {
    const found = partings(readContract(RELEASED_FILE), readContract(BUILT_FILE));
    for (const parting of found) console.error(parting);
    if (found.length > 0) {
      console.error(
        `\n${found.length} change${found.length === 1 ? "" : "s"} would part this build from the devices of the ` +
          'last release (CONTRIBUTING.md, "What devices of two builds agree on").',
      );
      process.exitCode = 1;
    }
  }
}
