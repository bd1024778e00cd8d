// Just enough XML for the revenue service's SOAP interface: an envelope written from plain values, and an
// answer read back as plain values with prefixes dropped, attributes ignored and text trimmed.

const SOAP_ENVELOPE_NS = "http://schemas.xmlsoap.org/soap/envelope/";

/** A parameter of a SOAP call: an object nests, a list repeats its element, `undefined` writes nothing. */
export type XmlValue =
  string | number | boolean | null | undefined | XmlValue[] | { [name: string]: XmlValue };

const ESCAPES: Record<string, string> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&apos;",
};

function escapeXml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => ESCAPES[character] ?? character);
}

function element(name: string, value: XmlValue): string {
  if (value === undefined) return "";
  if (Array.isArray(value)) return value.map((item) => element(name, item)).join("");
  if (value !== null && typeof value === "object") return `<${name}>${elements(value)}</${name}>`;
  return `<${name}>${escapeXml(value === null ? "" : String(value))}</${name}>`;
}

function elements(members: { [name: string]: XmlValue }): string {
  return Object.entries(members)
    .map(([name, value]) => element(name, value))
    .join("");
}

/** A SOAP 1.1 request whose body holds one element, the operation, in the service's namespace. */
export function soapEnvelope(namespace: string, operation: string, parameters: { [name: string]: XmlValue }) {
  return (
    '<?xml version="1.0" encoding="utf-8"?>' +
    `<soap:Envelope xmlns:soap="${SOAP_ENVELOPE_NS}"><soap:Body>` +
    `<${operation} xmlns="${escapeXml(namespace)}">${elements(parameters)}</${operation}>` +
    "</soap:Body></soap:Envelope>"
  );
}

/** An element read back: its text, or its children by name (a repeated name becomes a list). */
export type XmlNode = string | { [name: string]: XmlNode | XmlNode[] };

const ENTITIES: Record<string, string> = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };

function decode(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (whole, name: string) => {
    if (name[0] !== "#") return ENTITIES[name] ?? whole;
    const code =
      name[1] === "x" || name[1] === "X" ? Number.parseInt(name.slice(2), 16) : Number(name.slice(1));
    return Number.isFinite(code) && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
  });
}

const localName = (name: string) => name.slice(name.indexOf(":") + 1);

class Unreadable extends Error {}

/** The document's root as `{ name: node }`, or nothing when the text is not well-formed XML. */
export function parseXml(text: string): { [name: string]: XmlNode } | undefined {
  let at = 0;
  const skipMarkup = () => {
    for (;;) {
      while (/\s/.test(text[at] ?? "")) at++;
      if (text.startsWith("<?", at)) at = after("?>");
      else if (text.startsWith("<!--", at)) at = after("-->");
      else if (text.startsWith("<!", at) && !text.startsWith("<![CDATA[", at)) at = after(">");
      else return;
    }
  };
  const after = (token: string) => {
    const found = text.indexOf(token, at);
    if (found < 0) throw new Unreadable();
    return found + token.length;
  };

  const readElement = (): [string, XmlNode] => {
    const open = /^<([A-Za-z_][\w.:-]*)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>/.exec(
      text.slice(at),
    );
    if (!open) throw new Unreadable();
    at += open[0].length;
    const name = open[1] ?? "";
    if (open[3]) return [localName(name), ""];
    const children: { [name: string]: XmlNode | XmlNode[] } = {};
    let hasChildren = false;
    let content = "";
    for (;;) {
      if (at >= text.length) throw new Unreadable();
      if (text.startsWith("</", at)) {
        const close = /^<\/([A-Za-z_][\w.:-]*)\s*>/.exec(text.slice(at));
        if (!close || close[1] !== name) throw new Unreadable();
        at += close[0].length;
        return [localName(name), hasChildren ? children : content.trim()];
      }
      if (text.startsWith("<![CDATA[", at)) {
        const end = text.indexOf("]]>", at);
        if (end < 0) throw new Unreadable();
        content += text.slice(at + 9, end);
        at = end + 3;
      } else if (text.startsWith("<!--", at) || text.startsWith("<?", at)) {
        at = after(text.startsWith("<!--", at) ? "-->" : "?>");
      } else if (text[at] === "<") {
        const [childName, child] = readElement();
        hasChildren = true;
        const existing = children[childName];
        if (existing === undefined) children[childName] = child;
        else if (Array.isArray(existing)) existing.push(child);
        else children[childName] = [existing, child];
      } else {
        const next = text.indexOf("<", at);
        const end = next < 0 ? text.length : next;
        content += decode(text.slice(at, end));
        at = end;
      }
    }
  };

  try {
    skipMarkup();
    const [name, root] = readElement();
    skipMarkup();
    if (at !== text.length) return undefined;
    return { [name]: root };
  } catch (error) {
    if (error instanceof Unreadable) return undefined;
    throw error;
  }
}

/** A child by name; the first of a repeated one. */
export function child(node: XmlNode | XmlNode[] | undefined, name: string): XmlNode | undefined {
  const one = Array.isArray(node) ? node[0] : node;
  if (one === undefined || typeof one === "string") return undefined;
  const found = one[name];
  return Array.isArray(found) ? found[0] : found;
}

/** Every child of that name, as a list. */
export function children(node: XmlNode | undefined, name: string): XmlNode[] {
  if (node === undefined || typeof node === "string") return [];
  const found = node[name];
  return found === undefined ? [] : Array.isArray(found) ? found : [found];
}

/** An element's text; an element with children has none. */
export function textOf(node: XmlNode | undefined): string | undefined {
  return typeof node === "string" ? node : undefined;
}
