// The check that a build still speaks with the devices of the last release. The build writes what devices agree
// on to web/src/native/contract.gen.json; the release step keeps a copy of it beside it, which this compares with.
//
//   npm run contract             prints each change that would part this build from the last release, and fails if any
//   npm run contract:release     makes the build's contract the release's: the release step, and nothing else

import { copyFileSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const BUILT_FILE = join(root, "web/src/native/contract.gen.json");
export const RELEASED_FILE = join(root, "web/src/native/contract.release.json");

/** A record's wire form, as the build's declarations give it. */
export interface WireRecord {
  /** In declared order, which is also their order in the array form. */
  keys: string[];
  /** Those that the reader does without. */
  optional: string[];
  /** Those that the writer may leave out. */
  omitted: string[];
  refusesUnknown: boolean;
  /** Whether one device sends it to another, in a command, an event, the stream, a snapshot or a setting. */
  travels: boolean;
}

export interface Contract {
  /** Each domain command's type and its payload's record. */
  commands: Record<string, string>;
  /** Each event's type and its payload's record. */
  events: Record<string, string>;
  /** Each venue setting's key and its kind: its form, and the record or enumeration of its value. */
  settings: Record<string, string>;
  records: Record<string, WireRecord>;
}

/** Where the release and the build part: a sentence for the developer, who may not know why it matters. */
export type Parting = string;

const quoted = (keys: readonly string[]) => keys.map((key) => `"${key}"`).join(", ");

/**
 * What parts `now` from `then`, the same record of two builds under the names `label` gives. Only a record that
 * crosses between devices can part them: one device reads what the other wrote.
 */
function recordPartings(label: string, then: WireRecord, now: WireRecord): Parting[] {
  if (!then.travels && !now.travels) return [];
  const partings: Parting[] = [];
  const added = now.keys.filter((key) => !then.keys.includes(key));
  const removed = then.keys.filter((key) => !now.keys.includes(key));

  if (added.length > 0 && then.refusesUnknown) {
    partings.push(
      `${label} gains ${quoted(added)}, yet the last release refuses a key that it does not know in this record: a ` +
        "device on that release would refuse every one that a newer device sends, and stop following its master. " +
        "Let the record skip unknown keys in one release, and add the key in a later one.",
    );
  }
  const required = added.filter((key) => !now.optional.includes(key));
  if (required.length > 0) {
    partings.push(
      `${label} now requires ${quoted(required)}, which a device on the last release never sends: make it optional ` +
        "or give it a default.",
    );
  }
  const lost = removed.filter((key) => !then.optional.includes(key));
  if (lost.length > 0) {
    partings.push(
      `${label} no longer has ${quoted(lost)}, which the last release requires: keep writing it for as long as a ` +
        "device on that release may read it.",
    );
  }
  const leftOut = now.omitted.filter((key) => then.keys.includes(key) && !then.optional.includes(key));
  if (leftOut.length > 0) {
    partings.push(
      `${label} may now leave out ${quoted(leftOut)}, which the last release requires: keep writing it for as long ` +
        "as a device on that release may read it.",
    );
  }

  // A record is also read from a JSON array, where each value is known by its place alone.
  const kept = now.keys.filter((key) => then.keys.includes(key));
  const stillInOrder = kept.every(
    (key, index) => key === then.keys.filter((old) => kept.includes(old))[index],
  );
  const lastKept = Math.max(...kept.map((key) => now.keys.indexOf(key)));
  const inserted = added.filter((key) => now.keys.indexOf(key) < lastKept);
  if (inserted.length > 0) {
    partings.push(
      `${label} has ${quoted(inserted)} before "${now.keys[lastKept]}": a record may also be read from a JSON ` +
        "array, where each value is known by its place, so a new key goes after every key of the last release.",
    );
  } else if (!stillInOrder) {
    partings.push(
      `${label} has its keys in another order than the last release (${quoted(kept)} for ${quoted(then.keys)}): a ` +
        "record may also be read from a JSON array, where each value is known by its place.",
    );
  }
  return partings;
}

/**
 * A command, an event or a setting of the release that the build drops or reads otherwise. Its record may change
 * its C++ name and keep its wire form, which is all that the devices see.
 */
function entryPartings(
  what: string,
  table: "commands" | "events",
  then: Contract,
  now: Contract,
  why: string,
): Parting[] {
  const partings: Parting[] = [];
  for (const [type, payload] of Object.entries(then[table])) {
    const current = now[table][type];
    if (current === undefined) {
      partings.push(`The ${what} "${type}" is gone: ${why}`);
    } else if (current !== payload) {
      partings.push(...payloadPartings(`The ${what} "${type}"`, payload, current, then, now));
    }
  }
  return partings;
}

function payloadPartings(label: string, thenName: string, nowName: string, then: Contract, now: Contract) {
  const [thenRecord, nowRecord] = [then.records[thenName], now.records[nowName]];
  if (thenRecord === undefined || nowRecord === undefined) {
    return [`${label} now carries ${nowName} where the last release carries ${thenName}.`];
  }
  return recordPartings(
    `${label}, whose payload is ${nowName},`,
    { ...thenRecord, travels: true },
    nowRecord,
  );
}

function settingPartings(then: Contract, now: Contract): Parting[] {
  const partings: Parting[] = [];
  for (const [key, kind] of Object.entries(then.settings)) {
    const current = now.settings[key];
    if (current === undefined) {
      partings.push(
        `The setting "${key}" is gone: a device on the last release still reads and writes it, and a master's ` +
          "copy of it travels to every device.",
      );
      continue;
    }
    const [thenForm, thenType = ""] = kind.split(" ");
    const [nowForm, nowType = ""] = current.split(" ");
    if (thenForm !== nowForm) {
      partings.push(
        `The setting "${key}" is now read as ${nowForm}, where the last release reads it as ${thenForm}.`,
      );
    } else if (thenType !== nowType) {
      partings.push(...payloadPartings(`The setting "${key}"`, thenType, nowType, then, now));
    }
  }
  return partings;
}

/** Every way in which a device of the build `now` and one of the release `then` would fail each other. */
export function partings(then: Contract, now: Contract): Parting[] {
  const partings: Parting[] = [
    ...entryPartings(
      "command",
      "commands",
      then,
      now,
      "a terminal on the last release still sends it, and its master would refuse it.",
    ),
    ...entryPartings(
      "event",
      "events",
      then,
      now,
      "the log holds it, and a device that replays or follows the log could not apply it.",
    ),
    ...settingPartings(then, now),
  ];
  for (const [name, record] of Object.entries(then.records)) {
    const current = now.records[name];
    if (current !== undefined) partings.push(...recordPartings(`The record ${name}`, record, current));
  }
  return partings;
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
