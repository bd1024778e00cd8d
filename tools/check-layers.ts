// The layers of the front end, and the check that `npm run lint` makes of every import in web/src.
//
//   npm run lint                                            Biome, then this check of web/src
//   node_modules/.bin/node tools/check-layers.ts [folder]   prints each import that goes against the layers, and
//                                                           fails if any does

import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { parseSync } from "vite";

/** A folder of web/src and what its files may import besides their own. */
interface Layer {
  uses: readonly string[];
  /** Each subfolder is a unit of its own, which the others do not import. */
  separate?: boolean;
}

/**
 * Highest first. A new folder of web/src gets a row here, and the rows above it that may use it name it. A file
 * directly in web/src, such as `main.tsx`, starts the application and may import anything.
 */
export const layers: Readonly<Record<string, Layer>> = {
  app: { uses: ["features", "parts", "services", "domain", "ui", "i18n", "native", "base"] },
  features: { uses: ["parts", "services", "domain", "ui", "i18n", "native", "base"], separate: true },
  parts: { uses: ["services", "domain", "ui", "i18n", "native", "base"] },
  services: { uses: ["domain", "i18n", "native", "base"] },
  domain: { uses: ["i18n", "native", "base"] },
  ui: { uses: ["i18n", "base"] },
  i18n: { uses: ["base"] },
  native: { uses: ["base"] },
  base: { uses: [] },
};

export interface Breach {
  /** The importing file, relative to the folder checked. */
  file: string;
  line: number;
  specifier: string;
  reason: string;
}

/** Where a file of the front end lies: its layer, and the folder that its relative imports keep inside. */
interface Place {
  layer: string;
  unit: string;
}

const sources = /\.(ts|tsx)$/;

function filesOf(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && sources.test(entry.name))
    .map((entry) => join(entry.parentPath, entry.name));
}

/**
 * The place of a path under `root`, which may name a file, a module without its extension or a folder (`@/ui`,
 * `features/` before a glob's wildcard): undefined outside `root`, and the layer "" for a file directly in it.
 */
function placeOf(root: string, path: string): Place | undefined {
  const parts = relative(root, path).split(sep);
  const [layer = "", unit] = parts;
  if (layer === ".." || layer === "") return undefined;
  if (parts.length === 1 && !isFolder(path)) return { layer: "", unit: "" };
  // A path that ends at `features` names no single feature.
  return { layer, unit: layers[layer]?.separate ? `${layer}/${unit ?? "*"}` : layer };
}

function isFolder(path: string): boolean {
  try {
    return statSync(path).isDirectory();
  } catch {
    return false;
  }
}

/** A module that the file names, with how it was named. */
interface Reference {
  specifier: string;
  offset: number;
  /** Globs and mocks are written as paths relative to the file, whatever layer they reach. */
  anyPath?: boolean;
}

type Node = { type?: string; start?: number; [key: string]: unknown };

const stringOf = (node: unknown): string | undefined => {
  const value = node as Node | undefined;
  if (value?.type === "Literal" && typeof value.value === "string") return value.value;
  // A template without substitutions, as in import(`./lines`).
  const quasis = value?.quasis as Node[] | undefined;
  if (value?.type === "TemplateLiteral" && quasis?.length === 1) {
    return (quasis[0]?.value as { cooked?: string } | undefined)?.cooked;
  }
  return undefined;
};

const isImportMetaGlob = (callee: Node) =>
  callee.type === "MemberExpression" &&
  (callee.object as Node).type === "MetaProperty" &&
  ((callee.object as Node).property as Node).name === "meta" &&
  ["glob", "globEager"].includes((callee.property as Node).name as string);

const isTestDouble = (callee: Node) =>
  callee.type === "MemberExpression" &&
  ["vi", "vitest"].includes((callee.object as Node).name as string) &&
  ["mock", "doMock", "importActual", "importMock"].includes((callee.property as Node).name as string);

/** A glob that reads files as text, as a test of the texts does, depends on no module. */
function readsText(options: unknown): boolean {
  const properties = ((options as Node | undefined)?.properties ?? []) as Node[];
  return properties.some((property) => {
    const key = (property.key as Node | undefined)?.name;
    const value = stringOf(property.value);
    return (key === "query" && value === "?raw") || (key === "as" && value === "raw");
  });
}

function referencesOf(program: unknown): Reference[] {
  const found: Reference[] = [];
  const visit = (node: unknown) => {
    if (Array.isArray(node)) {
      for (const child of node) visit(child);
      return;
    }
    if (node === null || typeof node !== "object") return;
    const current = node as Node;
    const at = current.start ?? 0;
    switch (current.type) {
      case "ImportDeclaration":
      case "ExportNamedDeclaration":
      case "ExportAllDeclaration":
      case "ImportExpression":
      case "TSImportType": {
        const source = stringOf(current.source);
        if (source !== undefined) found.push({ specifier: source, offset: at });
        break;
      }
      case "CallExpression": {
        const callee = current.callee as Node;
        const [first, second] = current.arguments as unknown[];
        if (isImportMetaGlob(callee) && !readsText(second)) {
          const patterns = (first as Node).type === "ArrayExpression" ? (first as Node).elements : [first];
          for (const pattern of patterns as unknown[]) {
            const value = stringOf(pattern);
            if (value !== undefined && !value.startsWith("!")) {
              found.push({ specifier: value, offset: at, anyPath: true });
            }
          }
        } else if (isTestDouble(callee)) {
          const value = stringOf(first);
          if (value !== undefined) found.push({ specifier: value, offset: at, anyPath: true });
        }
        break;
      }
    }
    for (const [key, child] of Object.entries(current)) {
      if (key !== "type" && child !== null && typeof child === "object") visit(child);
    }
  };
  visit(program);
  return found;
}

/** Where the specifier leads, or undefined for a package. A glob leads to the folder before its first wildcard. */
function targetOf(root: string, file: string, specifier: string): string | undefined {
  const path = specifier.replace(/\?.*$/, "");
  const fixed = path.slice(0, path.search(/[*[{]|$/));
  if (fixed.startsWith("@/")) return resolve(root, fixed.slice(2));
  if (fixed.startsWith("./") || fixed.startsWith("../") || fixed === "." || fixed === "..") {
    return resolve(dirname(file), fixed);
  }
  return undefined;
}

const listed = (names: readonly string[]) =>
  names.length < 2 ? (names[0] ?? "") : `${names.slice(0, -1).join(", ")} and ${names.at(-1)}`;

/** Why an import from `from` of `to` goes against the layers, or undefined when it keeps to them. */
function breachOf(from: Place, to: Place, relativePath: boolean): string | undefined {
  const rule = layers[from.layer];
  if (!rule) return undefined;
  if (to.layer === from.layer && to.unit !== from.unit) {
    return `${from.unit} reaches into ${to.unit}: what two of ${from.layer} share belongs in a layer that both use`;
  }
  if (to.layer !== from.layer && !rule.uses.includes(to.layer)) {
    return rule.uses.length === 0
      ? `${from.layer} uses no other layer`
      : `${from.layer} uses ${listed(rule.uses)} only`;
  }
  if (relativePath && to.unit !== from.unit) {
    return "another layer is reached through @/, and a relative path stays inside its own folder";
  }
  return undefined;
}

/** Every import of the files under `root` (web/src, or a tree laid out like it) that goes against the layers. */
export function findBreaches(root: string): Breach[] {
  const breaches: Breach[] = [];
  const unruled = new Set<string>();
  for (const file of filesOf(root).sort()) {
    const from = placeOf(root, file);
    if (!from) continue;
    const text = readFileSync(file, "utf8");
    const parsed = parseSync(file, text);
    const lineOf = (offset: number) => text.slice(0, offset).split("\n").length;
    const name = relative(root, file).split(sep).join("/");
    if (from.layer !== "" && !layers[from.layer] && !unruled.has(from.layer)) {
      unruled.add(from.layer);
      const reason = `${from.layer} is a folder with no row in the layers of tools/check-layers.ts`;
      breaches.push({ file: name, line: 1, specifier: "", reason });
    }
    for (const error of parsed.errors) {
      breaches.push({ file: name, line: 1, specifier: "", reason: `cannot be read: ${error.message}` });
    }
    for (const reference of referencesOf(parsed.program)) {
      const target = targetOf(root, file, reference.specifier);
      const to = target === undefined ? undefined : placeOf(root, target);
      // Packages, and files beside the front end such as the shared test fixtures, are no layer.
      if (!to) continue;
      const relativePath = !reference.anyPath && !reference.specifier.startsWith("@/");
      const reason = breachOf(from, to, relativePath);
      if (reason) {
        breaches.push({ file: name, line: lineOf(reference.offset), specifier: reference.specifier, reason });
      }
    }
  }
  return breaches;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = resolve(process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), "..", "web", "src"));
  const breaches = findBreaches(root);
  for (const breach of breaches) {
    const what = breach.specifier === "" ? "" : ` ${breach.specifier}:`;
    console.error(
      `${join(relative(process.cwd(), root), breach.file)}:${breach.line}:${what} ${breach.reason}`,
    );
  }
  if (breaches.length > 0) {
    console.error(
      `${breaches.length} import(s) go against the layers of the front end (tools/check-layers.ts)`,
    );
    process.exit(1);
  }
}
