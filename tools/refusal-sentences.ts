// The sentences with which the native side refuses a command or says that one failed, read out of its source, and
// the English texts of the front end's `refusals` section that are written from them. The wire keeps the English
// sentence; a screen finds it in this list and shows the text of its own language.
//
//   node_modules/.bin/node tools/refusal-sentences.ts           writes web/src/i18n/locales/en/refusals.json
//   node_modules/.bin/node tools/refusal-sentences.ts --check   fails if that file and the source differ

import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const CATALOGUE_FILE = join(root, "web/src/i18n/locales/en/refusals.json");

/** The makers of `base/result.h` whose sentences reach a person, by the section their texts go into. */
const MAKERS: Record<string, string> = {
  not_found: "NOT_FOUND",
  illegal_state: "ILLEGAL_STATE",
  invariant: "INVARIANT",
  approval_required: "APPROVAL_REQUIRED",
  stale: "STALE",
  unauthenticated: "UNAUTHENTICATED",
  forbidden: "FORBIDDEN",
  master_outdated: "MASTER_OUTDATED",
  failed: "failed",
};

/**
 * What a maker may carry that is none of our sentences, by the expression as written, and why. Any other call whose
 * sentence the reading cannot follow fails the check: write its sentence where the reading finds it, or add it here.
 */
export const NOT_OURS: Record<string, string> = {
  "error.message()":
    "the operating system's words for a socket, file or timer that failed, as asio gives them",
  "std::generic_category().message(error)": "the operating system's words for a program that could not start",
  "std::generic_category().message(errno)":
    "the operating system's words for a program that could not be waited for",
  ended: "the operating system's words for the connection that ended, kept until the next write",
  "state.ended": "the operating system's words for the connection that ended, kept until the next read",
  io_text: "the file system's words for a film that could not be stored",
  "problem.what()":
    "the logging library's words when the log file cannot be opened, before any screen exists",
  'utf8(hid_error(device)).value_or("unknown error")': "the HID library's words for a scale that failed",
  "libusb_strerror(static_cast<int>(status))": "the USB library's words for a printer that failed",
  "curl_multi_strerror(status)": "the HTTP library's words for a transfer that failed",
  "avahi_strerror(error)": "the mDNS library's words for an announcement that failed",
  "avahi_strerror(avahi_server_errno(server))": "the mDNS library's words for an announcement that failed",
  "ERR_reason_error_string(ERR_get_error())": "OpenSSL's words for a certificate that could not be made",
  reason: "OpenSSL's words for a certificate that was not trusted",
  "staged.error()": "a failure raised and listed where it was made, passed on with its words",
  "built.error()": "a failure raised and listed where it was made, passed on with its words",
  "response.error().message": "a failure raised and listed where it was made, passed on with its words",
  "put_back.error().message": "a failure raised and listed where it was made, passed on with its words",
  "outcome.error().describe()": "a failure raised and listed where it was made, passed on with its words",
};

/** Folders whose sentences never reach staff: the assistant's tools answer a program, in fixed English. */
const LEFT_OUT = new Set(["src/assistant"]);

export interface Sentence {
  /** A `RejectionCode`'s wire name, or "failed". */
  code: string;
  /** The English, its varying parts as `{{name}}`. */
  text: string;
  /** Where it is raised first. */
  at: string;
}

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return LEFT_OUT.has(relative(root, path)) ? [] : sourceFiles(path);
    return /\.(cpp|h)$/.test(entry.name) ? [path] : [];
  });
}

const camel = (name: string) => name.replace(/_+([a-z0-9])/g, (_, letter: string) => letter.toUpperCase());

/**
 * A name for a varying part, from the expression that fills it: `order.total_minor` is "totalMinor", and the wire
 * word of an enumeration that the call names, `json::wire_name<OrderStatus>(status)`, is "orderStatus", so that a
 * screen can show that word in its own text for it.
 */
function partName(expression: string): string {
  const enumeration = expression.match(/\bwire_name\s*<\s*(?:\w+::)*(\w+)\s*>/)?.[1];
  if (enumeration) return enumeration.charAt(0).toLowerCase() + enumeration.slice(1);
  const words = expression
    .replace(/"(?:[^"\\]|\\.)*"/g, "")
    .replace(/\(\s*\)/g, "")
    .match(/[A-Za-z_]\w*/g);
  const noise = new Set([
    "std",
    "fmt",
    "string",
    "string_view",
    "join",
    "format",
    "size",
    "value",
    "c_str",
    "str",
    "nullptr",
    "this",
  ]);
  const meaningful = (words ?? []).filter((word) => !noise.has(word) && !/^[A-Z_]+$/.test(word));
  const name = camel(meaningful.at(-1)?.replace(/_$/, "") ?? "value");
  // Names that the look-up reads as its own options.
  return RESERVED.has(name) ? `${name}Value` : name;
}

const RESERVED = new Set([
  "count",
  "context",
  "lng",
  "lngs",
  "ns",
  "defaultValue",
  "ordinal",
  "replace",
  "returnObjects",
]);

const FIELD = /\{[^{}]*\}/g;

/** A C++ source file, read once. */
interface SourceFile {
  path: string;
  text: string;
}

/** A function of the native source with a body: its parameters by name, and where its body runs. */
interface Definition {
  name: string;
  /** The class that a member function is defined for, `FilmError` of `FilmError::message`. */
  owner?: string;
  params: string[];
  /** Each parameter as declared, type and all. */
  declared: string[];
  file: SourceFile;
  start: number;
  end: number;
}

/** Where an expression is read: its file and place, and what the parameters of a function being read stand for. */
interface Scope {
  file: SourceFile;
  at: number;
  bound?: Map<string, { expression: string; scope: Scope }>;
  depth: number;
}

/** A sentence as it is read: fixed words, and varying parts by name. */
type Piece = string | { part: string; slot?: number };

interface Reading {
  sentences: Piece[][];
  /** The expressions in it that the reading could not follow to words of ours. */
  unread: string[];
}

const NONE: Reading = { sentences: [], unread: [] };

/** The varying parts that the source fills with English phrases of its own, listed to be translated too. */
const PHRASE_PARTS = new Set(["doing", "what", "granting", "act", "step", "noun", "rule", "done", "claims"]);
const unreadable = (expression: string): Reading => ({ sentences: [], unread: [expression.trim()] });
const merged = (...readings: Reading[]): Reading => ({
  sentences: readings.flatMap((reading) => reading.sentences),
  unread: readings.flatMap((reading) => reading.unread),
});

/** How deep a sentence is followed through helpers and the callers that fill their parameters. */
const DEEPEST = 8;

/** Where the string or character literal at `at` ends (raw strings included). */
function literalEnd(text: string, at: number): number {
  if (text[at] === "R" && text[at + 1] === '"') {
    const open = text.indexOf("(", at);
    const close = text.indexOf(`)${text.slice(at + 2, open)}"`, open);
    return close + open - at;
  }
  const quote = text[at];
  let i = at + 1;
  while (i < text.length && text[i] !== quote) i += text[i] === "\\" ? 2 : 1;
  return i + 1;
}

const startsLiteral = (text: string, i: number) =>
  text[i] === '"' ||
  (text[i] === "'" && !/[0-9a-fA-F]/.test(text[i - 1] ?? "")) ||
  (text[i] === "R" && text[i + 1] === '"' && !/\w/.test(text[i - 1] ?? ""));

/** Where the expression from `at` ends: at a `,`, `;` or closing bracket outside any bracket of its own. */
function expressionEnd(text: string, at: number): number {
  let depth = 0;
  for (let i = at; i < text.length; i++) {
    const c = text[i] ?? "";
    if (startsLiteral(text, i)) i = literalEnd(text, i) - 1;
    else if (text.startsWith("//", i)) i = text.indexOf("\n", i);
    else if ("([{".includes(c)) depth++;
    else if (")]}".includes(c)) {
      if (depth === 0) return i;
      depth--;
    } else if ((c === "," || c === ";") && depth === 0) return i;
  }
  return text.length;
}

/** The expressions between the brackets that open at `at`, and where they close. */
function argumentsAt(text: string, at: number): { args: string[]; end: number } {
  const args: string[] = [];
  let i = at + 1;
  for (;;) {
    const end = expressionEnd(text, i);
    const arg = text.slice(i, end).trim();
    if (arg) args.push(arg);
    if (text[end] !== ",") return { args, end: end + 1 };
    i = end + 1;
  }
}

/** Where the bracket that opens at `at` closes. */
function closing(text: string, at: number): number {
  let depth = 0;
  for (let i = at; i < text.length; i++) {
    const c = text[i] ?? "";
    if (startsLiteral(text, i)) i = literalEnd(text, i) - 1;
    else if (text.startsWith("//", i)) i = text.indexOf("\n", i);
    else if ("([{".includes(c)) depth++;
    else if (")]}".includes(c) && --depth === 0) return i + 1;
  }
  return text.length;
}

/** The places outside brackets and literals where `expression` has one of `marks`. */
function topLevel(expression: string, marks: RegExp): number[] {
  const out: number[] = [];
  let depth = 0;
  for (let i = 0; i < expression.length; i++) {
    const c = expression[i] ?? "";
    if (startsLiteral(expression, i)) i = literalEnd(expression, i) - 1;
    else if ("([{".includes(c)) depth++;
    else if (")]}".includes(c)) depth--;
    else if (depth === 0 && marks.test(expression.slice(i, i + 2))) out.push(i);
  }
  return out;
}

/** An expression without the brackets that hold all of it. */
function bare(expression: string): string {
  let e = expression.trim();
  while (e.startsWith("(") && closing(e, 0) === e.length) e = e.slice(1, -1).trim();
  return e;
}

/** A run of string literals, as one text, or nothing when the expression is something else. */
function literalText(expression: string): string | undefined {
  let text = "";
  let i = 0;
  const e = expression.trim();
  if (!e.startsWith('"')) return undefined;
  while (i < e.length) {
    if (e[i] !== '"') return /^\s+$/.test(e.slice(i)) ? text : undefined;
    const end = literalEnd(e, i);
    const body = e.slice(i + 1, end - 1);
    text += body.replace(/\\(.)/g, (_, c: string) => (c === "n" ? "\n" : c === "t" ? "\t" : c));
    i = end;
    while (/\s/.test(e[i] ?? "")) i++;
  }
  return text;
}

const hasWords = (pieces: Piece[]) =>
  /\p{L}{2}/u.test(pieces.map((piece) => (typeof piece === "string" ? piece : "")).join(""));

const concatenated = (left: Piece[][], right: Piece[][]) =>
  left.flatMap((a) => right.map((b) => [...a, ...b]));

/** Whether the arguments of what looks like a call are a declaration's parameters: a type and then a name. */
const declaresParameters = (args: string[]) =>
  args.some((arg) => /^(?:const\s+)?[\w:]+(?:<.*>)?[\s&*]+\w+$/s.test(arg) && !/^(?:new|return)\b/.test(arg));

class NativeSource {
  readonly files: SourceFile[];
  private readonly definitions = new Map<string, Definition[]>();
  /** The English phrases that fill a varying part, by the part's name: "revoking a device" for `doing`. */
  readonly phrases = new Map<string, Set<string>>();

  constructor(files: SourceFile[]) {
    this.files = files;
    const header = /(?<![\w.>])(~?[A-Za-z_]\w*)\s*\(/g;
    for (const file of files)
      for (const match of file.text.matchAll(header)) {
        const name = match[1] ?? "";
        if (/^(if|for|while|switch|return|catch|sizeof|decltype|static_assert|alignof)$/.test(name)) continue;
        const open = match.index + match[0].length - 1;
        const { args, end } = argumentsAt(file.text, open);
        const after = file.text.slice(end, end + 200);
        const body = after.match(/^\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[^{;=]+?)?\s*\{/);
        // A definition's parameters are declarations: a type and then a name.
        if (!body || !args.every((arg) => /[\w>&*]\s+[\w:]*[&*]*\w+(\s*=.*)?$/s.test(arg))) continue;
        const start = end + (body[0].length - 1);
        const close = closing(file.text, start);
        const params = args.map((arg) => arg.replace(/\s*=.*$/s, "").match(/(\w+)$/)?.[1] ?? "");
        const list = this.definitions.get(name) ?? [];
        const owner = file.text.slice(Math.max(0, match.index - 80), match.index).match(/(\w+)::$/)?.[1];
        list.push({ name, owner, params, declared: args, file, start, end: close });
        this.definitions.set(name, list);
      }
  }

  /** The function whose body holds `at`, the innermost. */
  enclosing(file: SourceFile, at: number): Definition | undefined {
    let found: Definition | undefined;
    for (const list of this.definitions.values())
      for (const definition of list)
        if (definition.file === file && definition.start < at && at < definition.end)
          if (!found || definition.start > found.start) found = definition;
    return found;
  }

  /** The calls of a function, with their arguments, in its own file or, when a header declares it, anywhere. */
  callsOf(definition: Definition): { args: string[]; scope: Scope }[] {
    const call = new RegExp(`(?<![\\w.>])${definition.name}\\s*(?:<[^<>;()]*>)?\\s*\\(`, "g");
    // A function that a header declares may be called anywhere; any other only in its own file.
    const declaration = `${definition.name}(${definition.declared[0] ?? ""}`;
    const declared =
      definition.file.path.endsWith(".h") ||
      this.files.some(
        (file) => file.path.endsWith(".h") && file.text.replace(/\s+/g, " ").includes(declaration),
      );
    const out: { args: string[]; scope: Scope }[] = [];
    for (const file of declared ? this.files : [definition.file])
      for (const match of file.text.matchAll(call)) {
        const { args } = argumentsAt(file.text, match.index + match[0].length - 1);
        if (args.length !== definition.params.length) continue;
        if (declaresParameters(args)) continue;
        out.push({ args, scope: { file, at: match.index, depth: 0 } });
      }
    return out;
  }

  /** What a parameter of the function around `scope` is given, by its callers. */
  private argumentsFor(name: string, scope: Scope): { expression: string; scope: Scope }[] | undefined {
    const bound = scope.bound?.get(name);
    if (bound) return [bound];
    if (scope.bound) return undefined;
    const around = this.enclosing(scope.file, scope.at);
    const index = around?.params.indexOf(name) ?? -1;
    if (!around || index < 0) return undefined;
    return this.callsOf(around).map(({ args, scope: caller }) => ({
      expression: args[index] ?? "",
      scope: { ...caller, depth: scope.depth + 1 },
    }));
  }

  /** Every sentence that an expression of the native source can hold. */
  read(expression: string, scope: Scope): Reading {
    const e = bare(expression);
    if (scope.depth > DEEPEST) return unreadable(e);
    const literal = literalText(e);
    if (literal !== undefined) return { sentences: [[literal]], unread: [] };

    const question = topLevel(e, /^\?/);
    if (question.length > 0) {
      const at = question[0] ?? 0;
      const colon = topLevel(e.slice(at + 1), /^:(?!:)/).find((i) => i > 0 && e[at + i] !== ":") ?? -1;
      if (colon > 0)
        return merged(
          this.read(e.slice(at + 1, at + 1 + colon), scope),
          this.read(e.slice(at + 2 + colon), scope),
        );
    }

    const plus = topLevel(e, /^\+(?![+=])/).filter((i) => e[i - 1] !== "+");
    if (plus.length > 0) {
      const operands = [0, ...plus.map((i) => i + 1)].map((from, n) => e.slice(from, plus[n] ?? e.length));
      let sentences: Piece[][] = [[]];
      const unread: string[] = [];
      for (const operand of operands) {
        const reading = this.read(operand, scope);
        unread.push(...reading.unread);
        sentences = concatenated(
          sentences,
          reading.sentences.length > 0 ? reading.sentences : [[{ part: partName(operand) }]],
        );
      }
      return { sentences, unread: sentences.some(hasWords) ? [] : unread };
    }

    const wrapped = e.match(/^(?:std::(?:string|string_view|move)|std::forward<[^>]*>)\s*[({]([\s\S]*)[)}]$/);
    if (wrapped) return this.read(wrapped[1] ?? "", scope);
    if (e.startsWith("*")) return this.read(e.slice(1), scope);

    const call = e.match(/^(?:[\w:]*::)?(\w+)\s*\(/);
    if (call && closing(e, call[0].length - 1) === e.length) {
      const { args } = argumentsAt(e, call[0].length - 1);
      if (/^(?:fmt::)?format$/.test(call[1] ?? "") && args.length > 0)
        return this.formatted(args[0] ?? "", args.slice(1), scope);
      return this.inlined(call[1] ?? "", args, scope) ?? unreadable(e);
    }

    const method = e.match(/^(\w+)\.(\w+)\(\)$/);
    if (method) {
      // A member function of a parameter's own class: `error.message()` of a `const FilmError& error`.
      const around = this.enclosing(scope.file, scope.at);
      const declared = around?.declared[around.params.indexOf(method[1] ?? "")];
      const type = declared?.match(/(\w+)\s*[&*]*\s*\w+$/)?.[1];
      const own = (this.definitions.get(method[2] ?? "") ?? []).filter((d) => type && d.owner === type);
      if (own.length > 0) return this.inlined(method[2] ?? "", [], scope, own) ?? unreadable(e);
    }

    const member = e.match(/^(\w+)\s*(?:\.|->)\s*(\w+)$/);
    if (member) {
      // A member of a parameter that the callers fill in place: `{.unexplained = "…"}`.
      const given = this.argumentsFor(member[1] ?? "", scope);
      if (!given?.length) return this.filledBy(member[2] ?? "", scope) ?? unreadable(e);
      return merged(
        ...given.map(({ expression: arg, scope: caller }) => {
          const field = arg.match(new RegExp(`^\\{[\\s\\S]*\\.${member[2]}\\s*=\\s*`));
          if (!field) return unreadable(arg);
          return this.read(arg.slice(field[0].length, expressionEnd(arg, field[0].length)), caller);
        }),
      );
    }

    if (/^\w+$/.test(e)) return this.named(e, scope);
    return unreadable(e);
  }

  /**
   * A member of a struct, `limit.what`, as the functions that build the struct fill it: by their parameter of the
   * same name, in the file that declares the member, as each call gives it (`.at_most(80, "the venue's name")`).
   */
  private filledBy(field: string, scope: Scope): Reading | undefined {
    const declares = new RegExp(`^\\s*std::string_view\\s+${field}\\s*;`, "m");
    const builders = [...this.definitions.values()]
      .flat()
      .filter((definition) => declares.test(definition.file.text) && definition.params.includes(field));
    if (builders.length === 0) return undefined;
    return merged(
      ...builders.flatMap((builder) => {
        const index = builder.params.indexOf(field);
        const call = new RegExp(`(?<![\\w>])${builder.name}\\s*\\(`, "g");
        return this.files.flatMap((file) =>
          [...file.text.matchAll(call)]
            .map((match) => ({ match, args: argumentsAt(file.text, match.index + match[0].length - 1).args }))
            // Neither a declaration nor a call that leaves the parameter to its default.
            .filter(({ args }) => !declaresParameters(args) && args[index] !== undefined)
            .map(({ match, args }) =>
              this.read(args[index] ?? "", { file, at: match.index, depth: scope.depth + 1 }),
            ),
        );
      }),
    );
  }

  /** A name: a parameter, as its callers fill it; a local, as it was set; or a constant of the source. */
  private named(name: string, scope: Scope): Reading {
    const given = this.argumentsFor(name, scope);
    if (given) {
      if (given.length === 0) return unreadable(name);
      return merged(...given.map(({ expression, scope: caller }) => this.read(expression, caller)));
    }
    const around = this.enclosing(scope.file, scope.at);
    if (around) {
      const local = [
        ...scope.file.text.slice(around.start, scope.at).matchAll(new RegExp(`\\b${name}\\s*=\\s*`, "g")),
      ].at(-1);
      if (local) {
        const from = around.start + local.index + local[0].length;
        return this.read(scope.file.text.slice(from, expressionEnd(scope.file.text, from)), {
          ...scope,
          at: around.start + local.index,
          depth: scope.depth + 1,
        });
      }
    }
    const constant = new RegExp(
      `\\bconst(?:expr)?\\b[^;=(){}]*(?<![.\\w])${name}\\s*(?:=\\s*|\\{\\s*)(?="|R")`,
      "g",
    );
    const found = this.files.flatMap((file) =>
      [...file.text.matchAll(constant)].map((match) => {
        const from = match.index + match[0].length;
        return literalText(file.text.slice(from, expressionEnd(file.text, from)));
      }),
    );
    const texts = found.filter((text) => text !== undefined);
    return texts.length > 0 ? { sentences: texts.map((text) => [text]), unread: [] } : unreadable(name);
  }

  /** The sentences that a helper of the source answers, its parameters standing for the arguments given. */
  private inlined(
    name: string,
    args: string[],
    scope: Scope,
    among = this.definitions.get(name) ?? [],
  ): Reading | undefined {
    const fitting = among.filter((d) => d.params.length === args.length);
    // A helper of the file itself before one of the same name elsewhere.
    const own = fitting.filter((d) => d.file === scope.file);
    const definitions = own.length > 0 ? own : fitting;
    if (definitions.length === 0) return undefined;
    return merged(
      ...definitions.map((definition) => {
        const bound = new Map(
          definition.params.map((param, index) => [param, { expression: args[index] ?? "", scope }]),
        );
        const body = definition.file.text.slice(definition.start, definition.end);
        const answers = [...body.matchAll(/\breturn\b/g)].map((match) => {
          const from = definition.start + match.index + match[0].length;
          return {
            expression: definition.file.text.slice(from, expressionEnd(definition.file.text, from)),
            from,
          };
        });
        return merged(
          ...answers
            .filter(({ expression }) => !/^\s*(std::nullopt|\{\s*\}|)\s*$/.test(expression))
            .map(({ expression, from }) =>
              this.read(expression, { file: definition.file, at: from, bound, depth: scope.depth + 1 }),
            ),
        );
      }),
    );
  }

  /** A phrase may have varying parts of its own: "give {{role}}" for `granting`. */
  private notePhrases(part: string, reading: Reading) {
    const texts = reading.sentences.filter(hasWords);
    if (texts.length === 0) return;
    const known = this.phrases.get(part) ?? new Set<string>();
    for (const pieces of texts) known.add(textOf(pieces));
    this.phrases.set(part, known);
  }

  /** A `fmt` format and what fills it. A part that a helper writes is read into the sentence; any other varies. */
  formatted(format: string, parts: string[], scope: Scope): Reading {
    const formats = this.read(format, scope);
    const out: Reading = { sentences: [], unread: [...formats.unread] };
    for (const sentence of formats.sentences) {
      const text = sentence.join("");
      if (sentence.some((piece) => typeof piece !== "string") || text.includes("{{") || text.includes("}}")) {
        out.unread.push(format.trim());
        continue;
      }
      const fields = [...text.matchAll(FIELD)];
      const worded = /\p{L}{2}/u.test(text.replace(FIELD, ""));
      let sentences: Piece[][] = [[]];
      let last = 0;
      let next = 0;
      for (const field of fields) {
        sentences = concatenated(sentences, [[text.slice(last, field.index)]]);
        last = field.index + field[0].length;
        const position = /^\{(\d+)/.exec(field[0]);
        const expression = parts[position ? Number(position[1]) : next++] ?? "";
        const part: Piece = { part: partName(expression), slot: position ? Number(position[1]) : next - 1 };
        if (worded) {
          if (PHRASE_PARTS.has(part.part)) {
            // A phrase that the reading cannot follow would come out English: it fails the check as a sentence does.
            const phrases = this.read(expression, scope);
            out.unread.push(...phrases.unread);
            this.notePhrases(part.part, phrases);
          }
          sentences = concatenated(sentences, [[part]]);
          continue;
        }
        // A format of no words of its own, "{}: {}", is as good as the words that its callers fill it with.
        const name = bare(expression);
        const reading =
          /^\w+$/.test(name) && !this.argumentsFor(name, scope) ? NONE : this.read(expression, scope);
        out.unread.push(...reading.unread);
        sentences = concatenated(sentences, reading.sentences.length > 0 ? reading.sentences : [[part]]);
      }
      sentences = concatenated(sentences, [[text.slice(last)]]);
      out.sentences.push(...sentences);
    }
    return out;
  }
}

/** The English with `{{name}}` for each varying part. */
function textOf(pieces: Piece[]): string {
  const used = new Map<string, number>();
  const named = new Map<number, string>();
  return pieces
    .map((piece) => {
      if (typeof piece === "string") return piece;
      const again = piece.slot === undefined ? undefined : named.get(piece.slot);
      if (again) return `{{${again}}}`;
      const seen = (used.get(piece.part) ?? 0) + 1;
      used.set(piece.part, seen);
      const name = seen === 1 ? piece.part : `${piece.part}${seen}`;
      if (piece.slot !== undefined) named.set(piece.slot, name);
      return `{{${name}}}`;
    })
    .join("");
}

export interface Unread {
  /** The expression that the reading could not follow to a sentence of the source. */
  expression: string;
  at: string;
}

/** Every sentence that a maker of `MAKERS` raises, in the order of the files, and the calls it could not read. */
export function readNativeSource(): {
  sentences: Sentence[];
  unread: Unread[];
  phrases: Map<string, Set<string>>;
} {
  const files = sourceFiles(join(root, "src"))
    .sort()
    .map((path) => ({ path, text: readFileSync(path, "utf8") }));
  const source = new NativeSource(files);
  const call = new RegExp(`(?<![\\w.>:])(${Object.keys(MAKERS).join("|")})\\(`, "g");
  const sentences: Sentence[] = [];
  const unread: Unread[] = [];
  for (const file of files)
    for (const match of file.text.matchAll(call)) {
      const open = match.index + match[0].length - 1;
      const { args, end } = argumentsAt(file.text, open);
      // The maker's own definition, or a function that shares its name.
      if (args.length === 0 || /^\s*(?:const\s*)?\{/.test(file.text.slice(end, end + 20))) continue;
      const at = `${relative(root, file.path)}:${file.text.slice(0, match.index).split("\n").length}`;
      const scope: Scope = { file, at: match.index, depth: 0 };
      const reading =
        args.length > 1
          ? source.formatted(args[0] ?? "", args.slice(1), scope)
          : source.read(args[0] ?? "", scope);
      for (const expression of new Set(reading.unread)) unread.push({ expression, at });
      for (const pieces of reading.sentences)
        if (hasWords(pieces))
          sentences.push({ code: MAKERS[match[1] ?? ""] ?? "failed", text: textOf(pieces), at });
    }
  return { sentences, unread, phrases: source.phrases };
}

export const nativeSentences = () => readNativeSource().sentences;

/** A key that follows the words of a sentence, so that it stays while the sentence does. */
function keyOf(text: string): string {
  const words = text
    .replace(/\{\{[^}]*\}\}/g, " x ")
    .toLowerCase()
    .normalize("NFKD")
    .replace(/[^a-z0-9]+/g, "_")
    .replace(/^_+|_+$/g, "");
  const key = words.slice(0, 60).replace(/_+$/, "") || "sentence";
  // A key ending in a plural form's name would read as one form of a counted text.
  return /_(zero|one|two|few|many|other)$/.test(key) ? `${key}_text` : key;
}

/** Texts under keys made of their words. */
function keyed(texts: string[]): Record<string, string> {
  const section: Record<string, string> = {};
  for (const text of [...new Set(texts)].sort()) {
    let key = keyOf(text);
    for (let n = 2; key in section; n++) key = `${keyOf(text)}_${n}`;
    section[key] = text;
  }
  return section;
}

/**
 * The `refusals` section: for each code, a text for every sentence; and for each part that the source fills with
 * phrases of its own ("revoking a device" for `doing`), a text for every phrase, under the part's name.
 */
export function refusalTexts({ sentences, phrases } = readNativeSource()): {
  refusals: Record<string, Record<string, string>>;
} {
  const sections: Record<string, Record<string, string>> = {};
  for (const code of [...new Set(Object.values(MAKERS))].sort()) {
    const texts = sentences.filter((s) => s.code === code).map((s) => s.text);
    if (texts.length > 0) sections[code.toLowerCase()] = keyed(texts);
  }
  for (const [part, texts] of [...phrases].sort(([a], [b]) => a.localeCompare(b)))
    sections[part] = keyed([...texts]);
  return { refusals: sections };
}

/** The calls whose sentence the reading could not follow and that `NOT_OURS` does not name. */
export const unlisted = (unread: Unread[] = readNativeSource().unread) =>
  unread
    .filter(({ expression }) => !(expression in NOT_OURS))
    .map(({ expression, at }) => `${at}: ${expression}`);

export const catalogueText = () => `${JSON.stringify(refusalTexts(), null, 2)}\n`;

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const wanted = catalogueText();
  if (process.argv.includes("--check")) {
    const unread = unlisted();
    if (unread.length > 0) {
      console.error(`sentences that the list does not read:\n  ${unread.join("\n  ")}`);
      process.exit(1);
    }
    if (readFileSync(CATALOGUE_FILE, "utf8") !== wanted) {
      console.error(
        `${relative(root, CATALOGUE_FILE)} differs from the native sentences: run node_modules/.bin/node tools/refusal-sentences.ts`,
      );
      process.exit(1);
    }
  } else writeFileSync(CATALOGUE_FILE, wanted);
}
