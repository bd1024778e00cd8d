// A hand-off payload held against the version 1 contract, field by field, for the bench.

export type ContractProblem = {
  /** Where: "src", "items[1].qty". */
  path: string;
  kind: "missing" | "wrong_type" | "bad_value" | "unknown" | "renamed";
  /** The field's name now, for one under its old name. */
  now?: string;
};

type Rule = {
  type: "number" | "text" | "list" | "object";
  required?: boolean;
  valid?(value: never): boolean;
};

const whole = (min: number) => (value: number) => Number.isSafeInteger(value) && value >= min;
const filled = (value: string) => value.trim().length > 0;

const TICKET: Record<string, Rule> = {
  v: { type: "number", required: true, valid: (value: number) => value === 1 },
  src: { type: "text", required: true, valid: filled },
  ref: { type: "text", required: true, valid: filled },
  ts: { type: "text" },
  currency: { type: "text", required: true, valid: (value: string) => /^[A-Za-z]{3}$/.test(value.trim()) },
  items: { type: "list", required: true, valid: (value: unknown[]) => value.length > 0 },
};

const ITEM: Record<string, Rule> = {
  sku: { type: "text", required: true, valid: filled },
  name: { type: "text", required: true, valid: filled },
  nameKa: { type: "text" },
  qty: { type: "number", required: true, valid: whole(1) },
  priceMinor: { type: "number", required: true, valid: whole(0) },
  vatBp: { type: "number", valid: whole(0) },
  minimumAge: { type: "number", valid: whole(1) },
  prepArea: { type: "text" },
  meta: { type: "object" },
};

/** Names that older generators wrote. */
const RENAMED: Record<string, string> = { priceTetri: "priceMinor" };

function typeOf(value: unknown): Rule["type"] | "other" {
  if (typeof value === "number") return "number";
  if (typeof value === "string") return "text";
  if (Array.isArray(value)) return "list";
  return typeof value === "object" && value !== null ? "object" : "other";
}

function check(
  fields: Record<string, unknown>,
  rules: Record<string, Rule>,
  prefix: string,
): ContractProblem[] {
  const problems: ContractProblem[] = [];
  for (const [name, rule] of Object.entries(rules)) {
    const path = prefix + name;
    if (!(name in fields)) {
      if (rule.required) problems.push({ path, kind: "missing" });
    } else if (typeOf(fields[name]) !== rule.type) problems.push({ path, kind: "wrong_type" });
    else if (rule.valid && !rule.valid(fields[name] as never)) problems.push({ path, kind: "bad_value" });
  }
  for (const name of Object.keys(fields)) {
    if (name in rules) continue;
    const now = RENAMED[name];
    problems.push(
      now ? { path: prefix + name, kind: "renamed", now } : { path: prefix + name, kind: "unknown" },
    );
  }
  return problems;
}

/** Every way in which a payload departs from the contract; nothing for a text that is no JSON object. */
export function contractProblems(payload: string): ContractProblem[] | undefined {
  let ticket: unknown;
  try {
    ticket = JSON.parse(payload);
  } catch {
    return undefined;
  }
  if (typeOf(ticket) !== "object") return undefined;
  const fields = ticket as Record<string, unknown>;
  const problems = check(fields, TICKET, "");
  if (Array.isArray(fields.items)) {
    fields.items.forEach((item, at) => {
      if (typeOf(item) === "object")
        problems.push(...check(item as Record<string, unknown>, ITEM, `items[${at}].`));
      else problems.push({ path: `items[${at}]`, kind: "wrong_type" });
    });
  }
  return problems;
}
