// A skin's stylesheet: only the named parts of the guest screens, scoped to the skin, with nothing that reaches
// outside the package or changes what a guest can press.

import postcss, { type AtRule, type ChildNode, type Declaration, type Rule } from "postcss";
import { isPackagePath, KIOSK_HOOKS, KIOSK_PHASES, KIOSK_STATES, KIOSK_STYLESHEET_MAX_BYTES } from "./limits";
import { refusal, type SkinRefusal } from "./refusals";

export type StylesheetRead =
  { ok: true; css: string; paths: string[] } | { ok: false; refusals: SkinRefusal[] };

const keyframesName = /^[a-z][a-z0-9-]{0,40}$/;
const keyframeSelector = /^(?:from|to|\d{1,3}(?:\.\d+)?%)$/;
const allowedMedia = new Set([
  "(prefers-reduced-motion: reduce)",
  "(prefers-reduced-motion: no-preference)",
  "(orientation: portrait)",
  "(orientation: landscape)",
]);
const refusedProperties = new Set([
  "pointer-events",
  "behavior",
  "-moz-binding",
  "all",
  "user-select",
  "-webkit-user-select",
]);
const propertyName = /^(?:--[a-z0-9_-]+|-?[a-z][a-z0-9-]*)$/;
const refusedValue = /expression\(|image-set\(|src\(|@import|javascript:|<\s*\/?[a-z!?]/i;
const emptyContent = /^(?:""|''|none|normal)$/i;
const urlPattern = /url\(\s*(?:"([^"]*)"|'([^']*)'|([^)"'\s]*))\s*\)/gi;

const attributeTest = /^\[\s*([a-z-]+)\s*(?:=\s*(?:"([a-z0-9-]*)"|'([a-z0-9-]*)'|([a-z0-9-]+))\s*)?\]/;
const pseudoClass = /^:(active|focus-visible|first-child|last-child|disabled|enabled)(?![\w-(])/;
const nthChild = /^:nth-child\(\s*(odd|even|\d{1,3}|[+-]?\d{0,2}n(?:\s*[+-]\s*\d{1,2})?)\s*\)/;
const pseudoElement = /^::(before|after)(?![\w-])/;
const combinator = /^\s*>\s*|^\s+/;

const hooks: ReadonlySet<string> = new Set(KIOSK_HOOKS);
const valuesOf: Readonly<Record<string, ReadonlySet<string>>> = {
  "data-phase": new Set(KIOSK_PHASES),
  "data-theme": new Set(["light", "dark"]),
  "data-state": new Set(KIOSK_STATES),
  "aria-pressed": new Set(["true", "false"]),
};

interface Compound {
  part: string;
  rest: string;
}

type SelectorRead =
  { compounds: Compound[]; combinators: string[] } | { fault: "selector" } | { hook: string };

/** One selector of a rule, taken apart into its compounds, or what is wrong with it. */
function readSelector(selector: string): SelectorRead {
  let text = selector.trim();
  const compounds: Compound[] = [];
  const combinators: string[] = [];
  let unknownHook: string | undefined;
  while (text.length > 0) {
    let part: string | undefined;
    let parts = 0;
    let rest = "";
    let ended = false;
    while (text.length > 0 && !/^[\s>]/.test(text)) {
      if (ended) return { fault: "selector" };
      const attribute = attributeTest.exec(text);
      if (attribute) {
        const [whole, name = "", ...quoted] = attribute;
        const value = quoted.find((candidate) => candidate !== undefined);
        text = text.slice(whole.length);
        if (name === "data-kiosk") {
          if (value === undefined) return { fault: "selector" };
          parts += 1;
          part = value;
          if (!hooks.has(value)) unknownHook ??= value;
          continue;
        }
        if (name === "disabled" && value === undefined) {
          rest += "[disabled]";
          continue;
        }
        const allowed = valuesOf[name];
        if (!allowed || value === undefined || !allowed.has(value)) return { fault: "selector" };
        rest += `[${name}="${value}"]`;
        continue;
      }
      const element = pseudoElement.exec(text);
      if (element) {
        rest += `::${element[1]}`;
        text = text.slice(element[0].length);
        ended = true;
        continue;
      }
      const pseudo = pseudoClass.exec(text) ?? nthChild.exec(text);
      if (pseudo) {
        rest += pseudo[0].startsWith(":nth-child")
          ? `:nth-child(${pseudo[1]?.replace(/\s+/g, "")})`
          : pseudo[0];
        text = text.slice(pseudo[0].length);
        continue;
      }
      return { fault: "selector" };
    }
    if (parts !== 1 || part === undefined) return { fault: "selector" };
    compounds.push({ part, rest });
    if (ended && text.trim().length > 0) return { fault: "selector" };
    const joint = combinator.exec(text);
    if (!joint) break;
    text = text.slice(joint[0].length);
    if (text.length === 0) return { fault: "selector" };
    combinators.push(joint[0].includes(">") ? " > " : " ");
  }
  if (compounds.length === 0 || compounds.length > 9) return { fault: "selector" };
  if (unknownHook !== undefined) return { hook: unknownHook };
  return { compounds, combinators };
}

function scoped(compounds: Compound[], combinators: string[], skinId: string): string {
  const scope = `[data-kiosk="screen"][data-skin="${skinId}"]`;
  const written = ({ part, rest }: Compound) => `[data-kiosk="${part}"]${rest}`;
  const [first, ...others] = compounds;
  if (!first) return scope;
  let selector = first.part === "screen" ? `${scope}${first.rest}` : `${scope} ${written(first)}`;
  others.forEach((compound, index) => {
    selector += `${combinators[index]}${written(compound)}`;
  });
  return selector;
}

function lineOf(node: { source?: { start?: { line: number } } }): number | undefined {
  return node.source?.start?.line;
}

function lineAt(text: string, index: number): number {
  let line = 1;
  for (let at = 0; at < index; at++) if (text.charCodeAt(at) === 10) line += 1;
  return line;
}

interface Reading {
  skinId: string;
  keyframes: ReadonlySet<string>;
  paths: string[];
  refusals: SkinRefusal[];
}

function prefixAnimations(value: string, reading: Reading): string {
  return value.replace(/(?<![\w-])[a-z][a-z0-9-]*(?![\w-])/g, (name) =>
    reading.keyframes.has(name) ? `ks-${reading.skinId}-${name}` : name,
  );
}

function readDeclaration(node: Declaration, reading: Reading, inFontFace: boolean): string | undefined {
  const line = lineOf(node);
  const property = node.prop.toLowerCase();
  const refuse = (reason: string, facts: Record<string, string | number | undefined> = {}) => {
    reading.refusals.push(refusal(reason, { line, ...facts }));
    return undefined;
  };
  if (!propertyName.test(property) || refusedProperties.has(property))
    return refuse("css_property", { property });
  let value = node.value.trim();
  if (refusedValue.test(value)) return refuse("css_property", { property });
  if (property === "content" && !emptyContent.test(value)) return refuse("css_content");
  const found: string[] = [];
  let outside: string | undefined;
  for (const [, double, single, bare] of value.matchAll(urlPattern)) {
    const target = (double ?? single ?? bare ?? "").trim();
    if (isPackagePath(target)) found.push(target);
    else outside ??= target;
  }
  if (outside !== undefined) return refuse("css_url", { url: outside.slice(0, 120) });
  if (/url\s*\(/i.test(value.replace(urlPattern, ""))) return refuse("css_url", { url: value.slice(0, 120) });
  value = value.replace(urlPattern, (_whole, double?: string, single?: string, bare?: string) => {
    return `url("kiosk-skin:${(double ?? single ?? bare ?? "").trim()}")`;
  });
  for (const path of found) if (!reading.paths.includes(path)) reading.paths.push(path);
  if (!inFontFace && (property === "animation" || property === "animation-name")) {
    value = prefixAnimations(value, reading);
  }
  return `${property}: ${value}${node.important ? " !important" : ""}`;
}

function readBlock(nodes: ChildNode[], reading: Reading, inFontFace: boolean, faultReason: string): string[] {
  const declarations: string[] = [];
  for (const node of nodes) {
    if (node.type === "comment") continue;
    if (node.type !== "decl") {
      reading.refusals.push(
        refusal(faultReason, {
          line: lineOf(node),
          selector: node.type === "rule" ? node.selector.slice(0, 120) : node.toString().slice(0, 120),
        }),
      );
      continue;
    }
    const declaration = readDeclaration(node, reading, inFontFace);
    if (declaration !== undefined) declarations.push(declaration);
  }
  return declarations;
}

function readRule(rule: Rule, reading: Reading): string | undefined {
  const line = lineOf(rule);
  const selectors: string[] = [];
  let faulty = false;
  for (const selector of rule.selectors) {
    const read = readSelector(selector);
    if ("fault" in read) {
      reading.refusals.push(refusal("css_selector", { selector: selector.trim().slice(0, 120), line }));
      faulty = true;
    } else if ("hook" in read) {
      reading.refusals.push(refusal("css_hook", { hook: read.hook, line }));
      faulty = true;
    } else selectors.push(scoped(read.compounds, read.combinators, reading.skinId));
  }
  const declarations = readBlock(rule.nodes, reading, false, "css_selector");
  if (faulty) return undefined;
  return `${selectors.join(", ")} { ${declarations.join("; ")} }`;
}

function readKeyframes(rule: AtRule, reading: Reading): string {
  const frames: string[] = [];
  for (const node of rule.nodes ?? []) {
    if (node.type === "comment") continue;
    if (node.type !== "rule") {
      reading.refusals.push(
        refusal("css_selector", { selector: node.toString().slice(0, 120), line: lineOf(node) }),
      );
      continue;
    }
    const bad = node.selectors.find((selector) => !keyframeSelector.test(selector.trim()));
    if (bad !== undefined) {
      reading.refusals.push(
        refusal("css_selector", { selector: bad.trim().slice(0, 120), line: lineOf(node) }),
      );
      continue;
    }
    const declarations = readBlock(node.nodes, reading, false, "css_selector");
    frames.push(
      `${node.selectors.map((selector) => selector.trim()).join(", ")} { ${declarations.join("; ")} }`,
    );
  }
  return `@keyframes ks-${reading.skinId}-${rule.params.trim()} { ${frames.join(" ")} }`;
}

function readNodes(nodes: ChildNode[], reading: Reading, topLevel: boolean): string[] {
  const out: string[] = [];
  for (const node of nodes) {
    const line = lineOf(node);
    if (node.type === "comment") continue;
    if (node.type === "decl") {
      reading.refusals.push(refusal("css_property", { property: node.prop.toLowerCase(), line }));
      continue;
    }
    if (node.type === "rule") {
      const read = readRule(node, reading);
      if (read !== undefined) out.push(read);
      continue;
    }
    const name = node.name.toLowerCase();
    if (!topLevel) {
      reading.refusals.push(refusal("css_at_rule", { name, line }));
      continue;
    }
    const params = node.params.trim();
    if (name === "keyframes" && reading.keyframes.has(params)) out.push(readKeyframes(node, reading));
    else if (name === "keyframes")
      reading.refusals.push(refusal("css_at_rule", { name: `keyframes ${params}`, line }));
    else if (name === "media") {
      const condition = params.toLowerCase();
      if (!allowedMedia.has(condition)) {
        reading.refusals.push(refusal("css_media", { query: params.slice(0, 80), line }));
        continue;
      }
      out.push(`@media ${condition} { ${readNodes(node.nodes ?? [], reading, false).join("\n")} }`);
    } else if (name === "font-face") {
      out.push(`@font-face { ${readBlock(node.nodes ?? [], reading, true, "css_at_rule").join("; ")} }`);
    } else reading.refusals.push(refusal("css_at_rule", { name, line }));
  }
  return out;
}

/** A skin's stylesheet rewritten to the skin's scope, with the package files it uses; or every refusal. */
export function readKioskStylesheet(text: string, skinId: string): StylesheetRead {
  const bytes = new TextEncoder().encode(text).length;
  if (bytes > KIOSK_STYLESHEET_MAX_BYTES) {
    return { ok: false, refusals: [refusal("css_too_large", { bytes, max: KIOSK_STYLESHEET_MAX_BYTES })] };
  }
  const backslash = text.indexOf("\\");
  if (backslash >= 0)
    return { ok: false, refusals: [refusal("css_escape", { line: lineAt(text, backslash) })] };
  let root: postcss.Root;
  try {
    root = postcss.parse(text);
  } catch (failure) {
    const line = (failure as { line?: unknown }).line;
    return {
      ok: false,
      refusals: [refusal("css_unreadable", { line: typeof line === "number" ? line : undefined })],
    };
  }
  const keyframes = new Set<string>();
  root.walkAtRules(/^keyframes$/i, (rule) => {
    const name = rule.params.trim();
    if (keyframesName.test(name)) keyframes.add(name);
  });
  const reading: Reading = { skinId, keyframes, paths: [], refusals: [] };
  const out = readNodes(root.nodes, reading, true);
  if (reading.refusals.length > 0) return { ok: false, refusals: reading.refusals };
  return { ok: true, css: out.join("\n"), paths: reading.paths };
}

/** The stylesheet to inject: each package file's address put in, `none` for one that is not known. */
export function renderStylesheet(css: string, urls: ReadonlyMap<string, string>): string {
  return css.replace(/url\("kiosk-skin:([^"]*)"\)/g, (_whole, path: string) => {
    const url = urls.get(path);
    return url !== undefined && !url.includes('"') ? `url("${url}")` : "none";
  });
}
